/*
 * Passes scissor and viewport rectangles to GL, scaling them first when they are given in logical
 * units and the surface has a different pixel size. The sizes are read from the graphics service
 * on each call, so a resize takes effect at once.
 */
#include "vuz/graphics/glutils/HdpiUtils.h"

#include "vuz/Graphics.h"
#include "vuz/Vuz.h"
#include "vuz/graphics/GL20.h"
#include "vuz/utils/Numbers.h"

namespace vuz {

namespace {

// value x target / source: the product in 32-bit integers, the division in float, truncated.
int32_t convert(int32_t value, int32_t target, int32_t source) {
    // With 800 logical units over 1600 pixels, logical 100 gives 100 x 1600 / 800 = 200, and pixel
    // 25 gives 25 x 800 / 1600 = 12.5, cut to 12.
    return toInt(static_cast<float>(wrapMul(value, target)) / static_cast<float>(source));
}

} // namespace

bool HdpiUtils::converts() {
    Graphics &g = *Vuz::graphics;
    return mode_ == HdpiMode::Logical &&
           (g.getWidth() != g.getBackBufferWidth() || g.getHeight() != g.getBackBufferHeight());
}

void HdpiUtils::glScissor(int32_t x, int32_t y, int32_t width, int32_t height) {
    if (converts())
        Vuz::gl->glScissor(toBackBufferX(x), toBackBufferY(y), toBackBufferX(width), toBackBufferY(height));
    else
        Vuz::gl->glScissor(x, y, width, height);
}

void HdpiUtils::glViewport(int32_t x, int32_t y, int32_t width, int32_t height) {
    if (converts())
        Vuz::gl->glViewport(toBackBufferX(x), toBackBufferY(y), toBackBufferX(width), toBackBufferY(height));
    else
        Vuz::gl->glViewport(x, y, width, height);
}

// The four conversions ignore the mode; only glScissor and glViewport consult it.
int32_t HdpiUtils::toLogicalX(int32_t backBufferX) {
    return convert(backBufferX, Vuz::graphics->getWidth(), Vuz::graphics->getBackBufferWidth());
}
int32_t HdpiUtils::toLogicalY(int32_t backBufferY) {
    return convert(backBufferY, Vuz::graphics->getHeight(), Vuz::graphics->getBackBufferHeight());
}
int32_t HdpiUtils::toBackBufferX(int32_t logicalX) {
    return convert(logicalX, Vuz::graphics->getBackBufferWidth(), Vuz::graphics->getWidth());
}
int32_t HdpiUtils::toBackBufferY(int32_t logicalY) {
    return convert(logicalY, Vuz::graphics->getBackBufferHeight(), Vuz::graphics->getHeight());
}

} // namespace vuz
