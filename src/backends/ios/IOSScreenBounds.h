#pragma once
// The usable screen: offsets and size in points, and the same area in back-buffer pixels.

#include <cstdint>

namespace vuz {

struct IOSScreenBounds {
    // Left offset (always 0) and top offset (the status bar's height), in points.
    int32_t x = 0, y = 0;
    int32_t width = 0, height = 0;
    int32_t backBufferWidth = 0, backBufferHeight = 0;
};

} // namespace vuz
