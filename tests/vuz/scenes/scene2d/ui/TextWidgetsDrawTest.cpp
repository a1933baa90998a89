// Text widgets drawn for real: a headless GLES context behind a stage with its own sprite batch, the fixed-width
// test font, and solid drawables. Each test writes what it drew as a PNG into the working folder, to be looked
// at.

#include <gtest/gtest.h>

#include "support/HeadlessApplication.h"
#include "support/gl/GLContext.h"
#include "support/scene/MonoFont.h"
#include "support/scene/QuadActor.h"
#include "vuz/graphics/GL20.h"
#include "vuz/graphics/g2d/TextureRegion.h"
#include "vuz/scenes/scene2d/Stage.h"
#include "vuz/scenes/scene2d/ui/TextField.h"
#include "vuz/scenes/scene2d/utils/TextureRegionDrawable.h"
#include "vuz/scenes/viewport/ScreenViewport.h"

namespace vuz {
namespace {

constexpr uint32_t RED = 0xff0000ffu, BLUE = 0x0000ffffu, GREY = 0x404040ffu, WHITE = 0xffffffffu, DARK = 0x1f1f1fffu,
                   HINT = 0xb2b2b2ffu;

class TextWidgetsDrawTest : public ::testing::Test {
protected:
    static constexpr int SIZE = 96;

    TextWidgetsDrawTest() {
        Stage::debug = false;
        gl.gl().glClearColor(0.25f, 0.25f, 0.25f, 1);
        gl.gl().glClear(GL20::GL_COLOR_BUFFER_BIT);
    }
    ~TextWidgetsDrawTest() override {
        stage->dispose();
        white->dispose();
    }

    // A drawable filling its area with one colour, with a minimum size.
    Ref<Drawable> solid(const Color &color, float minWidth = 0, float minHeight = 0) {
        Ref<TextureRegionDrawable> drawable = make<TextureRegionDrawable>(make<TextureRegion>(white));
        Ref<Drawable> tinted = drawable->tint(color);
        tinted->setMinWidth(minWidth);
        tinted->setMinHeight(minHeight);
        return tinted;
    }

    test::HeadlessApplication app{nullptr, SIZE, SIZE};
    test::GLContext gl{test::GLContext::ES2, SIZE, SIZE};
    Ref<Texture> white = test::QuadActor::whiteTexture();
    Ref<BitmapFont> font = test::monoFont(white);
    Ref<Stage> stage = make<Stage>(make<ScreenViewport>());
};

TEST_F(TextWidgetsDrawTest, AFocusedFieldShowsItsScrolledTextSelectionAndCursor) {
    Ref<TextField::TextFieldStyle> style =
        make<TextField::TextFieldStyle>(font, Color(1, 1, 1, 1), solid(Color(1, 0, 0, 1), 1), solid(Color(0, 0, 1, 1)),
                                        solid(Color(0.125f, 0.125f, 0.125f, 1)));
    Ref<TextField> field = make<TextField>("hello world", style);
    field->setBounds(8, 60, 48, 20);
    stage->addActor(field);
    Ref<TextField> empty = make<TextField>("", style);
    empty->setMessageText("hint");
    empty->setBounds(8, 20, 48, 20);
    stage->addActor(empty);

    stage->setKeyboardFocus(field.get());
    field->setCursorPosition(11);
    stage->draw();
    field->setSelection(9, 11);
    stage->draw();
    gl.screenshot("text-field.png", 4);

    // Eight glyphs fit; the last two are selected, the cursor stands at the right edge after them.
    EXPECT_EQ(field->getVisibleTextStart(), 3);
    EXPECT_EQ(gl.pixel(8 + 5, 70), DARK) << "the background between two glyphs";
    EXPECT_EQ(gl.pixel(8 + 6 * 7 + 5, 70), BLUE) << "the selection between two glyphs";
    EXPECT_EQ(gl.pixel(8 + 48, 66), RED) << "the cursor";
    EXPECT_EQ(gl.pixel(8 + 1 + 6, 66), WHITE) << "a glyph";
    EXPECT_EQ(gl.pixel(8 + 1, 30), HINT) << "the grey hint of the empty field";
    EXPECT_EQ(gl.pixel(70, 90), GREY);
}

} // namespace
} // namespace vuz
