#pragma once
// The draws the containers make from the engine's one shared generator (shuffles, random picks). The math
// layer owns the generator and includes the utilities, so the utilities reach it only through this seam.

#include <cstdint>

namespace vuz {

class SharedRandom {
public:
    SharedRandom() = delete;

    // A number from 0 to range, both included.
    static int32_t upTo(int32_t range);
    // A number from start to end, both included.
    static int32_t between(int32_t start, int32_t end);
};

} // namespace vuz
