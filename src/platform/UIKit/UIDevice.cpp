/*
 * Answers questions about the device from the current SimulatedDevice, looked up anew on each
 * call; the one shared object keeps no state, and the model name follows from the idiom.
 */
#include "platform/UIKit/UIDevice.h"

#include "platform/UIKit/SimulatedDevice.h"

namespace platform {

UIDevice &UIDevice::currentDevice() {
    static UIDevice device;
    return device;
}

std::string UIDevice::systemVersion() const {
    return SimulatedDevice::current().systemVersion;
}

UIUserInterfaceIdiom UIDevice::userInterfaceIdiom() const {
    return SimulatedDevice::current().idiom();
}

std::string UIDevice::model() const {
    return userInterfaceIdiom() == UIUserInterfaceIdiom::Pad ? "iPad" : "iPhone";
}

} // namespace platform
