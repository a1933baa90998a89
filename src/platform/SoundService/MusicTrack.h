#pragma once
// One music track of the sound service: an MP3 file streamed through one OpenAL source, with volume, pan,
// position, a loop count (-1 repeats without end, n repeats n more times) and a delegate told when it ends.
// The file is decoded a little ahead on the service's streaming thread. Without an audio device the track is
// silent: loads succeed, nothing plays and every other call does nothing.

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace platform {

class AudioOutput;
class AVAudioPlayerDelegate;
class Mp3Decoder;

class MusicTrack : public std::enable_shared_from_this<MusicTrack> {
public:
    // A new, empty track.
    static std::shared_ptr<MusicTrack> track();
    ~MusicTrack();
    MusicTrack(const MusicTrack &) = delete;
    MusicTrack &operator=(const MusicTrack &) = delete;

    // Kept (strongly) until replaced.
    void setDelegate(std::shared_ptr<AVAudioPlayerDelegate> delegate);
    // Loads the file, ready to play; false when it cannot be read as MP3.
    bool preloadFile(const std::string &path);
    // Loads the file and plays it once; false when it cannot be loaded.
    bool playFile(const std::string &path);
    // Loads the file and plays it with the loop count.
    bool playFile(const std::string &path, int32_t loops);
    // Plays the loaded file from the current time.
    bool play();
    bool paused() const;
    // Pausing keeps the place; un-pausing continues from it.
    void setPaused(bool paused);
    // True while it plays (not while paused).
    bool playing() const;
    // Stops and goes back to the start; the file stays loaded.
    void stop();
    // Stops and releases the loaded file.
    void clear();
    float volume() const;
    void setVolume(float volume);
    // -1 (left) to 1 (right).
    void setPan(float pan);
    // Seconds from the start of the file.
    double currentTime() const;
    void setCurrentTime(double seconds);
    int32_t numberOfLoops() const;
    void setNumberOfLoops(int32_t loops);

private:
    friend class AudioOutput;
    // A track that played to its end, and the delegate to tell.
    struct Ended {
        std::weak_ptr<MusicTrack> track;
        std::shared_ptr<AVAudioPlayerDelegate> delegate;
    };

    explicit MusicTrack(std::shared_ptr<AudioOutput> output);
    // The streaming thread's turn: refills the source's queue, restarts it after an underrun and notices the
    // end (adding it to ended when there is a delegate). False when the track no longer needs servicing.
    bool service(std::vector<Ended> &ended);
    // Under the lock.
    bool load(const std::string &path);
    void unqueueAll();
    // Decodes and queues buffers until the queue is full or the file (with its loops) ends.
    void fill();
    void startPlaying();
    void stream();

    const std::shared_ptr<AudioOutput> output_;
    mutable std::mutex lock_;
    std::shared_ptr<AVAudioPlayerDelegate> delegate_;
    std::unique_ptr<Mp3Decoder> decoder_;
    uint32_t source_ = 0;
    uint32_t buffers_[4] = {};
    // Buffers free for decoding into, and the first frame of each queued one, oldest first.
    std::deque<uint32_t> free_;
    std::deque<int64_t> queuedStarts_;
    int64_t decodedFrame_ = 0;
    int64_t startFrame_ = 0;
    bool ended_ = false;
    bool playing_ = false;
    bool paused_ = false;
    float volume_ = 1;
    float pan_ = 0;
    int32_t loops_ = 0;
};

} // namespace platform
