/*
 * Sets up a skin, a font and a stage that draws through a real sprite batch, and drives that stage
 * with input and screenshots. The base fixture has already written the atlas and font files and
 * made the GL context by the time this constructor loads from them. Input helpers flip y before
 * calling the stage, and the screenshot draws the same stage's root into the context's frame
 * buffer.
 */
#include "support/scene/WidgetFixture.h"

#include <cmath>

#include "vuz/files/FileHandle.h"
#include "vuz/graphics/GL20.h"
#include "vuz/graphics/Pixmap.h"
#include "vuz/graphics/PixmapIO.h"
#include "vuz/graphics/g2d/BitmapFont.h"
#include "vuz/graphics/g2d/SpriteBatch.h"
#include "vuz/graphics/g2d/TextureAtlas.h"
#include "vuz/math/Matrix4.h"
#include "vuz/scenes/scene2d/Group.h"
#include "vuz/scenes/scene2d/ui/Skin.h"
#include "vuz/scenes/viewport/ScreenViewport.h"

namespace vuz::test {

::testing::AssertionResult near(const std::vector<float> &actual, const std::vector<float> &expected) {
    // Comparing the lengths first keeps the index within the shorter list. The tolerance is
    // absolute: 2 matches 2.0005 but not 2.002, and a NaN matches nothing because its comparison
    // is false.
    bool same = actual.size() == expected.size();
    for (size_t i = 0; same && i < expected.size(); i++)
        same = std::abs(actual[i] - expected[i]) <= 1e-3f;
    if (same) return ::testing::AssertionSuccess();
    ::testing::AssertionResult failure = ::testing::AssertionFailure();
    for (float value : actual)
        failure << value << " ";
    failure << "is not";
    for (float value : expected)
        failure << " " << value;
    return failure;
}

WidgetTest::WidgetTest(int contextWidth, int contextHeight) : SkinFixture(contextWidth, contextHeight) {
    Stage::debug = false;
    // The skin comes first, since the font takes its glyph image from the skin's "font" region and
    // is then added to that same skin as "default".
    skin = make<Skin>(atlas());
    font = make<BitmapFont>(files.internal("ui/font.fnt"), skin->getRegion("font"), false);
    skin->add("default", font);
    spriteBatch = make<SpriteBatch>();
    stage = make<Stage>(make<ScreenViewport>(), spriteBatch);
}

WidgetTest::~WidgetTest() {
    // The stage goes before the batch it was given to draw with.
    stage->dispose();
    spriteBatch->dispose();
    skin->dispose();
}

bool WidgetTest::touchDown(float stageX, float stageY, int pointer, int button) {
    return stage->touchDown(static_cast<int>(stageX), HEIGHT - static_cast<int>(stageY), pointer, button);
}

bool WidgetTest::touchDragged(float stageX, float stageY, int pointer) {
    return stage->touchDragged(static_cast<int>(stageX), HEIGHT - static_cast<int>(stageY), pointer);
}

bool WidgetTest::touchUp(float stageX, float stageY, int pointer, int button) {
    return stage->touchUp(static_cast<int>(stageX), HEIGHT - static_cast<int>(stageY), pointer, button);
}

bool WidgetTest::mouseMoved(float stageX, float stageY) {
    return stage->mouseMoved(static_cast<int>(stageX), HEIGHT - static_cast<int>(stageY));
}

// Both calls use pointer 0 and button 0, and no frame or clock step falls between them.
void WidgetTest::tap(float stageX, float stageY) {
    touchDown(stageX, stageY);
    touchUp(stageX, stageY);
}

void WidgetTest::screenshot(const std::string &name) {
    int width = context.width(), height = context.height();
    // The stage's viewport covers its own 640 x 480 window.
    context.gl().glViewport(0, 0, width, height);
    context.gl().glClearColor(0, 0, 0, 1);
    context.gl().glClear(GL20::GL_COLOR_BUFFER_BIT);
    // The stage's own batch, so that clipping sees the transforms the batch was given.
    spriteBatch->setProjectionMatrix(
        Matrix4().setToOrtho2D(0, 0, static_cast<float>(width), static_cast<float>(height)));
    // Drawing the root directly keeps the projection just set, where one stage unit is one pixel:
    // a 64 x 64 context shows stage points 0 to 64 each way.
    spriteBatch->begin();
    stage->getRoot().draw(*spriteBatch, 1);
    spriteBatch->end();
    Pixmap pixmap(width, height, Pixmap::Format::RGBA8888);
    std::vector<uint32_t> pixels = context.pixels();
    // Rows are turned over, as GL counts them from the bottom and a PNG from the top: with a
    // height of 64, row 0 lands in row 63.
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++)
            pixmap.drawPixel(x, height - 1 - y, static_cast<int32_t>(pixels[y * width + x]));
    PixmapIO::writePNG(make<FileHandle>(name), pixmap);
}

} // namespace vuz::test
