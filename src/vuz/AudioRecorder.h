#pragma once

#include <cstdint>
#include <span>

#include "vuz/utils/Disposable.h"

namespace vuz {

// Raw sample input.
class AudioRecorder : public Disposable {
public:
    // Blocks until numSamples samples were recorded into samples from offset on.
    virtual void read(std::span<int16_t> samples, int offset, int numSamples) = 0;
    void dispose() override = 0;
};

} // namespace vuz
