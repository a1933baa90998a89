#pragma once

#include <cstdint>
#include <span>

#include "vuz/utils/Disposable.h"

namespace vuz {

// Raw sample output; writing blocks until the samples are queued.
class AudioDevice : public Disposable {
public:
    virtual bool isMono() = 0;
    virtual void writeSamples(std::span<const int16_t> samples, int offset, int numSamples) = 0;
    virtual void writeSamples(std::span<const float> samples, int offset, int numSamples) = 0;
    // In samples.
    virtual int getLatency() = 0;
    void dispose() override = 0;
    virtual void setVolume(float volume) = 0;
    virtual void pause() = 0;
    virtual void resume() = 0;
};

} // namespace vuz
