/*
 * Checks font data on its own, without textures or a GL context. One group of tests writes small
 * font descriptions to a temporary folder, loads them and compares the parsed glyphs, the derived
 * metrics or the error. The other group fills an empty data object with glyphs made by hand, then
 * tests the steps that text layout builds on: turning characters into glyphs and advances, and
 * finding where a line may break. Scaling works on loaded data and changes it in place.
 */
#include "vuz/graphics/g2d/BitmapFont.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/ErrorMessage.h"
#include "support/TempFiles.h"
#include "support/TextLimitChecks.h"
#include "vuz/files/FileHandle.h"
#include "vuz/utils/FloatArray.h"

namespace vuz {
namespace {

using test::causeMessageOf;
using test::errorMessageOf;
using test::TempFiles;
using Glyph = BitmapFont::Glyph;
using BitmapFontData = BitmapFont::BitmapFontData;

// Two pages, padding 1 (top), 2 (right), 3 (bottom), 4 (left); "A" and "V" kern, "M" gives the cap height.
const char *const FONT = "info face=\"t\" size=10 padding=1,2,3,4 spacing=0,0\n"
                         "common lineHeight=20 base=16 scaleW=64 scaleH=64 pages=2 packed=0\n"
                         "page id=0 file=\"one.png\"\n"
                         "page id=1 file=\"sub\\two.png\"\n"
                         "chars count=6\n"
                         "char id=65 x=1 y=2 width=5 height=7 xoffset=0 yoffset=2 xadvance=6 page=1 chnl=0\n"
                         "char id=86   x=10 y=2 width=5 height=7 xoffset=-1 yoffset=3 xadvance=6\n"
                         "char id=77 x=20 y=2 width=9 height=12 xoffset=1 yoffset=4 xadvance=10 page=0 chnl=0\n"
                         "char id=120 x=30 y=2 width=5 height=8 xoffset=0 yoffset=9 xadvance=6 page=x chnl=0\n"
                         "char id=-1 x=40 y=2 width=4 height=4 xoffset=0 yoffset=0 xadvance=5 page=0 chnl=0\n"
                         "char id=70000 x=50 y=2 width=4 height=4 xoffset=0 yoffset=0 xadvance=5 page=0 chnl=0\n"
                         "kernings count=4\n"
                         "kerning first=65 second=86 amount=-1\n"
                         "kerning first=86 second=65 amount=200\n"
                         "kerning first=66 second=65 amount=3\n"
                         "kerning first=65 second=70000 amount=3\n";

class BitmapFontDataTest : public ::testing::Test {
protected:
    // Puts the text below the internal root and returns the handle for the same relative name,
    // which may contain folders. Loops call it again under one name and rely on the earlier
    // content being replaced.
    Ref<FileHandle> write(const std::string &name, const std::string &content) {
        TempFiles::put(files_.internalRoot() / name, content);
        return files_.internal(name);
    }

    // A new instance of the fixture, and so of this member, is made for each test, so files
    // written by one test are not carried to the next.
    TempFiles files_;
};

TEST_F(BitmapFontDataTest, ReadsMetricsPagesGlyphsAndKerning) {
    Ref<FileHandle> file = write("fonts/test.fnt", FONT);
    BitmapFontData data(file, false);

    // The name is the file name without folder and extension.
    EXPECT_EQ(data.name, "test");
    EXPECT_EQ(data.fontFile, file);
    // Page images are resolved against the folder of the font file, and the backslash in the
    // second name becomes a slash.
    EXPECT_EQ(data.getImagePaths(), (std::vector<std::string>{"fonts/one.png", "fonts/sub/two.png"}));
    EXPECT_EQ(data.padTop, 1);
    EXPECT_EQ(data.padRight, 2);
    EXPECT_EQ(data.padBottom, 3);
    EXPECT_EQ(data.padLeft, 4);
    EXPECT_EQ(data.lineHeight, 20);
    // With y pointing up, the next line lies below, so the step is the line height negated.
    EXPECT_EQ(data.down, -20);

    Ref<Glyph> a = data.getGlyph(u'A');
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->id, 65);
    EXPECT_EQ(a->srcX, 1);
    EXPECT_EQ(a->srcY, 2);
    EXPECT_EQ(a->width, 5);
    EXPECT_EQ(a->height, 7);
    EXPECT_EQ(a->xoffset, 0);
    EXPECT_EQ(a->yoffset, -9); // y-up: -(height + file offset)
    EXPECT_EQ(a->xadvance, 6);
    EXPECT_EQ(a->page, 1);
    // The line for "V" has no page field at all, which also means page 0.
    EXPECT_EQ(data.getGlyph(u'V')->page, 0);
    EXPECT_EQ(data.getGlyph(u'x')->page, 0); // a page that is no number

