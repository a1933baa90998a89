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
#include "vuz/scenes/scene2d/ui/TextArea.h"
#include "vuz/scenes/scene2d/ui/TextField.h"
#include "vuz/scenes/scene2d/ui/Tree.h"
#include "vuz/scenes/scene2d/utils/TextureRegionDrawable.h"
#include "vuz/scenes/viewport/ScreenViewport.h"

namespace vuz {
namespace {

constexpr uint32_t RED = 0xff0000ffu, GREEN = 0x00ff00ffu, BLUE = 0x0000ffffu, GREY = 0x404040ffu, WHITE = 0xffffffffu,
                   DARK = 0x1f1f1fffu, HINT = 0xb2b2b2ffu;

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

    // White text, a red cursor, a blue selection on a dark background.
    Ref<TextField::TextFieldStyle> fieldStyle() {
        return make<TextField::TextFieldStyle>(font, Color(1, 1, 1, 1), solid(Color(1, 0, 0, 1), 1),
                                               solid(Color(0, 0, 1, 1)), solid(Color(0.125f, 0.125f, 0.125f, 1)));
    }

    test::HeadlessApplication app{nullptr, SIZE, SIZE};
    test::GLContext gl{test::GLContext::ES2, SIZE, SIZE};
    Ref<Texture> white = test::QuadActor::whiteTexture();
    Ref<BitmapFont> font = test::monoFont(white);
    Ref<Stage> stage = make<Stage>(make<ScreenViewport>());
};

TEST_F(TextWidgetsDrawTest, AFocusedFieldShowsItsScrolledTextSelectionAndCursor) {
    Ref<TextField::TextFieldStyle> style = fieldStyle();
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

TEST_F(TextWidgetsDrawTest, AnAreaWrapsItsLinesAndShowsTheCursorsLine) {
    Ref<TextField::TextFieldStyle> style = fieldStyle();
    Ref<TextArea> area = make<TextArea>("one two three\n\nfour", style);
    area->setBounds(8, 40, 48, 40);
    stage->addActor(area);
    stage->setKeyboardFocus(area.get());
    stage->draw();
    area->setSelection(4, 9);
    stage->draw();
    gl.screenshot("text-area.png", 4);

    // Lines "one two ", "three", "" and "four" from the top (80), 10 high each; text sits on the line's
    // lower part, the selection and cursor fill the line.
    EXPECT_EQ(area->getLines(), 4);
    EXPECT_EQ(gl.pixel(8 + 1, 80 - 7), WHITE) << "o of the first line";
    EXPECT_EQ(gl.pixel(8 + 6 * 4 + 5, 80 - 5), BLUE) << "the selection after the t of two";
    EXPECT_EQ(gl.pixel(8 + 1, 80 - 10 - 7), WHITE) << "t of three, selected";
    EXPECT_EQ(gl.pixel(8 + 1, 80 - 30 - 7), WHITE) << "f of four";
    EXPECT_EQ(gl.pixel(8 + 1, 80 - 20 - 7), DARK) << "the empty line";
    EXPECT_EQ(gl.pixel(8 + 6, 80 - 10 - 5), RED) << "the cursor after the t of three";
}

TEST_F(TextWidgetsDrawTest, ATreeDrawsItsExpandIconsIndentsAndSelection) {
    Ref<Tree::TreeStyle> style =
        make<Tree::TreeStyle>(solid(Color(0, 1, 0, 1), 6, 6), solid(Color(1, 0, 0, 1), 6, 6), solid(Color(0, 0, 1, 1)));
    Ref<Tree> tree = make<Tree>(style);
    tree->setBounds(4, 20, 80, 70);
    stage->addActor(tree);
    auto row = [&](float r, float g, float b) {
        Ref<test::QuadActor> quad = make<test::QuadActor>(white);
        quad->setColor(r, g, b, 1);
        quad->setSize(20, 6);
        return make<Tree::Node>(quad);
    };
    Ref<Tree::Node> open = row(1, 1, 1), child = row(1, 1, 0), grandchild = row(1, 1, 1), closed = row(0, 1, 1);
    child->add(grandchild);
    open->add(child);
    open->add(row(1, 1, 1));
    closed->add(row(1, 1, 1));
    tree->add(open);
    tree->add(closed);
    open->setExpanded(true);
    tree->getSelection().set(child);
    stage->draw();
    gl.screenshot("tree.png", 4);

    // Rows 10 apart from the top (90): the open node's minus, its child indented by the icon width with the
    // child's own plus, the selected row's band across the tree.
    EXPECT_EQ(gl.pixel(4 + 1, 90 - 2 - 3), RED) << "minus of the open node";
    EXPECT_EQ(gl.pixel(4 + 6 + 1, 90 - 12 - 3), GREEN) << "plus of the collapsed child";
    EXPECT_EQ(gl.pixel(4 + 1, 90 - 12 - 3), BLUE) << "the selection band";
    EXPECT_EQ(gl.pixel(4 + 12 + 2 + 1, 90 - 12 - 3), 0xffff00ffu) << "the child's row";
    EXPECT_EQ(gl.pixel(4 + 1, 90 - 32 - 3), GREEN) << "plus of the closed root";
    EXPECT_EQ(gl.pixel(4 + 40, 90 - 2 - 3), GREY);
}

} // namespace
} // namespace vuz
