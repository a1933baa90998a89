/*
 * Checks Color's clamping, packing, parsing and arithmetic, then the Colors name table. Colours
 * are flattened by components so that four floats are compared exactly, while packed floats are
 * compared by their bits. The name table is shared state, so its test resets it before and after
 * use; the other tests work on colours of their own or on copies of the constants.
 */
#include "vuz/graphics/Color.h"

#include <gtest/gtest.h>

#include <type_traits>

#include "support/ErrorMessage.h"
#include "support/FloatBits.h"
#include "vuz/graphics/Colors.h"
#include "vuz/utils/Exceptions.h"

namespace vuz {
namespace {

using test::bitsOf;
using test::errorMessageOf;

static_assert(std::is_trivially_copyable_v<Color>);

std::vector<float> components(const Color &c) {
    return {c.r, c.g, c.b, c.a};
}

TEST(ColorTest, ConstructionClampsButSetOfAColourCopies) {
    EXPECT_EQ(components(Color(2, -1, 0.5f, 1)), (std::vector<float>{1, 0, 0.5f, 1}));
    Color wide;
    // A direct write to a field skips the clamp, which is how a 2 gets into the source colour.
    wide.r = 2;
    EXPECT_EQ(Color().set(wide).r, 2);
}

TEST(ColorTest, PackedForms) {
    EXPECT_EQ(Color::WHITE.toIntBits(), -1);
    // Alpha fills the top byte and drops from 0xFF to 0xFE; with all bits set the pattern would be
    // a NaN when read as a float.
    EXPECT_EQ(bitsOf(Color::WHITE.toFloatBits()), 0xFEFFFFFFu);
    EXPECT_EQ(bitsOf(Color::WHITE_FLOAT_BITS), 0xFEFFFFFFu);
    EXPECT_EQ(Color::CLEAR.toFloatBits(), 0.0f);
    EXPECT_EQ(Color::rgb565(Color::WHITE), 0xFFFF);
    EXPECT_EQ(Color::rgba4444(Color::RED), 0xF00F);
    EXPECT_EQ(Color::argb8888(1, 1, 0, 0), static_cast<int32_t>(0xFFFF0000));
    EXPECT_EQ(Color::luminanceAlpha(1, 0.5f), 0xFF7F);
    Color half(0.5f, 0, 0, 1);
    EXPECT_EQ(half.toString(), "7f0000ff");
    // 0.501 * 255 is 127.755 and is cut to 127, just like 0.5 * 255, so equals holds although the
    // floats differ.
    EXPECT_TRUE(Color(0.5f, 0, 0, 1).equals(Color(0.501f, 0, 0, 1)));
    Color unpacked;
    Color::abgr8888ToColor(unpacked, Color::RED.toFloatBits());
    EXPECT_EQ(components(unpacked), components(Color::RED));
    Color keepsAlpha(0, 0, 0, 0.25f);
    Color::rgb888ToColor(keepsAlpha, 0x00ff00);
    EXPECT_EQ(components(keepsAlpha), (std::vector<float>{0, 1, 0, 0.25f}));
}

TEST(ColorTest, TextForms) {
    EXPECT_EQ(Color::RED.toString(), "ff0000ff");
    EXPECT_EQ(Color::CLEAR.toString(), "00000000");
    EXPECT_EQ(Color::GREEN.toString(), "00ff00ff");
    struct Case {
        const char *text;
        // Expected alpha: seven digits hold no full alpha pair, so the lone last f is ignored and
        // alpha is 1, as with six digits.
        float a;
    } cases[] = {{"#ff8000", 1}, {"ff800080", 128 / 255.0f}, {"ff8000f", 1}};
    for (auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(components(Color::valueOf(c.text)), (std::vector<float>{1, 128 / 255.0f, 0, c.a}));
    }
    // Digits are read in pairs: ff and 80 are there, but the blue pair needs characters 4 to 6 of
    // a text of length 4.
    EXPECT_EQ(errorMessageOf([] { Color::valueOf("ff80"); }), "begin 4, end 6, length 4");
    EXPECT_EQ(errorMessageOf([] { Color::valueOf("ffx000"); }), "For input string: \"x0\"");
}

TEST(ColorTest, HueSaturationValue) {
    struct Case {
        Color color;
        std::vector<float> hsv;
    } cases[] = {{Color::RED, {0, 1, 1}},
                 {Color(0, 1, 0, 1), {120, 1, 1}},
                 {Color(0.5f, 0.5f, 0.5f, 1), {0, 0, 0.5f}},
                 {Color::BLACK, {0, 0, 0}}};
    for (auto &c : cases) {
        SCOPED_TRACE(c.color.toString());
        float hsv[3];
        c.color.toHsv(hsv);
        EXPECT_EQ(std::vector<float>(hsv, hsv + 3), c.hsv);
    }
    EXPECT_EQ(components(Color().fromHsv(120, 1, 1)), (std::vector<float>{0, 1, 0, 0}));
    // Hue wraps round the circle: -60 is 300, magenta, and 360 is 0, red.
    EXPECT_EQ(components(Color().fromHsv(-60, 1, 1)), (std::vector<float>{1, 0, 1, 0}));
    EXPECT_EQ(components(Color().fromHsv(360, 1, 1)), (std::vector<float>{1, 0, 0, 0}));
    float two[2];
    EXPECT_THROW(Color::RED.toHsv(two), IndexException);
}

TEST(ColorTest, ArithmeticClampsAndChains) {
    EXPECT_EQ(components(Color::BLACK.cpy().lerp(Color::WHITE, 0.5f)), (std::vector<float>{0.5f, 0.5f, 0.5f, 1}));
    // add stops at 1 before mul halves it; an unclamped 1.5 would end as 0.75.
    EXPECT_EQ(components(Color(0.5f, 0.5f, 0.5f, 0.5f).add(Color::WHITE).mul(0.5f)),
              (std::vector<float>{0.5f, 0.5f, 0.5f, 0.5f}));
    EXPECT_EQ(components(Color(1, 1, 1, 0.5f).premultiplyAlpha()), (std::vector<float>{0.5f, 0.5f, 0.5f, 0.5f}));
}

TEST(ColorTest, NamedColoursAreTheConstantsThemselves) {
    Colors::reset();
    EXPECT_EQ(Colors::get("RED"), &Color::RED);
    EXPECT_EQ(Colors::get("red"), nullptr);
    EXPECT_EQ(Colors::getColors().size, 34);
    Color mine(0.25f, 0.5f, 0.75f, 1);
    EXPECT_EQ(Colors::put("RED", &mine), &Color::RED);
    EXPECT_EQ(Colors::get("RED"), &mine);
    // The table holds the very pointer it was given, so mine has to leave it before the local goes
    // out of scope.
    Colors::reset();
    EXPECT_EQ(Colors::get("RED"), &Color::RED);
}

} // namespace
} // namespace vuz
