#pragma once
// An audio service for tests: its sounds and music remember their file, the thread that made them and how
// often they were disposed; a missing file fails as a platform's would. While alive it is Vuz::audio.

#include <string>

#include "vuz/Audio.h"
#include "vuz/Music.h"
#include "vuz/Sound.h"

namespace vuz::test {

class FakeSound : public Sound {
public:
    FakeSound(std::string path, std::string thread) : path(std::move(path)), thread(std::move(thread)) {}
    int64_t play() override { return 0; }
    int64_t play(float) override { return 0; }
    int64_t play(float, float, float) override { return 0; }
    int64_t loop() override { return 0; }
    int64_t loop(float) override { return 0; }
    int64_t loop(float, float, float) override { return 0; }
    void stop() override {}
    void pause() override {}
    void resume() override {}
    void stop(int64_t) override {}
    void pause(int64_t) override {}
    void resume(int64_t) override {}
    void setLooping(int64_t, bool) override {}
    void setPitch(int64_t, float) override {}
    void setVolume(int64_t, float) override {}
    void setPan(int64_t, float, float) override {}
    void dispose() override { disposed++; }
    const std::string path, thread;
    int disposed = 0;
};

class FakeMusic : public Music {
public:
    FakeMusic(std::string path, std::string thread) : path(std::move(path)), thread(std::move(thread)) {}
    void play() override {}
    void pause() override {}
    void stop() override {}
    bool isPlaying() override { return false; }
    void setLooping(bool) override {}
    bool isLooping() override { return false; }
    void setVolume(float) override {}
    float getVolume() override { return 1; }
    void setPan(float, float) override {}
    void setPosition(float) override {}
    float getPosition() override { return 0; }
    void setOnCompletionListener(const Ref<OnCompletionListener> &) override {}
    void dispose() override { disposed++; }
    const std::string path, thread;
    int disposed = 0;
};

class FakeAudio : public Audio {
public:
    FakeAudio();
    ~FakeAudio() override;
    FakeAudio(const FakeAudio &) = delete;
    FakeAudio &operator=(const FakeAudio &) = delete;

    Ref<AudioDevice> newAudioDevice(int, bool) override;
    Ref<AudioRecorder> newAudioRecorder(int, bool) override;
    Ref<Sound> newSound(const Ref<FileHandle> &file) override;
    Ref<Music> newMusic(const Ref<FileHandle> &file) override;

private:
    Audio *previous_;
};

} // namespace vuz::test
