/*
 * Passes each delivered sample straight to the delegate, if one is set.
 */
#include "platform/UIKit/UIAccelerometer.h"

namespace platform {

UIAccelerometer &UIAccelerometer::sharedAccelerometer() {
    static UIAccelerometer accelerometer;
    return accelerometer;
}

void UIAccelerometer::deliver(const UIAcceleration &acceleration) {
    // The local copy keeps the delegate alive even if it replaces itself during the call.
    if (std::shared_ptr<UIAccelerometerDelegate> delegate = delegate_) delegate->didAccelerate(*this, acceleration);
}

} // namespace platform
