#pragma once
// The engine's built-in font, read from the class-path folder of the source tree, for widget tests that draw
// or measure text. Needs the Files service (TempFiles) and a GL context; the caller disposes the font.
// VUZ_ENGINE_RESOURCES is defined by the test program.

#include "vuz/files/ClasspathResources.h"
#include "vuz/graphics/g2d/BitmapFont.h"

namespace vuz::test {

inline Ref<BitmapFont> builtInFont() {
    ClasspathResources::setRoot(VUZ_ENGINE_RESOURCES);
    return make<BitmapFont>();
}

} // namespace vuz::test