    EXPECT_EQ(a->getKerning(u'V'), -1);
    EXPECT_EQ(data.getGlyph(u'V')->getKerning(u'A'), -56); // 200 kept as a signed byte
    // Pairs without an entry give 0. The two kerning lines that name 66 or 70000 are passed over
    // without an error: 66 has no glyph in this file, and 70000 does not fit a 16-bit character.
    EXPECT_EQ(a->getKerning(u'M'), 0);
    EXPECT_EQ(data.getGlyph(u'M')->getKerning(u'A'), 0);

    ASSERT_NE(data.missingGlyph, nullptr);
    // Id -1 in the file marks the missing glyph.
    EXPECT_EQ(data.missingGlyph->id, -1);
    EXPECT_TRUE(data.hasGlyph(u'q')); // the missing glyph stands in for every character

    // No blank in the file: made from "l" or else the first glyph (here "A"), widened by the paddings.
    Ref<Glyph> space = data.getGlyph(u' ');
    ASSERT_NE(space, nullptr);
    EXPECT_EQ(space->xadvance, 6);
    // Left padding 4, advance 6 and right padding 2 make 12; the offset of -4 then moves the blank
    // back by the left padding.
    EXPECT_EQ(space->width, 4 + 6 + 2);
    EXPECT_EQ(space->xoffset, -4);
    EXPECT_EQ(data.spaceXadvance, 6);

