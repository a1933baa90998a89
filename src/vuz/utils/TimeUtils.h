#pragma once
// The engine's clocks: a monotonic clock in nanoseconds, the wall clock in milliseconds, and conversions.
// Both read through one replaceable source, so tests can install a clock they step by hand.

#include <cstdint>

#include "vuz/utils/Object.h"

namespace vuz {

class TimeUtils {
public:
    TimeUtils() = delete;

    // Where nanoTime and millis come from; may be read from any thread.
    class Clock {
    public:
        virtual ~Clock() = default;
        virtual int64_t nanoTime() = 0;
        virtual int64_t millis() = 0;
    };

    static constexpr int64_t nanosPerMilli = 1000000;

    // The monotonic clock; only differences between readings mean anything.
    static int64_t nanoTime();
    // Milliseconds since the epoch.
    static int64_t millis();
    static int64_t nanosToMillis(int64_t nanos) { return nanos / nanosPerMilli; }
    static int64_t millisToNanos(int64_t millis);
    static int64_t timeSinceNanos(int64_t previousTime);
    static int64_t timeSinceMillis(int64_t previousTime);

    // Installs the source of both clocks; nullptr goes back to the system's clocks.
    static void setClock(Ref<Clock> clock);
};

} // namespace vuz
