/*
 * Checks a label's text handling, measuring, wrapping, ellipsis and styles, and the label cells a
 * table makes from a skin. Expected sizes come from laying out the same text directly with
 * GlyphLayout in the same font, so they hold for whatever metrics the font file has. The font is
 * shared between the label and these measurements, which is why several tests also check that its
 * scale is back at 1 after the label has used it.
 */
#include "vuz/scenes/scene2d/ui/Label.h"

#include <climits>

#include <gtest/gtest.h>

#include "support/ErrorMessage.h"
#include "support/scene/SkinFixture.h"
#include "vuz/graphics/g2d/BitmapFont.h"
#include "vuz/graphics/g2d/GlyphLayout.h"
#include "vuz/graphics/g2d/TextureAtlas.h"
#include "vuz/scenes/scene2d/ui/Skin.h"
#include "vuz/scenes/scene2d/ui/Table.h"
#include "vuz/scenes/scene2d/utils/NinePatchDrawable.h"

namespace vuz {
namespace {

using test::errorMessageOf;

class LabelTest : public test::SkinFixture {
protected:
    LabelTest() {
        // The skin's member initialiser has already run when this body starts, so its region can
        // back the font.
        font = make<BitmapFont>(files.internal("ui/font.fnt"), skin->getRegion("font"), false);
        style = make<Label::LabelStyle>(font, Color(1, 0, 0, 1));
    }
    ~LabelTest() override { skin->dispose(); }

    // The width of the text laid out alone in the font.
    float measured(std::u16string_view text) { return GlyphLayout(*font, text).width; }

    Ref<Skin> skin = make<Skin>(atlas());
    Ref<BitmapFont> font;
    Ref<Label::LabelStyle> style;
};

TEST_F(LabelTest, ANonEmptyTextSizesTheLabel) {
    auto empty = make<Label>("", style);
    EXPECT_EQ(empty->getWidth(), 0);
    EXPECT_EQ(empty->getHeight(), 0);
    auto label = make<Label>("AbM", style);
    EXPECT_EQ(label->getWidth(), measured(u"AbM"));
    EXPECT_EQ(label->getHeight(), label->getPrefHeight());
    EXPECT_EQ(label->toString(), "Label: AbM");
    label->setName("title");
    EXPECT_EQ(label->toString(), "title");
}

TEST_F(LabelTest, SetTextComparesBeforeTouchingAndKeepsTheIntegerMarker) {
    auto label = make<Label>("", style);
    label->validate();
    label->setText("");
    EXPECT_FALSE(label->needsLayout());
    // No integer has been set yet, so the remembered value equals the marker and the call reports
    // no change.
    EXPECT_FALSE(label->setText(INT32_MIN)); // the marker of a text not set from an integer

    EXPECT_TRUE(label->setText(5));
    EXPECT_EQ(label->getText().toString(), "5");
    EXPECT_FALSE(label->setText(5));
    label->setText("5"); // equal: the integer stays remembered
    EXPECT_FALSE(label->setText(5));
    label->setText("A");
    EXPECT_TRUE(label->needsLayout());
    // The text "A" made the label forget the 5, so setting 5 again counts as a change. Had the
    // integer stayed remembered, the label would go on showing "A".
    EXPECT_TRUE(label->setText(5));
    label->validate();
    label->setText(std::string_view());
    EXPECT_EQ(label->getText().length(), 0);
    EXPECT_TRUE(label->needsLayout());
}

// The line alignment keeps the left bit 8 if it is set, else the right bit 16, else falls back to
// centre, 1. So 10 (8 + 2) gives 8, 20 (16 + 4) gives 16, and 24, with both bits, gives 8 because
// left is tested first.
TEST_F(LabelTest, LineAlignmentKeepsOneHorizontalBit) {
    struct Case {
        int32_t align, lineAlign;
    } cases[] = {{1, 1}, {2, 1}, {4, 1}, {18, 16}, {10, 8}, {24, 8}, {20, 16}};
    auto label = make<Label>("A", style);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.align);
        label->setAlignment(c.align);
        EXPECT_EQ(label->getLabelAlign(), c.align);
        EXPECT_EQ(label->getLineAlign(), c.lineAlign);
    }
}

TEST_F(LabelTest, WrappingGivesNoPreferredWidthAndAHeightThatFollowsTheWidth) {
    auto label = make<Label>("AbM AbM AbM", style);
    float oneLine = label->getPrefHeight();
    label->setWrap(true);
    EXPECT_EQ(label->getPrefWidth(), 0);
    // One unit more than a single "AbM" leaves no room for a second word, so the text breaks into
    // several lines and the preferred height grows.
    label->setWidth(measured(u"AbM") + 1);
    EXPECT_GT(label->getPrefHeight(), oneLine);
    label->setEllipsis(true);
    EXPECT_EQ(label->getPrefWidth(), 0);
}

