#pragma once
// The engine's clocks: a monotonic clock in nanoseconds, the wall clock in milliseconds, and conversions.

#include <cstdint>

namespace vuz {

class TimeUtils {
public:
    TimeUtils() = delete;

    static constexpr int64_t nanosPerMilli = 1000000;

    // The monotonic clock; only differences between readings mean anything.
    static int64_t nanoTime();
    // Milliseconds since the epoch.
    static int64_t millis();
    static int64_t nanosToMillis(int64_t nanos) { return nanos / nanosPerMilli; }
    static int64_t millisToNanos(int64_t millis);
    static int64_t timeSinceNanos(int64_t previousTime);
    static int64_t timeSinceMillis(int64_t previousTime);
};

} // namespace vuz
