/*
 * Describes the screen by reading the current SimulatedDevice on each call, so the shared object
 * holds no state.
 */
#include "platform/UIKit/UIScreen.h"

#include "platform/UIKit/SimulatedDevice.h"

namespace platform {

UIScreen &UIScreen::mainScreen() {
    static UIScreen screen;
    return screen;
}

CGRect UIScreen::bounds() const {
    const SimulatedDevice &device = SimulatedDevice::current();
    return CGRectMake(0, 0, device.width, device.height);
}

double UIScreen::nativeScale() const {
    return SimulatedDevice::current().scale;
}

// The device's flag is a plain yes or no, so Unknown is never returned.
UIForceTouchCapability UIScreen::forceTouchCapability() const {
    return SimulatedDevice::current().forceTouch ? UIForceTouchCapability::Available
                                                 : UIForceTouchCapability::Unavailable;
}

} // namespace platform
