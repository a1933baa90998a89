#include "vuz/utils/TimeUtils.h"

#include <chrono>

#include "vuz/utils/Numbers.h"

namespace vuz {

int64_t TimeUtils::nanoTime() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

int64_t TimeUtils::millis() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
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
