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
    // destructor; servicing and the delegate calls it makes run under the streaming lock, so a track is never
    // destroyed while it is serviced.
    void startStreaming(MusicTrack *track);
    void stopStreaming(MusicTrack *track);

private:
    AudioOutput() = default;
    void run();

    ALCdevice_struct *device_ = nullptr;
    ALCcontext_struct *context_ = nullptr;
    std::mutex lock_;
    std::condition_variable wake_;
    std::vector<MusicTrack *> streaming_;
    bool quit_ = false;
    std::thread thread_;
};

} // namespace platform
