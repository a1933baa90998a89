/*
 * Opens one OpenAL output for the process and runs the thread that services playing music tracks.
 * startStreaming() lists a track and starts the thread for the first one; run() then services the
 * listed tracks about every 10 milliseconds, removes those that are done and tells the delegates
 * of those that ended. The list and the quit flag sit in a Streaming object that output and thread
 * own together, guarded by its lock.
 */
#include "platform/SoundService/AudioOutput.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <chrono>

#include "platform/AVFoundation/AVAudioPlayerDelegate.h"
#include "platform/SoundService/MusicTrack.h"

namespace platform {

namespace {

struct OutputSlot {
    std::mutex lock;
    std::shared_ptr<AudioOutput> output;
    // Set by the first attempt, whether it worked or not: a null output with this set means that
    // opening failed.
    bool tried = false;
    std::string deviceName;
};

OutputSlot &outputSlot() {
    static OutputSlot s;
    return s;
}

} // namespace

std::shared_ptr<AudioOutput> AudioOutput::shared() {
    OutputSlot &s = outputSlot();
    std::lock_guard guard(s.lock);
    if (s.tried) return s.output;
    s.tried = true;
    ALCdevice *device = alcOpenDevice(s.deviceName.empty() ? nullptr : s.deviceName.c_str());
    if (device == nullptr) return nullptr;
    ALCcontext *context = alcCreateContext(device, nullptr);
    if (context == nullptr || alcMakeContextCurrent(context) != ALC_TRUE) {
        // The context goes before its device, which cannot be closed while it still has one.
        if (context != nullptr) alcDestroyContext(context);
        alcCloseDevice(device);
        return nullptr;
    }
    std::shared_ptr<AudioOutput> output(new AudioOutput());
    output->device_ = device;
    output->context_ = context;
    s.output = output;
    return output;
}

void AudioOutput::reset(const std::string &deviceName) {
    // Declared outside the block so that the old output is released after the slot's lock. Its
    // destructor may join the streaming thread, where a delegate could be waiting for that lock in
    // shared().
    std::shared_ptr<AudioOutput> old;
    {
        OutputSlot &s = outputSlot();
        std::lock_guard guard(s.lock);
        old = std::move(s.output);
        s.output = nullptr;
        s.tried = false;
        s.deviceName = deviceName;
    }
}

AudioOutput::~AudioOutput() {
    {
        std::lock_guard guard(streaming_->lock);
        streaming_->quit = true;
    }
    streaming_->wake.notify_all();
    if (thread_.joinable()) {
        // A delegate that drops the last reference runs this on the streaming thread, which cannot
        // join itself. Detached, it goes on with its own share of Streaming, sees quit and ends.
        if (thread_.get_id() == std::this_thread::get_id())
            thread_.detach();
        else
            thread_.join();
    }
    // After a reset a newer output may have made its own context current, and that one must stay.
    if (alcGetCurrentContext() == context_) alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
}

void AudioOutput::startStreaming(MusicTrack *track) {
    {
        std::lock_guard guard(streaming_->lock);
        std::vector<MusicTrack *> &tracks = streaming_->tracks;
        // A track listed twice would be serviced twice in each round, so starting it again only
        // wakes the thread.
        if (std::find(tracks.begin(), tracks.end(), track) == tracks.end()) tracks.push_back(track);
        // The thread captures the shared state and not the output, which may be destroyed before
        // the thread ends.
        if (!thread_.joinable()) thread_ = std::thread([streaming = streaming_] { run(streaming); });
    }
    streaming_->wake.notify_all();
}

void AudioOutput::stopStreaming(MusicTrack *track) {
    std::lock_guard guard(streaming_->lock);
    std::vector<MusicTrack *> &tracks = streaming_->tracks;
    tracks.erase(std::remove(tracks.begin(), tracks.end(), track), tracks.end());
}

void AudioOutput::run(const std::shared_ptr<Streaming> &streaming) {
    std::unique_lock guard(streaming->lock);
    while (!streaming->quit) {
        if (streaming->tracks.empty()) {
            streaming->wake.wait(guard, [&] { return streaming->quit || !streaming->tracks.empty(); });
            continue;
        }
        std::vector<MusicTrack::Ended> ended;
        // A track may leave while it is serviced (its end); the list is walked by copy.
        std::vector<MusicTrack *> tracks = streaming->tracks;
        for (MusicTrack *track : tracks) {
            // False takes the track off the list; a track that is to be serviced again returns
            // true.
            if (track->service(ended)) continue;
            std::vector<MusicTrack *> &list = streaming->tracks;
            list.erase(std::remove(list.begin(), list.end(), track), list.end());
        }
        if (!ended.empty()) {
            // A delegate may let go of its track (and so of this output): no lock may be held.
            guard.unlock();
            // The lock is free by now, so a track may be gone already; its delegate is then not
            // called. Otherwise the strong reference keeps the track alive through the call.
            for (MusicTrack::Ended &end : ended)
                if (std::shared_ptr<MusicTrack> track = end.track.lock())
                    end.delegate->audioPlayerDidFinishPlaying(*track, true);
            // Cleared before locking again, so that whatever the entries hold is released outside
            // the lock.
            ended.clear();
            guard.lock();
            // Goes back to the loop's start without the pause, as the delegates may have changed
            // the list or set quit.
            continue;
        }
        streaming->wake.wait_for(guard, std::chrono::milliseconds(10));
    }
}

} // namespace platform
