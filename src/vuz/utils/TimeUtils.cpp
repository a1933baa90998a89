#include "vuz/utils/TimeUtils.h"

#include <atomic>
#include <chrono>

#include "vuz/utils/Numbers.h"

namespace vuz {

namespace {

// The installed clock, and a flag that spares the usual case (the system clocks) the shared load.
struct ClockSlot {
    std::atomic<bool> replaced{false};
    std::atomic<Ref<TimeUtils::Clock>> clock;
};

ClockSlot &slot() {
    // Never destroyed: threads may read the time while the process ends.
    static ClockSlot *instance = new ClockSlot;
    return *instance;
}

} // namespace

int64_t TimeUtils::nanoTime() {
    if (slot().replaced.load(std::memory_order_acquire)) {
        if (Ref<Clock> clock = slot().clock.load()) return clock->nanoTime();
    }
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

int64_t TimeUtils::millis() {
    if (slot().replaced.load(std::memory_order_acquire)) {
        if (Ref<Clock> clock = slot().clock.load()) return clock->millis();
    }
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

void TimeUtils::setClock(Ref<Clock> clock) {
    bool replaced = clock != nullptr;
    slot().clock.store(std::move(clock));
    slot().replaced.store(replaced, std::memory_order_release);
}

int64_t TimeUtils::millisToNanos(int64_t millis) {
    return wrapMul(millis, nanosPerMilli);
}
int64_t TimeUtils::timeSinceNanos(int64_t previousTime) {
    return wrapSub(nanoTime(), previousTime);
}
int64_t TimeUtils::timeSinceMillis(int64_t previousTime) {
    return wrapSub(millis(), previousTime);
}

} // namespace vuz
