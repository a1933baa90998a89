/*
 * Checks a weighted choice among values: entries are added with an interval, a generate call turns
 * the intervals into running sums, and value finds the first entry whose sum is not below the
 * number given. The raw sums run up to the total weight, while the normalized and uniform ones run
 * up to about 1. Lookups follow a generate call, which has to be repeated after entries are added.
 * The last test draws from the shared random generator, which is reset after each test.
 */
#include "vuz/math/CumulativeDistribution.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "vuz/math/MathUtils.h"
#include "vuz/math/RandomXS128.h"
#include "vuz/utils/Exceptions.h"

using namespace vuz;

namespace {
class CumulativeDistributionTest : public ::testing::Test {
protected:
    // The weights 1, 1 and 2 give the sums 1, 2 and 4, or 0.25, 0.5 and 1 when normalized.
    void SetUp() override {
        distribution.add("a", 1);
        distribution.add("b", 1);
        distribution.add("c", 2);
    }
    // The generator is static, so a seed set in one test would otherwise carry over to the next.
    void TearDown() override { MathUtils::resetRandom(); }

    CumulativeDistribution<std::string> distribution;
};

TEST_F(CumulativeDistributionTest, RawRunningSumsSelectByProbability) {
    distribution.generate();
    EXPECT_EQ(distribution.size(), 3);
    EXPECT_EQ(distribution.value(0.2f), "a");
    EXPECT_EQ(distribution.value(1.5f), "b");
    EXPECT_EQ(distribution.value(3.9f), "c");
    EXPECT_EQ(distribution.value(2.0f), "b"); // an exact hit stops at that entry
    try {
        // Nothing reaches 4.5, as the last sum is 4, so the search ends at index 3, one past the
        // last entry.
        distribution.value(4.5f);
        FAIL() << "expected an error";
    } catch (const IndexException &e) {
        EXPECT_STREQ(e.what(), "index can't be >= size: 3 >= 3");
    }
}

TEST_F(CumulativeDistributionTest, NormalizedAndUniformSums) {
    distribution.generateNormalized();
    EXPECT_EQ(distribution.value(0.2f), "a");
    EXPECT_EQ(distribution.value(0.3f), "b");
    EXPECT_EQ(distribution.value(0.99f), "c");
    // The running sums are exactly 0.25, 0.5 and 1: an exact hit stops at its entry, just above goes on.
    EXPECT_EQ(distribution.value(0.25f), "a");
    EXPECT_EQ(distribution.value(std::nextafter(0.25f, 1.0f)), "b");
    EXPECT_EQ(distribution.value(0.5f), "b");
    EXPECT_EQ(distribution.value(std::nextafter(0.5f, 1.0f)), "c");
    distribution.add("d", 0);
    // Ignores the weights, even the 0 of the new entry, and overwrites the intervals: four entries
    // get 1 / 4 each.
    distribution.generateUniform();
    for (int i = 0; i < 4; i++) {
        SCOPED_TRACE(i);
        EXPECT_EQ(distribution.getInterval(i), 0.25f);
    }
    EXPECT_EQ(distribution.value(0.74f), "c");
    EXPECT_EQ(distribution.value(0.76f), "d");
    EXPECT_EQ(distribution.value(0.75f), "c"); // running sums 0.25, 0.5, 0.75, 1
    EXPECT_EQ(distribution.value(std::nextafter(0.5f, 1.0f)), "c");
    EXPECT_EQ(distribution.value(1.0f), "d");
}

TEST_F(CumulativeDistributionTest, LastSumJustBelowOneStillSelectsTheLastValue) {
    // Ten weights of 0.1 normalise to running sums that end below 1 through rounding.
    CumulativeDistribution<int64_t> tenths;
    for (int64_t i = 0; i < 10; i++)
        tenths.add(i, 0.1f);
    tenths.generateNormalized();
    CumulativeDistribution<int64_t> empty;
    // The last running sum, computed as generateNormalized does.
    float run = 0, total = 0;
    for (int i = 0; i < 10; i++)
        total += 0.1f;
    for (int i = 0; i < 10; i++)
        run = 0.1f / total + run;
    // Guards the premise: if the sum reached 1 on some platform, the lookups below would pass
    // without testing the rounding case.
    ASSERT_LT(run, 1.0f);
    // The largest float below 1. It and 1 itself select the last value even when they lie above
    // its sum, but 1.5 is outside the range and still fails.
    EXPECT_EQ(tenths.value(0.99999994f), 9);
    EXPECT_EQ(tenths.value(1.0f), 9);
    EXPECT_THROW(tenths.value(1.5f), IndexException);
    EXPECT_THROW(empty.value(0.5f), IndexException); // empty
}

TEST_F(CumulativeDistributionTest, SetIntervalByValueAndIndex) {
    CumulativeDistribution<Ref<Object>> refs;
    const Ref<Object> twice = make<Object>(), other = make<Object>();
    refs.add(twice, 1);
    refs.add(twice, 1);
    // Setting by value changes only the first match, so the second entry of the same object keeps
    // its 1. A value that was never added, as below, changes nothing.
    refs.setInterval(twice, 5);
    EXPECT_EQ(refs.getInterval(0), 5);
    EXPECT_EQ(refs.getInterval(1), 1);
    refs.setInterval(other, 7);
    EXPECT_EQ(refs.getInterval(0), 5);
    EXPECT_EQ(refs.getInterval(1), 1);
    distribution.setInterval(2, 9);
    EXPECT_EQ(distribution.getInterval(2), 9);
    EXPECT_EQ(distribution.getValue(1), "b");
    EXPECT_THROW(distribution.getInterval(3), IndexException);
    distribution.add("e");
    // An entry added without an interval gets 0 until one is set or generated.
    EXPECT_EQ(distribution.getInterval(3), 0);
    distribution.clear();
    EXPECT_EQ(distribution.size(), 0);
}

TEST_F(CumulativeDistributionTest, RandomValueDrawsOnce) {
    distribution.generateNormalized();
    MathUtils::random_().setSeed(0);
    // 0.159 lies below the first sum of 0.25, hence "a".
    EXPECT_EQ(distribution.value(), "a"); // the first float of seed 0 is 0.159
    RandomXS128 expected(0);
    // Moves a second generator with the same seed on by one step. Equal states afterwards mean the
    // lookup drew exactly one number.
    expected.nextLong();
    EXPECT_EQ(MathUtils::random_().getState(0), expected.getState(0));
    EXPECT_EQ(MathUtils::random_().getState(1), expected.getState(1));
}

} // namespace
