#pragma once
// Internal to the sound service: the process's one audio output (an OpenAL device and its context, made
// current for every thread) and the streaming thread that keeps playing music tracks fed. Sound effects and
// music tracks hold the output they were made on, so it lives as long as they do.

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct ALCdevice_struct;
struct ALCcontext_struct;

namespace platform {

class MusicTrack;

class AudioOutput {
public:
    // The output, opened on first use; null when no device can be opened (then every later call is null too,
    // until reset).
    static std::shared_ptr<AudioOutput> shared();
    // Forgets the output (objects made on it keep theirs) and names the device the next one opens: empty for
    // the system's default. Tests use it to run without a device.
    static void reset(const std::string &deviceName);
    ~AudioOutput();
    AudioOutput(const AudioOutput &) = delete;
    AudioOutput &operator=(const AudioOutput &) = delete;

    // Streaming: a track that plays is serviced every few milliseconds until it stops. A track leaves in its
    // destructor; servicing runs under the streaming lock, so a track is never destroyed while it is serviced.
    // The delegates of tracks that ended are told afterwards, outside the lock.
    void startStreaming(MusicTrack *track);
    void stopStreaming(MusicTrack *track);

private:
    // What the streaming thread shares with the output; the thread keeps it, so the output may even end on
    // that thread (when a delegate lets go of the last track).
    struct Streaming {
        std::mutex lock;
        std::condition_variable wake;
        std::vector<MusicTrack *> tracks;
        bool quit = false;
    };

    AudioOutput() = default;
    static void run(const std::shared_ptr<Streaming> &streaming);

    ALCdevice_struct *device_ = nullptr;
    ALCcontext_struct *context_ = nullptr;
    const std::shared_ptr<Streaming> streaming_ = std::make_shared<Streaming>();
    std::thread thread_;
};

} // namespace platform
