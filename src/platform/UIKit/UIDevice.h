#pragma once
// The device's system version, interface idiom and model name.

#include <string>

#include "platform/UIKit/UIGeometry.h"

namespace platform {

class UIDevice {
public:
    static UIDevice &currentDevice();
    // As "16.4".
    std::string systemVersion() const;
    UIUserInterfaceIdiom userInterfaceIdiom() const;
    // "iPad" or "iPhone".
    std::string model() const;
};

} // namespace platform
