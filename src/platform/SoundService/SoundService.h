#pragma once
// The sound service's shared playback object: sound effects preloaded by file path into buffers and played on
// a fixed pool of OpenAL sources (the effect channel), each play on a free source with its own volume, pitch,
// pan and looping; when every source is busy a play is refused. It also keeps the three session settings the
// phone's service has (a desktop acts on none of them). Absent when no audio device can be opened.

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace platform {

class AudioOutput;
class SoundService;

// One preloaded sound sample.
class EffectBuffer {
public:
    ~EffectBuffer();
    EffectBuffer(const EffectBuffer &) = delete;
    EffectBuffer &operator=(const EffectBuffer &) = delete;
    const std::string &path() const { return path_; }

private:
    friend class SoundService;
    EffectBuffer() = default;
    std::shared_ptr<AudioOutput> output_;
    std::weak_ptr<SoundService> owner_;
    std::string path_;
    uint32_t buffer_ = 0;
};

// One voice of the effect channel; its id stays the same for the life of the service.
class EffectSource {
public:
    // -1 when the source is not valid.
    int32_t sourceId() const;
    void stop();
    void setPaused(bool paused);
    void setVolume(float volume);
    void setPitch(float pitch);
    // -1 (left) to 1 (right).
    void setPan(float pan);
    void setLooping(bool looping);
    // Playing or paused.
    bool busy() const;

private:
    friend class SoundService;
    explicit EffectSource(uint32_t source) : source_(source) {}
    uint32_t source_;
};

class EffectChannel {
public:
    const std::vector<EffectSource *> &sourcePool() const { return pool_; }

private:
    friend class SoundService;
    std::vector<EffectSource *> pool_;
};

class SoundService : public std::enable_shared_from_this<SoundService> {
public:
    static constexpr int DEFAULT_SOURCES = 32;

    // The process's service, made on first use; null when no audio device can be opened.
    static std::shared_ptr<SoundService> sharedInstance();
    // Forgets the service and the audio output (what was made on them keeps them) and sets what the next ones
    // open: the device by name (empty for the system's default) and the number of effect sources. For tests.
    static void reset(const std::string &deviceName = "", int sources = DEFAULT_SOURCES);
    ~SoundService();
    SoundService(const SoundService &) = delete;
    SoundService &operator=(const SoundService &) = delete;

    // Session settings.
    std::atomic<bool> allowIpod{true};
    std::atomic<bool> honorSilentSwitch{true};
    std::atomic<bool> useHardwareIfAvailable{true};

    // From any thread: the buffer of the file (shared by every preload of the same path until unloaded), or
    // null when the file cannot be read as MP3. A stereo file is mixed down to mono so that it can be panned.
    std::shared_ptr<EffectBuffer> preloadEffect(const std::string &path);
    // Forgets the path's buffer; true when there was one.
    bool unloadEffect(const std::string &path);
    // The source that plays the buffer, or null when every source is busy or there is no buffer.
    EffectSource *playEffect(const std::shared_ptr<EffectBuffer> &buffer, float volume, float pitch, float pan,
                             bool loop);
    EffectChannel &channelSource() { return channel_; }

private:
    friend class EffectBuffer;
    SoundService(std::shared_ptr<AudioOutput> output, int sources);
    void release(uint32_t buffer);

    const std::shared_ptr<AudioOutput> output_;
    std::vector<std::unique_ptr<EffectSource>> sources_;
    EffectChannel channel_;
    std::mutex lock_;
    std::map<std::string, std::shared_ptr<EffectBuffer>> buffers_;
};

// The audio session: present while there is an audio output.
class AudioSession {
public:
    static AudioSession *sharedInstance();
    // Brings the output back after an interruption.
    void forceEndInterruption();
    int interruptionsEnded() const { return ended_.load(); }

private:
    std::atomic<int> ended_{0};
};

} // namespace platform
