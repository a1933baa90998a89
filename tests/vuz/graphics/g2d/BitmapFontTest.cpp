/*
 * Checks bitmap fonts together with their glyph cache by reading the cache's vertices, and for the
 * built-in font by drawing and looking at pixels. Apart from that font, the data is made by hand
 * with uniform letters on one white page, so positions can be worked out on paper. A font combines
 * this data with a region of the page, and its cache lays text out into vertices of five floats:
 * x, y, colour, u, v. Four vertices make a glyph, hence 20 floats per glyph.
 */
#include "vuz/graphics/g2d/BitmapFont.h"

#include <gtest/gtest.h>

#include "support/ErrorMessage.h"
#include "support/TempFiles.h"
#include "support/TestGraphics.h"
#include "support/gl/GLContext.h"
#include "vuz/Vuz.h"
#include "vuz/files/ClasspathResources.h"
#include "vuz/graphics/Pixmap.h"
#include "vuz/graphics/Texture.h"
#include "vuz/graphics/g2d/BitmapFontCache.h"
#include "vuz/graphics/g2d/GlyphLayout.h"
#include "vuz/graphics/g2d/SpriteBatch.h"
#include "vuz/graphics/g2d/TextureAtlas.h"
#include "vuz/graphics/g2d/TextureRegion.h"
#include "vuz/utils/NumberUtils.h"

namespace vuz {
namespace {

using test::errorMessageOf;
using test::GLContext;
using test::TempFiles;
using test::TestGraphics;
using Glyph = BitmapFont::Glyph;
using BitmapFontData = BitmapFont::BitmapFontData;

class BitmapFontTest : public ::testing::Test {
protected:
    // The page is created in the body because uploading it needs the GL context and graphics,
    // which are members and already built by then.
    BitmapFontTest() : context_(GLContext::ES3, 64, 32), graphics_(64, 32) {
        Ref<Pixmap> pixmap = make<Pixmap>(16, 16, Pixmap::Format::RGBA8888);
        pixmap->setColor(1, 1, 1, 1);
        pixmap->fill();
        page_ = make<Texture>(pixmap, false);
    }
    // The body runs before the members are destroyed, so the context still exists when the texture
    // is deleted.
    ~BitmapFontTest() override { page_->dispose(); }

    // Letters 5 wide and 7 high advancing 6, all from one 16 x 16 page.
    Ref<BitmapFontData> data(bool markup = false) {
        Ref<BitmapFontData> data = make<BitmapFontData>();
        for (char16_t ch : std::u16string_view(u"abcdefAV ")) {
            Ref<Glyph> glyph = make<Glyph>();
            glyph->id = ch;
            // The blank has no picture but still moves the pen by 6.
            glyph->width = ch == u' ' ? 0 : 5;
            glyph->height = ch == u' ' ? 0 : 7;
            glyph->xadvance = 6;
            data->setGlyph(ch, glyph);
        }
        // No file is loaded, so nothing derives these metrics; the negative down is the line step
        // with y pointing up.
        data->capHeight = 7;
        data->ascent = 2;
        data->down = -10;
        data->spaceXadvance = 6;
        data->markupEnabled = markup;
        return data;
    }

    // Makes new data on each call, so changes to glyphs in one font do not reach another. The
    // shared page is passed as a region and stays owned by the fixture.
    Ref<BitmapFont> font(bool integer, bool markup = false) {
        return make<BitmapFont>(data(markup), make<TextureRegion>(page_), integer);
    }

    // The packed colour of glyph i's first vertex on page 0.
    static float colorOf(const BitmapFontCache &cache, int32_t glyph) { return cache.getVertices()[glyph * 20 + 2]; }

