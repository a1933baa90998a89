#pragma once
// A music track on the phone: one file streamed by one track of the sound service, loaded by its first play.
// When the track ends, its completion delegate hands the listener's call to the main thread.

#include <memory>
#include <mutex>
#include <string>

#include "platform/AVFoundation/AVAudioPlayerDelegate.h"
#include "vuz/Music.h"
#include "vuz/utils/Object.h"

namespace platform {
class MusicTrack;
}

namespace vuz {

class IOSMusic : public Object, public Music {
public:
    // Told by the track, on the service's thread; posts the listener's call to the main thread.
    class CompletionDelegate : public platform::AVAudioPlayerDelegate {
    public:
        explicit CompletionDelegate(std::weak_ptr<IOSMusic> music) : music_(std::move(music)) {}
        void audioPlayerDidFinishPlaying(platform::MusicTrack &player, bool successfully) override;

    private:
        // Weak: the track keeps its delegate, and the music keeps the track.
        std::weak_ptr<IOSMusic> music_;
    };

    IOSMusic(std::shared_ptr<platform::MusicTrack> track, std::string filePath);
    void constructed() override;

    void play() override;
    void pause() override;
    void stop() override;
    bool isPlaying() override;
    void setLooping(bool isLooping) override;
    bool isLooping() override;
    void setVolume(float volume) override;
    float getVolume() override;
    void setPan(float pan, float volume) override;
    void setPosition(float position) override;
    float getPosition() override;
    void dispose() override;
    void setOnCompletionListener(const Ref<OnCompletionListener> &listener) override;
    // Loads the file without playing it.
    void preload();

private:
    std::shared_ptr<platform::MusicTrack> track_;
    std::string filePath_;
    bool initialized_ = false;
    bool looping_ = false;
    // Read by the delegate on the service's thread.
    std::mutex listenerLock_;
    Ref<OnCompletionListener> onCompletionListener_;
};

} // namespace vuz
