// A label and a nine-patch text button drawn on a real headless GL context, pixels read back.
#include <gtest/gtest.h>

#include "support/scene/SkinFixture.h"
#include "vuz/files/FileHandle.h"
#include "vuz/graphics/Pixmap.h"
#include "vuz/graphics/PixmapIO.h"
#include "vuz/graphics/g2d/BitmapFont.h"
#include "vuz/graphics/g2d/SpriteBatch.h"
#include "vuz/math/Matrix4.h"
#include "vuz/scenes/scene2d/ui/Label.h"
#include "vuz/scenes/scene2d/ui/Skin.h"
#include "vuz/scenes/scene2d/ui/TextButton.h"

namespace vuz {
namespace {

constexpr uint32_t WIDGET_RED = 0xff0000ff, WIDGET_GREEN = 0x00ff00ff, YELLOW = 0xffff00ff, CLEAR = 0;

class WidgetDrawTest : public test::SkinFixture {
protected:
    ~WidgetDrawTest() override {
        spriteBatch->dispose();
        skin->dispose();
    }
    // Keeps what was drawn as a PNG in the build folder, to look at.
    void screenshot(const std::string &name) { context.screenshot(name); }

    Ref<Skin> skin = make<Skin>(atlas());
    Ref<SpriteBatch> spriteBatch = make<SpriteBatch>();
};

TEST_F(WidgetDrawTest, ALabelAndANinePatchButtonReachTheFrame) {
    auto font = make<BitmapFont>(files.internal("ui/font.fnt"), skin->getRegion("font"), false);
    skin->add("font", font);
    auto buttonStyle = make<TextButton::TextButtonStyle>(skin->getDrawable("frame"), nullptr, nullptr, font);
    buttonStyle->fontColor = Color(1, 1, 0, 1);
    auto button = make<TextButton>("M", buttonStyle);
    button->setBounds(2, 2, 30, 24);
    auto label = make<Label>("AM", make<Label::LabelStyle>(font, Color(0, 1, 0, 1)));
    label->setPosition(40, 40);

    spriteBatch->setProjectionMatrix(Matrix4().setToOrtho2D(0, 0, 64, 64));
    spriteBatch->begin();
    button->draw(*spriteBatch, 1);
    label->draw(*spriteBatch, 1);
    spriteBatch->end();
    screenshot("widget_draw.png");

    // The frame's red border stretches around the button, its green centre fills the middle.
    EXPECT_EQ(context.pixel(3, 3), WIDGET_RED);
    EXPECT_EQ(context.pixel(30, 24), WIDGET_RED);
    EXPECT_EQ(context.pixel(8, 20), WIDGET_GREEN);
    EXPECT_EQ(context.pixel(1, 1), CLEAR);
    // The button's label is yellow on the green, the label's text green; nothing else is drawn.
    int yellow = 0;
    for (int y = 6; y < 22; y++)
        for (int x = 6; x < 28; x++)
            yellow += context.pixel(x, y) == YELLOW;
    EXPECT_GT(yellow, 20);
    int green = 0;
    for (int y = 36; y < 64; y++)
        for (int x = 36; x < 64; x++)
            green += context.pixel(x, y) == WIDGET_GREEN;
    EXPECT_GT(green, 30);
    EXPECT_EQ(context.pixel(63, 0), CLEAR);
}

} // namespace
} // namespace vuz
