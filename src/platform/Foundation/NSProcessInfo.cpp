/*
 * Gives the system version as three numbers, parsed afresh on each call from the simulated
 * device's version text; the single shared object holds no state.
 */
#include "platform/Foundation/NSProcessInfo.h"

#include <cstdlib>

#include "platform/UIKit/SimulatedDevice.h"

namespace platform {

NSProcessInfo &NSProcessInfo::processInfo() {
    static NSProcessInfo info;
    return info;
}

NSOperatingSystemVersion NSProcessInfo::operatingSystemVersion() const {
    // "16.4.1": numbers separated by dots; missing parts are 0.
    const char *text = SimulatedDevice::current().systemVersion.c_str();
    long parts[3] = {0, 0, 0};
    for (long &part : parts) {
        char *end = nullptr;
        part = std::strtol(text, &end, 10);
        // Stops at a part without digits or without a dot after it: "17" gives 17, 0, 0.
        if (end == text || *end != '.') break;
        text = end + 1;
    }
    return {parts[0], parts[1], parts[2]};
}

} // namespace platform