    // Derived metrics: padY = 4; "M" is 12 high, "x" 8; descent is the lowest bottom, base + yoffset.
    EXPECT_EQ(data.capHeight, 12 - 4);
    EXPECT_EQ(data.xHeight, 8 - 4);
    // Ascent is the base line, 16, less the cap height of 8 found above.
    EXPECT_EQ(data.ascent, 16 - 8);
    // "x" reaches lowest, with height 8 plus offset 9 = 17. That is 1 below the base of 16, and
    // the bottom padding of 3 is added, so the result is 2.
    EXPECT_EQ(data.descent, (16.0f - 17) + 3);
}

TEST_F(BitmapFontDataTest, FlippedFontsKeepFileOffsetsAndTurnTheVerticalMetrics) {
    BitmapFontData data(write("f.fnt", FONT), true);
    EXPECT_TRUE(data.flipped);
    // The file already measures downwards from the top, so a flipped font takes the offset 2
    // unchanged, where the other direction gives -9.
    EXPECT_EQ(data.getGlyph(u'A')->yoffset, 2);
    EXPECT_EQ(data.down, 20);
    EXPECT_EQ(data.ascent, -(16 - 8));
}

TEST_F(BitmapFontDataTest, AMetricsLineReplacesTheDerivedMetricsAsWritten) {
    // The "x" after the padding is a filler the loader needs: an info line that ends with its
    // padding is refused as invalid.
    const std::string base = "info padding=0,0,0,0 x\ncommon lineHeight=10 base=8\npage id=0 file=p.png\n"
                             "char id=65 x=0 y=0 width=5 height=7 xoffset=0 yoffset=2 xadvance=6\n";
    const std::string metrics = "metrics ascent=1.5 descent=-2 down=3 capHeight=4 lineHeight=5 spaceXadvance=6 "
                                "xHeight=7\n";
    // The metrics line has to be found after an empty kerning section, after one with entries, and
    // with no kerning section at all.
    for (const std::string &text :
         {base + "kernings count=0\n" + metrics,
          base + "kernings count=1\nkerning first=65 second=65 amount=1\n" + metrics, base + metrics}) {
        SCOPED_TRACE(text);
        // Loaded as flipped on purpose: derived values would change sign, but written ones must
        // come through untouched, such as ascent 1.5 and descent -2.
        BitmapFontData data(write("m.fnt", text), true);
        EXPECT_EQ(data.ascent, 1.5f);
        EXPECT_EQ(data.descent, -2);
        EXPECT_EQ(data.down, 3);
        EXPECT_EQ(data.capHeight, 4);
        EXPECT_EQ(data.lineHeight, 5);
        EXPECT_EQ(data.spaceXadvance, 6);
        EXPECT_EQ(data.xHeight, 7);
    }
}

TEST_F(BitmapFontDataTest, WithoutCapitalsTheTallestGlyphGivesTheCapHeight) {
    // Only small letters are present, so no capital can give the height. The glyph 30 high has
    // width 0 and is left out, which leaves 9 from "b". The page line has no id and is still
    // accepted.
    BitmapFontData data(write("c.fnt", "info padding=0,0,0,0 x\ncommon lineHeight=10 base=8 a b c\n"
                                       "page file=\"p.png\"\n"
                                       "char id=97 x=0 y=0 width=5 height=6 xoffset=0 yoffset=2 xadvance=6\n"
                                       "char id=98 x=0 y=0 width=5 height=9 xoffset=0 yoffset=2 xadvance=6\n"
                                       "char id=99 x=0 y=0 width=0 height=30 xoffset=0 yoffset=2 xadvance=6\n"),
                        false);
    EXPECT_EQ(data.capHeight, 9);
    // A common line of five fields has one page.
    EXPECT_EQ(data.getImagePaths().size(), 1u);
}

TEST_F(BitmapFontDataTest, EveryFailureNamesTheFileAndCarriesItsCause) {
    // Valid openings for the cases below, so that a case breaks at just the part it adds.
    const std::string info = "info padding=0,0,0,0 x\n";
    const std::string common = "common lineHeight=10 base=8\n";
    const std::string glyph = "char id=65 x=0 y=0 width=5 height=7 xoffset=0 yoffset=2 xadvance=6\n";
    struct Case {
        std::string text, cause;
    };
    // The cases follow the order of the file: info, common, pages, glyphs, kerning, metrics. The
    // fillers a and b take the places of scaleW and scaleH, so that pages= is the sixth word as in
    // FONT. 99999999999 is too large for a 32-bit id and gets its own message. A backslash counts
    // as a separator in the folder check too, so ..\a.png is refused like ../.
    const Case cases[] = {
        {"", "File is empty."},
        {"info padding=0,0,0 x\n", "Invalid padding."},
        {"info padding=0,0,0,0\n", "Invalid padding."},
        {"info x\n", "Invalid padding."},
        {info, "Missing common header."},
        {info + "common lineHeight=10\n", "Invalid common header."},
        {info + "common height=10 base=8\n", "Missing: lineHeight"},
        {info + "common lineHeight=10 bass=8\n", "Missing: base"},
        {info + common, "Missing additional page definitions."},
        {info + "common lineHeight=10 base=8 a b pages=2\npage id=0 file=a.png\n",
         "Missing additional page definitions."},
        // A page count far beyond what the file holds costs no more than the lines it has.
        {info + "common lineHeight=10 base=8 a b pages=2147483647\npage id=0 file=a.png\n",
         "Missing additional page definitions."},
        {info + common + "page id=1 file=a.png\n", "Page IDs must be indices starting at 0: 1"},
        {info + common + "page id=99999999999 file=a.png\n", "Invalid page id: 99999999999"},
        {info + common + "page id=0 file=\"\"\n", "Missing: file"},
        {info + common + "page id=0\n", "Missing: file"},
        {info + common + "page id=0 file=\"../../../../etc/passwd\"\n",
         "Page image outside the font's folder: ../../../../etc/passwd"},
        {info + common + "page id=0 file=/etc/passwd\n", "Page image outside the font's folder: /etc/passwd"},
        {info + common + "page id=0 file=..\\a.png\n", "Page image outside the font's folder: ..\\a.png"},
        {info + common + "page id=0 file=a.png\n", "No glyphs found."},
        {info + common + "page id=0 file=a.png\nchar id=65 x=0 y=0 width=5\n",
         "Missing value in line: char id=65 x=0 y=0 width=5"},
        {info + common +
             "page id=0 file=a.png\nchar id=65 x=zero y=0 width=5 height=7 xoffset=0 yoffset=2 xadvance=6\n",
         "For input string: \"zero\""},
        {info + common + "page id=0 file=a.png\n" + glyph + "kernings count=1\nkerning first=65 second=65\n",
         "Missing value in line: kerning first=65 second=65"},
        {info + common + "page id=0 file=a.png\n" + glyph + "metrics ascent=1 descent=2\n",
         "Missing value in line: metrics ascent=1 descent=2"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        Ref<FileHandle> file = write("bad/font.fnt", c.text);
        // Each helper runs this once, so the file is loaded twice, first for the outer message and
        // then for the cause. The data object exists only inside the call.
        auto load = [&] { BitmapFontData data(file, false); };
        EXPECT_EQ(errorMessageOf(load), "Error loading font file: bad/font.fnt");
        EXPECT_EQ(causeMessageOf(load), c.cause);
    }
}

TEST_F(BitmapFontDataTest, SecondLoadAndMissingFileFailUnwrapped) {
    Ref<FileHandle> file = write("f.fnt", FONT);
    BitmapFontData data(file, false);
    // Misuse of the object is not a fault in the file, so the error arrives as it is, without the
    // "Error loading font file" wrapper.
    EXPECT_THROW(data.load(file, false), StateException);
    EXPECT_EQ(errorMessageOf([&] { data.load(file, false); }), "Already loaded.");

    BitmapFontData empty;
    // "(no cause)" is the helper's answer for an error that carries none.
    EXPECT_EQ(causeMessageOf([&] { empty.load(files_.internal("absent.fnt"), false); }), "(no cause)");
}

TEST_F(BitmapFontDataTest, GlyphsOfTextCarryFirstOffsetStepsWithKerningAndLastWidth) {
    BitmapFontData data;
    // Stores a glyph under its character and returns it, so that kerning can be added in the same
    // statement.
    auto glyph = [&](char16_t ch, int32_t width, int32_t xoffset, int32_t xadvance) {
        Ref<Glyph> g = make<Glyph>();
        g->id = ch;
        g->width = width;
        g->height = 7;
        g->xoffset = xoffset;
        g->xadvance = xadvance;
        data.setGlyph(ch, g);
        return g;
    };
    glyph(u'A', 5, 0, 6)->setKerning(u'V', -1);
    glyph(u'V', 5, 0, 6);
    glyph(u'[', 2, -1, 3);

    Array<const Glyph *> glyphs;
    FloatArray advances;
    // The carriage return yields no glyph. Two glyphs give three advances: the start offset 0,
    // then 6 - 1 = 5 from "A" to "V" with kerning, then the width 5 of the last glyph instead of
    // its advance.
    data.getGlyphs(glyphs, advances, u"A\rV", 0, 3, nullptr);
    EXPECT_EQ(glyphs.size, 2);
    EXPECT_EQ(advances.toArray(), (std::vector<float>{0, 5, 5}));

    // Markup on: "[[" gives one bracket glyph; a continued run starts from the last glyph's advance.
    data.markupEnabled = true;
    glyphs.clear();
    advances.clear();
    // "V" ended the run before, so its advance 6 comes first instead of an offset. The bracket
    // then steps by 3, and "A" closes with its width 5.
    data.getGlyphs(glyphs, advances, u"[[A", 0, 3, data.getGlyph(u'V').get());
    EXPECT_EQ(glyphs.size, 2);
    EXPECT_EQ(advances.toArray(), (std::vector<float>{6, 3, 5}));

    // Unknown characters are skipped without a missing glyph.
    glyphs.clear();
    advances.clear();
    data.getGlyphs(glyphs, advances, u"?", 0, 1, nullptr);
    EXPECT_EQ(glyphs.size, 0);
    // Without a glyph there is no start offset either; both arrays stay empty.
    EXPECT_EQ(advances.size, 0);
}

// A subclass's own lookup (here every small letter drawn with its capital's glyph) is what getGlyphs lays out.
TEST_F(BitmapFontDataTest, GlyphsComeThroughAnOverriddenGetGlyph) {
    class Capitals : public BitmapFontData {
    public:
        // Only a to z are shifted to their capitals; other characters reach the base lookup
        // unchanged.
        Ref<Glyph> getGlyph(char16_t ch) const override {
            return BitmapFontData::getGlyph(ch >= u'a' && ch <= u'z' ? static_cast<char16_t>(ch - u'a' + u'A') : ch);
        }
    };
    Capitals data;
    Ref<Glyph> a = make<Glyph>();
    a->id = u'A';
    a->width = 5;
    a->xadvance = 6;
    // Only the capital is stored, so a lookup that went past the override would find nothing for
    // "a" and the run would have one glyph.
    data.setGlyph(u'A', a);

    Array<const Glyph *> glyphs;
    FloatArray advances;
    data.getGlyphs(glyphs, advances, u"aA", 0, 2, nullptr);
    // An ASSERT, because the lines below read two items directly.
    ASSERT_EQ(glyphs.size, 2);
    EXPECT_EQ(glyphs.items[0], a.get());
    EXPECT_EQ(glyphs.items[1], a.get());
}

TEST_F(BitmapFontDataTest, WrapIndexFindsTheLastBreakBeforeTheOverflow) {
    BitmapFontData data;
    data.breakChars = {u'-'};
    // The arrays hold plain pointers, so these references keep the glyphs alive until the test
    // ends.
    std::vector<Ref<Glyph>> owned;
    auto glyphsOf = [&](std::u16string_view text) {
        Ref<Array<const Glyph *>> glyphs = make<Array<const Glyph *>>();
        for (char16_t ch : text) {
            Ref<Glyph> g = make<Glyph>();
            g->id = ch;
            glyphs->add(g.get());
            owned.push_back(g);
        }
        return glyphs;
    };
    struct Case {
        std::u16string text;
        int32_t index, expected;
    };
    // The index is that of the glyph that no longer fits. In "ab cd" index 4 gives 3, the first
    // glyph after the blank, while index 3 has the blank right before it and gives 2, the blank
    // itself. A hyphen breaks after itself, as in "ab-cd", but not when it directly precedes the
    // index: "a-" gives 0. Zero means that no break was found.
    const Case cases[] = {{u"ab cd", 4, 3}, {u"abcd", 3, 0}, {u"ab-cd", 4, 3}, {u"ab cd", 3, 2}, {u"a-", 2, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(data.getWrapIndex(*glyphsOf(c.text), c.index), c.expected);
    }
}

TEST_F(BitmapFontDataTest, ScalingChangesMetricsInPlaceAndRefusesZero) {
    BitmapFontData data(write("f.fnt", FONT), false);
    // Copies are taken first because setScale overwrites these fields.
    float lineHeight = data.lineHeight, capHeight = data.capHeight, ascent = data.ascent;
    float descent = data.descent, down = data.down, padTop = data.padTop, padLeft = data.padLeft;
    // A scale of 1 on unscaled data must change nothing; otherwise the doubled values below would
    // not match the copies.
    data.setScale(1);
    data.setScale(2);
    EXPECT_EQ(data.lineHeight, 2 * lineHeight);
    EXPECT_EQ(data.capHeight, 2 * capHeight);
    EXPECT_EQ(data.ascent, 2 * ascent);
    EXPECT_EQ(data.descent, 2 * descent);
    EXPECT_EQ(data.down, 2 * down);
    EXPECT_EQ(data.padTop, 2 * padTop);
    EXPECT_EQ(data.padLeft, 2 * padLeft);
    // Glyph sizes stay in file units; only the metrics of the font are scaled.
    EXPECT_EQ(data.getGlyph(u'A')->width, 5);

    EXPECT_EQ(errorMessageOf([&] { data.setScale(0, 1); }), "scaleX cannot be 0.");
    EXPECT_EQ(errorMessageOf([&] { data.setScale(1, 0); }), "scaleY cannot be 0.");
    // Both factors are checked before anything is written: setScale(1, 0) fails on y and has not
    // set x to 1.
    EXPECT_EQ(data.scaleX, 2);
}

TEST_F(BitmapFontDataTest, OversizedFilesAreRefusedBeforeTheyAreRead) {
    // The shared helper does the checking; this test supplies the folder, a file name, the way the
    // text is read and the loader to try.
    test::expectOversizedTextRefused(
        files_.absoluteRoot(), "big.fnt", test::TextReading::LINES,
        [](const Ref<FileHandle> &file) { make<BitmapFont::BitmapFontData>(file, false); });
}

} // namespace
} // namespace vuz
