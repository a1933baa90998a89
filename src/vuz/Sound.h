#pragma once

#include <cstdint>

#include "vuz/utils/Disposable.h"

namespace vuz {

// A sound effect held in memory, played as any number of overlapping instances. Each play returns the
// instance's id (-1 when none could be started); the per-instance operations ignore ids that no longer play,
// and accept only ids of this sound. It may not be played after dispose.
class Sound : public Disposable {
public:
    // Same as play(1, 1, 0).
    virtual int64_t play() = 0;
    // Same as play(volume, 1, 0).
    virtual int64_t play(float volume) = 0;
    // Volume 0 to 1, pitch factor (1 unchanged), pan -1 (left) to 1 (right).
    virtual int64_t play(float volume, float pitch, float pan) = 0;
    // As play, but the instance repeats until stopped.
    virtual int64_t loop() = 0;
    virtual int64_t loop(float volume) = 0;
    virtual int64_t loop(float volume, float pitch, float pan) = 0;
    // Every instance of this sound.
    virtual void stop() = 0;
    virtual void pause() = 0;
    virtual void resume() = 0;
    void dispose() override = 0;
    // One instance.
    virtual void stop(int64_t soundId) = 0;
    virtual void pause(int64_t soundId) = 0;
    virtual void resume(int64_t soundId) = 0;
    virtual void setLooping(int64_t soundId, bool looping) = 0;
    virtual void setPitch(int64_t soundId, float pitch) = 0;
    virtual void setVolume(int64_t soundId, float volume) = 0;
    virtual void setPan(int64_t soundId, float pan, float volume) = 0;
};

} // namespace vuz
