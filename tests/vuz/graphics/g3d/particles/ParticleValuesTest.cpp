/*
 * Checks the values that drive particle properties: curves over time, random ranges and colour
 * gradients. Timelines run in parallel with their scales or colours, and a lookup interpolates
 * between neighbouring entries. Tests of random ranges reseed the shared generator to replay the
 * same draws. The last two tests cover copying between values and the JSON form.
 */
#include "vuz/graphics/g3d/particles/values/ScaledNumericValue.h"

#include <cmath>
#include <gtest/gtest.h>

#include "ParticleFixtures.h"
#include "support/ErrorMessage.h"
#include "vuz/graphics/g3d/particles/values/GradientColorValue.h"
#include "vuz/graphics/g3d/particles/values/NumericValue.h"
#include "vuz/math/RandomXS128.h"

namespace vuz::particles {
namespace {

TEST(ParticleValuesTest, TheCurveInterpolatesHoldsAndExtrapolates) {
    ScaledNumericValue fresh;
    for (float percent : {-1.0f, 0.0f, 0.7f, 5.0f})
        EXPECT_EQ(fresh.getScale(percent), 1);
    ScaledNumericValue value;
    value.setTimeline({0, 0.5f, 1});
    value.setScaling({0, 1, 0});
    // At 0.25 the value is halfway up the first segment, 0.5. Past the end the last scale holds,
    // while before the start the first segment is extended: -0.5 / 0.5 = -1. NaN comes out as 0
    // and does not spread.
    const struct { float percent, scale; } cases[] = {{0.25f, 0.5f}, {0.5f, 1}, {1, 0}, {2, 0}, {-0.5f, -1}, {NAN, 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.percent);
        EXPECT_FLOAT_EQ(value.getScale(c.percent), c.scale);
    }
    // One scale for three times leaves the lookup without a matching entry, which must throw
    // instead of reading past the array.
    value.setScaling({1});
    EXPECT_THROW(value.getScale(0.5f), IndexException);
}

TEST(ParticleValuesTest, ALowValueDrawsOnceEvenForAnEmptyRange) {
    RangedNumericValue value;
    value.setLow(3);
    test::seed(5);
    EXPECT_EQ(value.newLowValue(), 3);
    // This is the second number after the seed, because the fixed range used up the first. The
    // replay below skips one number by hand and must arrive at the same one.
    const float next = MathUtils::random();
    test::seed(5);
    MathUtils::random();
    EXPECT_EQ(MathUtils::random(), next);
    value.setLow(2, 4);
    test::seed(5);
    const float r = MathUtils::random();
    test::seed(5);
    // The draw is scaled to the range as min + (max - min) * r, here 2 + (4 - 2) * r.
    EXPECT_FLOAT_EQ(value.newLowValue(), 2 + 2 * r);
}

TEST(ParticleValuesTest, TheGradientInterpolatesColours) {
    GradientColorValue white;
    const auto &c = white.getColor(0.4f);
    EXPECT_EQ(c[0] + c[1] + c[2], 3);
    GradientColorValue gradient;
    gradient.setTimeline({0, 1});
    gradient.setColors({1, 0, 0, 0, 0, 1});
    float out[5] = {};
    // The last argument is the index of the first float written, so red, green and blue land in
    // elements 2 to 4. A quarter of the way from red to blue gives 0.75, 0 and 0.25.
    gradient.getColor(0.25f, out, 2);
    EXPECT_FLOAT_EQ(out[2], 0.75f);
    EXPECT_FLOAT_EQ(out[3], 0);
    EXPECT_FLOAT_EQ(out[4], 0.25f);
    // Two times need six floats, three for each colour.
    gradient.setColors({1, 0});
    EXPECT_THROW(gradient.getColor(0.5f), IndexException);
}

TEST(ParticleValuesTest, LoadCopiesEverythingIntoIndependentArrays) {
    ScaledNumericValue source;
    source.setActive(true);
    source.setLow(1, 2);
    source.setHigh(3, 4);
    source.setRelative(true);
    source.setScaling({0.5f, 1});
    source.setTimeline({0, 1});
    ScaledNumericValue copy;
    copy.load(source);
    // Changing the source after the load would show in the copy if the two shared an array.
    source.getScaling()[0] = 9;
    EXPECT_TRUE(copy.isActive());
    EXPECT_EQ(copy.getLowMax(), 2);
    EXPECT_EQ(copy.getHighMin(), 3);
    EXPECT_TRUE(copy.isRelative());
    EXPECT_EQ(copy.getScaling(), (std::vector<float>{0.5f, 1}));
    NumericValue number, other;
    other.setValue(7);
    number.load(other);
    EXPECT_EQ(number.getValue(), 7);
}

TEST(ParticleValuesTest, JsonKeysAreRequiredAndRoundTrip) {
    Json json;
    auto value = make<ScaledNumericValue>();
    value->setLow(1, 2);
    // One argument sets both ends of the range, hence highMin and highMax of 3 in the text.
    value->setHigh(3);
    value->setTimeline({0, 1});
    value->setScaling({1, 0});
    const std::string text = json.toJson(box(value), Class::of<ScaledNumericValue>());
    EXPECT_EQ(text, "{active:false,lowMin:1,lowMax:2,highMin:3,highMax:3,relative:false,scaling:[1,0],timeline:[0,1]}");
    auto back = unbox<Ref<ScaledNumericValue>>(json.fromJson(Class::of<ScaledNumericValue>(), text));
    EXPECT_EQ(json.toJson(box(back), Class::of<ScaledNumericValue>()), text);
    // The error names the absent key; a missing lowMin is not filled in with a default.
    EXPECT_EQ(vuz::test::errorMessageOf(
                  [&] { json.fromJson(Class::of<RangedNumericValue>(), std::string_view("{active:true,lowMax:2}")); }),
              "Missing key: lowMin");
    auto gradient = make<GradientColorValue>();
    EXPECT_EQ(json.toJson(box(gradient), Class::of<GradientColorValue>()),
              "{active:false,colors:[1,1,1],timeline:[0]}");
}

} // namespace
} // namespace vuz::particles
