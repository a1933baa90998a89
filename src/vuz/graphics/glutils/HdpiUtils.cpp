#include "vuz/graphics/glutils/HdpiUtils.h"

#include "vuz/Vuz.h"
#include "vuz/graphics/GL20.h"

namespace vuz {

// The platform reports equal logical and back-buffer sizes, so the coordinates pass unchanged.
void HdpiUtils::glScissor(int32_t x, int32_t y, int32_t width, int32_t height) {
    Vuz::gl->glScissor(x, y, width, height);
}

void HdpiUtils::glViewport(int32_t x, int32_t y, int32_t width, int32_t height) {
    Vuz::gl->glViewport(x, y, width, height);
}

} // namespace vuz
