/*
 * Pins the colours the C helpers build from hue, saturation, value and alpha, then checks that two
 * constants are the shared vuz::Color objects. A table pairs each call with its expected channels
 * and one loop compares them.
 */
#include "engine/common/C.h"

#include <gtest/gtest.h>

namespace zerel {
namespace {

struct Rgba {
    float r, g, b, a;
};

TEST(CTest, HsvEdgesAndHues) {
    struct Case {
        const char *name;
        vuz::Color color;
        Rgba expected;
    } cases[] = {
        {"hue 0 is red", C::hColor(0), {1, 0.4f, 0.4f, 1}},
        {"hue 359 is still red", C::hColor(359), {1, 0.4f, 0.41f, 1}},
        {"hue 360 falls back to white", C::hColor(360), {1, 1, 1, 1}},
        {"a hue below a sixth of a turn back is white", C::hsvaToColor(-0.5f, 1, 1, 0.5f), {1, 1, 1, 1}},
        {"cyan at a half turn", C::hsvaToColor(0.5f, 1, 1, 1), {0, 1, 1, 1}},
        {"strong saturation", C::sColor(120), {0.2f, 1, 0.2f, 1}},
        {"alpha carried", C::haColor(240, 0.4f), {0.4f, 0.4f, 1, 0.4f}},
        {"value scales", C::hvColor(60, 0.5f), {0.5f, 0.5f, 0.2f, 1}},
        {"grey", C::vGrey(0.1f), {0.1f, 0.1f, 0.1f, 1}},
        {"grey with alpha", C::vaGrey(1, 0.9f), {1, 1, 1, 0.9f}},
        {"value and alpha", C::vaToColor(0.5f, 0.4f), {0.5f, 0.5f, 0.5f, 0.4f}},
    };
    // The tolerance absorbs float rounding but must stay well below 0.01: one degree short of red
    // leaves blue at 0.4 + 0.6 / 60 = 0.41, which must not pass for the 0.4 of hue 0.
    for (auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(c.color.r, c.expected.r, 1e-5);
        EXPECT_NEAR(c.color.g, c.expected.g, 1e-5);
        EXPECT_NEAR(c.color.b, c.expected.b, 1e-5);
        EXPECT_NEAR(c.color.a, c.expected.a, 1e-5);
    }
}

TEST(CTest, SharedConstantsAreHandedOutItself) {
    EXPECT_EQ(&C::white(), &vuz::Color::WHITE);
    EXPECT_EQ(&C::debug(), &vuz::Color::MAGENTA);
}

} // namespace
} // namespace zerel
