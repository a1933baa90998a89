#pragma once
// A fixture for drawables and widgets that need real textures but draw into a recording batch: a headless GL
// context with the test graphics service, one 64 x 64 texture, and regions of it.

#include <gtest/gtest.h>

#include "support/TestGraphics.h"
#include "support/gl/GLContext.h"
#include "support/scene/RecordingBatch.h"
#include "vuz/graphics/Pixmap.h"
#include "vuz/graphics/Texture.h"
#include "vuz/graphics/g2d/TextureRegion.h"

namespace vuz::test {

class TexturedTest : public ::testing::Test {
protected:
    Ref<TextureRegion> region(int32_t x, int32_t y, int32_t width, int32_t height) {
        return make<TextureRegion>(texture, x, y, width, height);
    }

    GLContext context{GLContext::ES2};
    TestGraphics graphics;
    Ref<Texture> texture = make<Texture>(make<Pixmap>(64, 64, Pixmap::Format::RGBA8888), false);
    Ref<RecordingBatch> batch = make<RecordingBatch>();
};

} // namespace vuz::test