    // Declared in the order in which they must be built: context, graphics, then the texture that
    // needs both.
    GLContext context_;
    TestGraphics graphics_;
    Ref<Texture> page_;
};

TEST_F(BitmapFontTest, TheBuiltInFontDrawsText) {
    TempFiles files;
    // The built-in font comes from the engine's resources, so the root has to be set before the
    // constructor without arguments runs.
    ClasspathResources::setRoot(VUZ_ENGINE_RESOURCES);
    auto font = make<BitmapFont>();
    EXPECT_TRUE(font->ownsTexture());
    EXPECT_TRUE(font->usesIntegerPositions());
    EXPECT_EQ(font->toString(), "default-15");
    EXPECT_GT(font->getCapHeight(), 0);
    ASSERT_NE(font->getData().getGlyph(u'\u00e9'), nullptr); // Latin-1 is covered

    // The background is opaque black, 0x000000ff, so any other pixel counted below was drawn by
    // the text.
    Vuz::gl->glClearColor(0, 0, 0, 1);
    Vuz::gl->glClear(GL20::GL_COLOR_BUFFER_BIT);
    auto batch = make<SpriteBatch>();
    batch->begin();
    GlyphLayout &layout = font->draw(*batch, u"Hi", 2, 28);
    batch->end();
    EXPECT_GT(layout.width, 5);
    int lit = 0;
    for (uint32_t pixel : context_.pixels())
        if (pixel != 0x000000ffu) lit++;
    EXPECT_GT(lit, 10);
    batch->dispose();
    font->dispose();
}

TEST_F(BitmapFontTest, GlyphsTakeTheirPageCoordinatesAndFixedWidths) {
    Ref<BitmapFontData> fontData = data();
    Ref<Glyph> a = fontData->getGlyph(u'a');
    // The texture coordinates are worked out while the font is built, so the source rectangle has
    // to be set before that. With x 4 and width 5 it spans 4 to 9 of 16; with y 8 and height 4 it
    // spans 8 to 12.
    a->srcX = 4;
    a->srcY = 8;
    a->height = 4;
    auto built = make<BitmapFont>(fontData, make<TextureRegion>(page_), false);
    EXPECT_FLOAT_EQ(a->u, 4 / 16.0f);
    EXPECT_FLOAT_EQ(a->u2, 9 / 16.0f);
    EXPECT_FLOAT_EQ(a->v, 12 / 16.0f); // not flipped: v is the bottom edge
    EXPECT_FLOAT_EQ(a->v2, 8 / 16.0f);
    EXPECT_FALSE(built->ownsTexture());

    // The widest of the named glyphs sets the common advance, here 9 from "b". The "?" has no
    // glyph and is passed over.
    fontData->getGlyph(u'b')->xadvance = 9;
    fontData->getGlyph(u'c')->setKerning(u'a', 2);
    built->setFixedWidthGlyphs(u"abc?");
    EXPECT_EQ(a->xadvance, 9);
    EXPECT_EQ(a->xoffset, 1); // (9 - 6) / 2
    EXPECT_TRUE(a->fixedWidth);
    // Kerning would make the steps uneven again, so the value 2 set above is gone.
    EXPECT_EQ(fontData->getGlyph(u'c')->getKerning(u'a'), 0);

    EXPECT_EQ(errorMessageOf([] { make<BitmapFont>(make<BitmapFontData>(), Ref<TextureRegion>(), true); }),
              "If no regions are specified, the font data must have an images path.");
}

TEST_F(BitmapFontTest, GlyphsCutByStrippedWhitespaceNeverGetANegativeSize) {
    TextureAtlas atlas;
    Ref<TextureAtlas::AtlasRegion> region = atlas.addRegion("font", page_, 0, 0, 8, 8);
    region->offsetX = 4;
    region->originalWidth = 12;
    region->originalHeight = 12; // 4 stripped from the top
    BitmapFontData fontData;
    Glyph glyph;
    glyph.srcX = 1;
    glyph.srcY = 1;
    glyph.width = 2;
    glyph.height = 2;
    // Taking off the stripped 4 moves the glyph's left edge from 1 to -3. Cutting 3 from a width
    // of 2 would leave -1, so it stops at 0, and the offset grows by the 3 cut off. The height
    // goes the same way.
    fontData.setGlyphRegion(glyph, *region);
    EXPECT_EQ(glyph.width, 0);
    EXPECT_EQ(glyph.height, 0);
    EXPECT_EQ(glyph.xoffset, 3);
}

TEST_F(BitmapFontTest, IntegerPositionsRoundHalvesUp) {
    Ref<BitmapFont> integerFont = font(true);
    BitmapFontCache &cache = integerFont->getCache();
    // Halves go up, not away from zero: 10.5 becomes 11 and -10.5 becomes -10.
    cache.setText(u"a", 10.5f, 0);
    EXPECT_EQ(cache.getVertices()[0], 11);
    cache.setText(u"a", -10.5f, 0);
    EXPECT_EQ(cache.getVertices()[0], -10);
    // The distance itself is rounded: 0.4 moves nothing, 0.5 moves by 1. getX then reports only
    // this movement, not the place where the text was set.
    cache.translate(0.4f, 0);
    EXPECT_EQ(cache.getVertices()[0], -10);
    cache.translate(0.5f, 0);
    EXPECT_EQ(cache.getVertices()[0], -9);
    EXPECT_EQ(cache.getX(), 1);

    // The top of the capitals at y: the layout origin is y + ascent; the picture hangs from it.
    Ref<BitmapFont> plain = font(false);
    plain->getCache().setText(u"a", 10.25f, 20);
    EXPECT_EQ(plain->getCache().getVertices()[0], 10.25f);
    // Ascent 2 on top of y 20 gives 22. Index 6 is the y of the second vertex, 7 higher at 29.
    EXPECT_EQ(plain->getCache().getVertices()[1], 22);
    EXPECT_EQ(plain->getCache().getVertices()[6], 29);
}

TEST_F(BitmapFontTest, CacheColoursFollowMarkupTintsAndRanges) {
    Ref<BitmapFont> markupFont = font(false, true);
    BitmapFontCache &cache = markupFont->getCache();
    const float white = Color::WHITE_FLOAT_BITS, red = Color::RED.toFloatBits();

    // Colours stay on their glyphs through a wrap that drops the blanks around the tag.
    cache.setText(u"ab [RED] cd", 0, 0, 18, 8, true);
    // Four visible glyphs remain, so "c" and "d" are numbers 2 and 3 in the checks below.
    ASSERT_EQ(cache.getVertexCount(0), 4 * 20);
    EXPECT_EQ(colorOf(cache, 1), white);
    EXPECT_EQ(colorOf(cache, 2), red);
    EXPECT_EQ(colorOf(cache, 3), red);

    // A tint multiplies every glyph's own colour, once per change of tint.
    cache.tint(Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(colorOf(cache, 0), Color(0.5f, 0.5f, 0.5f, 1).toFloatBits());
    EXPECT_EQ(colorOf(cache, 2), Color(0.5f, 0, 0, 1).toFloatBits());
    // Writes the vertices directly and leaves the remembered tint alone, which is why the same
    // tint on the next line finds nothing to do.
    cache.setColors(Color::BLUE.toFloatBits());
    cache.tint(Color(0.5f, 0.5f, 0.5f, 1)); // unchanged tint: nothing happens
    EXPECT_EQ(colorOf(cache, 0), Color::BLUE.toFloatBits());

    // Ranges count glyphs in adding order.
    cache.setColors(white);
    // The end is exclusive: 1 to 3 colours glyphs 1 and 2.
    cache.setColors(Color::GREEN, 1, 3);
    EXPECT_EQ(colorOf(cache, 0), white);
    EXPECT_EQ(colorOf(cache, 1), Color::GREEN.toFloatBits());
    EXPECT_EQ(colorOf(cache, 2), Color::GREEN.toFloatBits());
    EXPECT_EQ(colorOf(cache, 3), white);

    cache.setAlphas(1);
    EXPECT_EQ(static_cast<uint32_t>(NumberUtils::floatToIntColor(colorOf(cache, 0))) >> 24, 255u);
    // The raw bits hold 254, because the lowest alpha bit is kept clear so that the packed colour
    // is never a NaN; floatToIntColor stretches it back to 255.
    EXPECT_EQ(static_cast<uint32_t>(std::bit_cast<int32_t>(colorOf(cache, 0))) >> 24, 254u);

    // An empty text adds nothing; after clear the glyphs count from 0 again.
    cache.clear();
    cache.addText(u"", 0, 0);
    EXPECT_EQ(cache.getLayouts().size, 0);
    EXPECT_EQ(cache.getVertexCount(0), 0);
}

TEST_F(BitmapFontTest, DrawingWithAlphaLeavesTheCacheColour) {
    Ref<BitmapFont> markupFont = font(false, true);
    BitmapFontCache &cache = markupFont->getCache();
    cache.setText(u"[RED]ab", 0, 0);
    auto batch = make<SpriteBatch>();
    batch->begin();
    cache.draw(*batch, 0.5f);
    batch->end();
    // Drawing with an alpha recolours the vertices from the cache's own colour and then restores
    // that colour. Glyph 0 is therefore white afterwards and no longer the red of its tag.
    EXPECT_EQ(colorOf(cache, 0), Color::WHITE_FLOAT_BITS);
    EXPECT_EQ(cache.getColor().a, 1);
    batch->dispose();

    // Done last, since the font has no page left after this and a new cache for it is refused.
    markupFont->getRegions()->clear();
    EXPECT_EQ(errorMessageOf([&] { make<BitmapFontCache>(*markupFont); }),
              "The specified font must contain at least one texture page.");
}

} // namespace
} // namespace vuz
