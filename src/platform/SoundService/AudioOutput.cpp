#include "platform/SoundService/AudioOutput.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <chrono>

#include "platform/SoundService/MusicTrack.h"

namespace platform {

namespace {

struct Slot {
    std::mutex lock;
    std::shared_ptr<AudioOutput> output;
    bool tried = false;
    std::string deviceName;
};

Slot &slot() {
    static Slot s;
    return s;
}

} // namespace

std::shared_ptr<AudioOutput> AudioOutput::shared() {
    Slot &s = slot();
    std::lock_guard guard(s.lock);
    if (s.tried) return s.output;
    s.tried = true;
    ALCdevice *device = alcOpenDevice(s.deviceName.empty() ? nullptr : s.deviceName.c_str());
    if (device == nullptr) return nullptr;
    ALCcontext *context = alcCreateContext(device, nullptr);
    if (context == nullptr || alcMakeContextCurrent(context) != ALC_TRUE) {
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
    std::shared_ptr<AudioOutput> old;
    {
        Slot &s = slot();
        std::lock_guard guard(s.lock);
        old = std::move(s.output);
        s.output = nullptr;
        s.tried = false;
        s.deviceName = deviceName;
    }
}

AudioOutput::~AudioOutput() {
    {
        std::lock_guard guard(lock_);
        quit_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
    if (alcGetCurrentContext() == context_) alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
}

void AudioOutput::startStreaming(MusicTrack *track) {
    {
        std::lock_guard guard(lock_);
        if (std::find(streaming_.begin(), streaming_.end(), track) == streaming_.end()) streaming_.push_back(track);
        if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
    }
    wake_.notify_all();
}

void AudioOutput::stopStreaming(MusicTrack *track) {
    std::lock_guard guard(lock_);
    streaming_.erase(std::remove(streaming_.begin(), streaming_.end(), track), streaming_.end());
}

void AudioOutput::run() {
    std::unique_lock guard(lock_);
    while (!quit_) {
        if (streaming_.empty()) {
            wake_.wait(guard, [this] { return quit_ || !streaming_.empty(); });
            continue;
        }
        // A track may leave while it is serviced (its end); the list is walked by copy.
        std::vector<MusicTrack *> tracks = streaming_;
        for (MusicTrack *track : tracks)
            if (!track->service())
                streaming_.erase(std::remove(streaming_.begin(), streaming_.end(), track), streaming_.end());
        wake_.wait_for(guard, std::chrono::milliseconds(10));
    }
}

} // namespace platform
