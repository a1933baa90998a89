#pragma once
// A sound effect on the phone: the file preloaded once into the sound service and played any number of times,
// overlapping, on the service's effect sources. A play's id is the id of the source that plays it, so the
// per-play operations reach whatever that source plays now; the sound remembers its eight latest plays for
// stop, pause and resume of them all. Without an audio device every play gives -1 and the rest does nothing.

#include <memory>
#include <string>

#include "vuz/Sound.h"
#include "vuz/utils/IntArray.h"
#include "vuz/utils/Object.h"

namespace platform {
class EffectBuffer;
class EffectChannel;
class EffectSource;
class SoundService;
} // namespace platform

namespace vuz {

class FileHandle;

class IOSSound : public Object, public Sound {
public:
    // From any thread.
    explicit IOSSound(const Ref<FileHandle> &file);

    int64_t play() override { return play(1, 1, 0, false); }
    int64_t play(float volume) override { return play(volume, 1, 0, false); }
    int64_t play(float volume, float pitch, float pan) override { return play(volume, pitch, pan, false); }
    virtual int64_t play(float volume, float pitch, float pan, bool loop);
    int64_t loop() override { return play(1, 1, 0, true); }
    int64_t loop(float volume) override { return play(volume, 1, 0, true); }
    int64_t loop(float volume, float pitch, float pan) override { return play(volume, pitch, pan, true); }
    void stop() override;
    void dispose() override;
    void stop(int64_t soundId) override;
    void setLooping(int64_t soundId, bool looping) override;
    void setPitch(int64_t soundId, float pitch) override;
    void setVolume(int64_t soundId, float volume) override;
    void setPan(int64_t soundId, float pan, float volume) override;
    void pause() override;
    void resume() override;
    void pause(int64_t soundId) override;
    void resume(int64_t soundId) override;

    // The ids of the latest plays, newest first.
    const IntArray &getStreamIds() const { return streamIds_; }
    const std::string &getSoundPath() const { return soundPath_; }

private:
    platform::EffectSource *getSoundSource(int64_t soundId);

    std::shared_ptr<platform::SoundService> audio_;
    std::shared_ptr<platform::EffectBuffer> soundBuffer_;
    std::string soundPath_;
    IntArray streamIds_;
};

} // namespace vuz
