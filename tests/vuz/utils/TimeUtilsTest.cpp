/*
 * Checks the time unit conversions and the two clock readings, first on the real clocks and then
 * on a manual one. Real time is tested with lower bounds only, while the manual clock moves just
 * by the steps it is given and so allows exact comparisons. Passing null to setClock brings the
 * real clocks back.
 */
#include "vuz/utils/TimeUtils.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "support/ManualClock.h"

namespace vuz {
namespace {

TEST(TimeUtilsTest, ConversionsTruncateAndWrap) {
    EXPECT_EQ(TimeUtils::nanosToMillis(1999999), 1);
    // Truncation goes towards zero; rounding down would give -2.
    EXPECT_EQ(TimeUtils::nanosToMillis(-1999999), -1);
    EXPECT_EQ(TimeUtils::millisToNanos(3), 3000000);
    // The expected product is formed in unsigned arithmetic because signed overflow is undefined.
    // It wraps to -1000000.
    EXPECT_EQ(TimeUtils::millisToNanos(INT64_MAX), static_cast<int64_t>(static_cast<uint64_t>(INT64_MAX) * 1000000u))
        << "wraps like 64-bit arithmetic";
}

TEST(TimeUtilsTest, ClocksAdvance) {
    int64_t nanos = TimeUtils::nanoTime(), millis = TimeUtils::millis();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // The sleep lasts at least 20 ms; the bound of 15 leaves room for coarse clock readings.
    EXPECT_GE(TimeUtils::timeSinceNanos(nanos), 15 * TimeUtils::nanosPerMilli);
    EXPECT_GE(TimeUtils::timeSinceMillis(millis), 15);
    EXPECT_GT(millis, 1600000000000) << "milliseconds since the epoch";
}

TEST(TimeUtilsTest, AnInstalledClockDrivesBothReadingsUntilRemoved) {
    using namespace std::chrono_literals;
    auto clock = test::ManualClock::install();
    int64_t nanos = TimeUtils::nanoTime(), millis = TimeUtils::millis();
    EXPECT_EQ(nanos, test::ManualClock::START_NANOS);
    EXPECT_EQ(millis, test::ManualClock::START_MILLIS);
    clock->advance(1500ms);
    EXPECT_EQ(TimeUtils::timeSinceNanos(nanos), 1500000000);
    EXPECT_EQ(TimeUtils::timeSinceMillis(millis), 1500);
    TimeUtils::setClock(nullptr);
    // The manual clock would read only 1500 ms past the saved value, so the large margin shows
    // that another clock answers.
    EXPECT_GT(TimeUtils::millis(), millis + 1000000) << "the wall clock again";
}

} // namespace
} // namespace vuz
