#pragma once
// An audio service for tests: its sounds and music remember their file, the thread that made them and how
// often they were disposed; sounds record the volumes they were played at, music keeps its volume, looping,
// playing state and position as a silent output would. A missing file fails as a platform's would. While
// alive it is Vuz::audio, and it lists what it made.

#include <mutex>
#include <string>
#include <vector>

#include "vuz/Audio.h"
#include "vuz/Music.h"
#include "vuz/Sound.h"

namespace vuz::test {

class FakeSound : public Sound {
public:
    FakeSound(std::string path, std::string thread) : path(std::move(path)), thread(std::move(thread)) {}
    int64_t play() override { return play(1.0f); }
    int64_t play(float volume) override {
        volumes.push_back(volume);
        return static_cast<int64_t>(volumes.size());
    }
    int64_t play(float volume, float, float) override { return play(volume); }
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
    std::vector<float> volumes;
    int disposed = 0;
};

class FakeMusic : public Music {
public:
    FakeMusic(std::string path, std::string thread) : path(std::move(path)), thread(std::move(thread)) {}
    void play() override { playing = true; }
    void pause() override { playing = false; }
    void stop() override {
        playing = false;
        position = 0;
    }
    bool isPlaying() override { return playing; }
    void setLooping(bool value) override { looping = value; }
    bool isLooping() override { return looping; }
    void setVolume(float value) override { volume = value; }
    float getVolume() override { return volume; }
    void setPan(float, float) override {}
    void setPosition(float value) override { position = value; }
    float getPosition() override { return position; }
    void setOnCompletionListener(const Ref<OnCompletionListener> &) override {}
    void dispose() override { disposed++; }
    const std::string path, thread;
    bool playing = false, looping = false;
    float volume = 1, position = 0;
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

    // What was made so far, in order (made on the loading thread, so read them once loading has finished).
    std::vector<Ref<FakeSound>> sounds();
    std::vector<Ref<FakeMusic>> tracks();

private:
    std::mutex lock_;
    std::vector<Ref<FakeSound>> sounds_;
    std::vector<Ref<FakeMusic>> tracks_;
    Audio *previous_;
};

} // namespace vuz::test
