#pragma once
// Sets the GL scissor box and viewport from coordinates in logical units or back-buffer pixels (the mode),
// converting with the sizes of the graphics service.

#include <cstdint>

#include "vuz/graphics/glutils/HdpiMode.h"

namespace vuz {

class HdpiUtils {
public:
    HdpiUtils() = delete;

    static void setMode(HdpiMode mode) { mode_ = mode; }
    static HdpiMode getMode() { return mode_; }
    static void glScissor(int32_t x, int32_t y, int32_t width, int32_t height);
    static void glViewport(int32_t x, int32_t y, int32_t width, int32_t height);
    static int32_t toLogicalX(int32_t backBufferX);
    static int32_t toLogicalY(int32_t backBufferY);
    static int32_t toBackBufferX(int32_t logicalX);
    static int32_t toBackBufferY(int32_t logicalY);

private:
    static inline HdpiMode mode_ = HdpiMode::Logical;
    // Logical mode on a surface whose logical and back-buffer sizes differ.
    static bool converts();
};

} // namespace vuz
