#pragma once
// Sets the GL scissor box and viewport from logical coordinates.

#include <cstdint>

namespace vuz {

class HdpiUtils {
public:
    HdpiUtils() = delete;

    static void glScissor(int32_t x, int32_t y, int32_t width, int32_t height);
    static void glViewport(int32_t x, int32_t y, int32_t width, int32_t height);
};

} // namespace vuz
