#pragma once
// A clock that stands still until the test steps it; installed behind TimeUtils while it lives. It starts
// far from zero, since the engine takes a time of 0 to mean "none".

#include <atomic>
#include <chrono>
#include <cstdint>

#include "vuz/utils/TimeUtils.h"

namespace vuz::test {

class ManualClock : public TimeUtils::Clock {
public:
    static constexpr int64_t START_NANOS = 1000000000000;
    static constexpr int64_t START_MILLIS = 1700000000000;

    // Makes a clock and installs it behind TimeUtils.
    static Ref<ManualClock> install();

    int64_t nanoTime() override { return nanos_.load(); }
    int64_t millis() override { return START_MILLIS + (nanos_.load() - START_NANOS) / TimeUtils::nanosPerMilli; }

    // Moves both clocks on and wakes the timer thread, so tasks due by then are handed over at once.
    void advance(std::chrono::nanoseconds step);

private:
    std::atomic<int64_t> nanos_{START_NANOS};
};

} // namespace vuz::test
