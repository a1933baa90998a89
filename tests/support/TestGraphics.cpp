/*
 * Installs the surface in Vuz::graphics, restoring the previous one at the end, and passes GL
 * objects on to Vuz's pointers.
 */
#include "support/TestGraphics.h"

#include "vuz/Vuz.h"
#include "vuz/graphics/GL30.h"

namespace vuz::test {

TestGraphics::TestGraphics(int32_t width, int32_t height)
    : width(width), height(height), backBufferWidth(width), backBufferHeight(height), previous_(Vuz::graphics) {
    Vuz::graphics = this;
}

TestGraphics::~TestGraphics() {
    Vuz::graphics = previous_;
}

void TestGraphics::setGL20(GL20 *gl20) {
    gl20_ = gl20;
    // While a GL30 is set, Vuz::gl and Vuz::gl20 stay on it.
    if (gl30_ == nullptr) Vuz::gl = Vuz::gl20 = gl20;
}

void TestGraphics::setGL30(GL30 *gl30) {
    gl30_ = gl30;
    if (gl30 == nullptr) return;
    gl20_ = gl30;
    Vuz::gl = Vuz::gl20 = gl30;
    Vuz::gl30 = gl30;
}

} // namespace vuz::test
