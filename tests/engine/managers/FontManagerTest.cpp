/*
 * Looks up special characters by name, then draws a glyph with a scaled font into the fixture's GL
 * context and counts the white pixels it leaves.
 */
#include "engine/managers/FontManager.h"

#include <gtest/gtest.h>

#include "support/game/GameFixture.h"
#include "vuz/graphics/g2d/BitmapFont.h"
#include "vuz/graphics/g2d/SpriteBatch.h"

namespace zerel {
namespace {

TEST(FontManagerTest, SpecialCharacters) {
    auto &fonts = FontManager::INSTANCE();
    EXPECT_EQ(fonts.getString("inf"), "\u221E");
    EXPECT_EQ(fonts.getString("dot"), "\u00B7");
    EXPECT_EQ(fonts.getString("mult"), "\u00D7");
    // A name without a character gives the literal text "null", not an empty string.
    EXPECT_EQ(fonts.getString("euro"), "null");
}

TEST(FontManagerTest, ScaledFontDrawsWholePixelsAtTheScale) {
    test::GameFixture world;
    for (int scale : {1, 2}) {
        SCOPED_TRACE(scale);
        auto font = FontManager::INSTANCE().getScaledFont(scale);
        EXPECT_NE(font, FontManager::INSTANCE().getScaledFont(scale)); // a new font every call
        EXPECT_TRUE(font->usesIntegerPositions());
        world.scope.context.gl().glClearColor(0, 0, 0, 1);
        world.scope.context.gl().glClear(0x4000);
        vuz::SpriteBatch batch;
        batch.getProjectionMatrix().setToOrtho2D(0, 0, 256, 320);
        batch.begin();
        // The origin is fractional, so only a font that snaps to integer positions fills whole
        // pixels: 15 at scale 1 and 60 at scale 2.
        font->draw(batch, u"A", 1.3f, 40.6f);
        batch.end();
        // The 3 by 5 glyph covers exactly scale x scale pixels for each of its own.
        EXPECT_EQ(world.scope.context.count(0xffffffff), 15 * scale * scale);
        batch.dispose();
        font->dispose();
    }
}

} // namespace
} // namespace zerel
