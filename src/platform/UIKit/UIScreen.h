#pragma once
// The device's one screen: its bounds in points (portrait, origin 0) and its pixels per point.

#include "platform/UIKit/UIGeometry.h"

namespace platform {

class UIScreen {
public:
    static UIScreen &mainScreen();
    CGRect bounds() const;
    double nativeScale() const;
};

} // namespace platform
