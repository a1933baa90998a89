#include "vuz/utils/TimeUtils.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace vuz {
namespace {

TEST(TimeUtilsTest, ConversionsTruncateAndWrap) {
    EXPECT_EQ(TimeUtils::nanosToMillis(1999999), 1);
    EXPECT_EQ(TimeUtils::nanosToMillis(-1999999), -1);
    EXPECT_EQ(TimeUtils::millisToNanos(3), 3000000);
    EXPECT_EQ(TimeUtils::millisToNanos(INT64_MAX), static_cast<int64_t>(static_cast<uint64_t>(INT64_MAX) * 1000000u))
        << "wraps like 64-bit arithmetic";
}

TEST(TimeUtilsTest, ClocksAdvance) {
    int64_t nanos = TimeUtils::nanoTime(), millis = TimeUtils::millis();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_GE(TimeUtils::timeSinceNanos(nanos), 15 * TimeUtils::nanosPerMilli);
    EXPECT_GE(TimeUtils::timeSinceMillis(millis), 15);
    EXPECT_GT(millis, 1600000000000) << "milliseconds since the epoch";
}

} // namespace
} // namespace vuz
