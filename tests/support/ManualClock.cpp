/*
 * Adds each step to an atomic count before waking the timer, so the woken thread reads the new
 * time.
 */
#include "support/ManualClock.h"

#include "vuz/utils/Timer.h"

namespace vuz::test {

Ref<ManualClock> ManualClock::install() {
    auto clock = std::make_shared<ManualClock>();
    TimeUtils::setClock(clock);
    return clock;
}

void ManualClock::advance(std::chrono::nanoseconds step) {
    nanos_ += step.count();
    Timer::wake();
}

} // namespace vuz::test