TEST_F(LabelTest, HeightAddsTheDescentTwiceScaledByTheLabelsOwnScale) {
    auto label = make<Label>("AbM", style);
    GlyphLayout layout(*font, u"AbM");
    float descent = font->getDescent();
    // The descent is negative, so subtracting it twice makes the label taller than the bare
    // layout. With a positive descent the formulas below would mean something else.
    ASSERT_LT(descent, 0);
    EXPECT_EQ(label->getPrefHeight(), layout.height - descent * 2);

    label->setFontScale(2);
    float scaledX = font->getScaleX();
    float height = label->getPrefHeight();
    EXPECT_EQ(font->getScaleX(), scaledX); // the shared font is left at its own scale
    EXPECT_EQ(font->getScaleX(), 1);
    // The expected height is found by scaling the shared font by hand. The scale goes back to 1
    // before the comparison so that later measurements are not doubled.
    font->getData().setScale(2);
    GlyphLayout scaled(*font, u"AbM");
    float scaledDescent = font->getDescent();
    font->getData().setScale(1);
    // The descent was read at scale 1, so it is multiplied by the label's scale of 2 here, and
    // then taken twice.
    EXPECT_EQ(height, scaled.height - descent * 2.0f * 2);
    (void)scaledDescent;
    label->setFontScale(1);
    EXPECT_EQ(label->getPrefHeight(), layout.height - descent * 2);
}

TEST_F(LabelTest, EllipsisCutsALineThatIsTooWide) {
    auto label = make<Label>("AbMAbMAbM", style);
    label->setEllipsis(true);
    // The width has room for four of the nine glyphs, so the line must be cut short enough for the
    // dots to fit as well.
    label->setSize(measured(u"AbMA"), label->getPrefHeight());
    label->validate();
    const GlyphLayout &layout = *label->getGlyphLayout();
    ASSERT_EQ(layout.runs.size, 1);
    const auto &glyphs = layout.runs.items[0]->glyphs;
    ASSERT_GE(glyphs.size, 3);
    EXPECT_EQ(glyphs.items[glyphs.size - 1]->id, '.');
    EXPECT_LE(layout.width, label->getWidth());
    EXPECT_EQ(font->getScaleX(), 1);
}

TEST_F(LabelTest, StyleErrors) {
    auto label = make<Label>("A", style);
    EXPECT_EQ(errorMessageOf([&] { label->setStyle(nullptr); }), "style cannot be null.");
    EXPECT_EQ(errorMessageOf([&] { label->setStyle(make<Label::LabelStyle>()); }), "Missing LabelStyle font.");
    // Both rejected styles leave the old one in place: the check comes before the assignment.
    EXPECT_EQ(label->getStyle(), style);
    EXPECT_EQ(errorMessageOf([&] { make<Label>("A", make<Label::LabelStyle>()); }), "Missing LabelStyle font.");
}

TEST_F(LabelTest, CopiedStylesShareTheFontAndOwnTheirColour) {
    style->background = skin->getDrawable("frame");
    Label::LabelStyle copy(*style);
    EXPECT_EQ(copy.font, font);
    EXPECT_EQ(copy.background, style->background);
    // The copy holds its own colour value, so changing its green must not reach the original,
    // while the font and background stay shared references.
    copy.fontColor->g = 1;
    EXPECT_EQ(*style->fontColor, Color(1, 0, 0, 1));
}

TEST_F(LabelTest, ABackgroundAddsItsBordersAndRaisesToItsMinimum) {
    style->background = skin->getDrawable("frame"); // 12 x 12, borders left 1, right 2, top 3, bottom 4
    auto label = make<Label>("A", style);
    // The side borders add 1 + 2 = 3 to the text width, and the sum is raised to the frame's
    // minimum of 12 if it is smaller.
    EXPECT_EQ(label->getPrefWidth(), std::max(measured(u"A") + 3, 12.0f));
    auto wide = make<Label>("AbMAbM", style);
    // The longer text passes 12 with its borders, so here the minimum has no effect.
    EXPECT_EQ(wide->getPrefWidth(), measured(u"AbMAbM") + 3);
}

TEST_F(LabelTest, TablesMakeTextCellsAndBackgroundsFromTheirSkin) {
    // The names matter: a cell made from text alone looks up the style "default", while the other
    // overloads look up a font by name and take a colour either directly or by name.
    skin->add("small", font);
    skin->add("default", style);
    skin->add("blue", Color(0, 0, 1, 1));
    auto table = make<Table>(skin);
    auto plain = std::dynamic_pointer_cast<Label>(table->add("A").getActor());
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->getStyle(), style);
    auto named = std::dynamic_pointer_cast<Label>(table->add("b", "default").getActor());
    EXPECT_EQ(named->getStyle(), style);
    auto coloured = std::dynamic_pointer_cast<Label>(table->add("M", "small", Color(0, 1, 0, 1)).getActor());
    EXPECT_EQ(coloured->getStyle()->fontColor, Color(0, 1, 0, 1));
    auto byName = std::dynamic_pointer_cast<Label>(table->add("M", "small", "blue").getActor());
    EXPECT_EQ(byName->getStyle()->fontColor, Color(0, 0, 1, 1));
    table->setBackground("frame");
    EXPECT_EQ(table->getBackground(), skin->getDrawable("frame"));
    table->setBackground(nullptr);
    EXPECT_EQ(table->getBackground(), nullptr);

    auto bare = make<Table>();
    EXPECT_EQ(errorMessageOf([&] { bare->add("A"); }), "Table must have a skin set to use this method.");
    EXPECT_EQ(errorMessageOf([&] { bare->setBackground("frame"); }), "Table must have a skin set to use this method.");
    // The missing skin is noticed before a cell is created, so the failed call leaves the table
    // empty.
    EXPECT_EQ(bare->getCells().size, 0);
}

} // namespace
} // namespace vuz
