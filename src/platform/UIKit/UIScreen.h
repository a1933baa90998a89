#pragma once
// The device's one screen: its bounds in points (portrait, origin 0) and its pixels per point.

#include "platform/UIKit/UIGeometry.h"

namespace platform {

enum class UIForceTouchCapability { Unknown, Unavailable, Available };

class UIScreen {
public:
    static UIScreen &mainScreen();
    CGRect bounds() const;
    double nativeScale() const;
    // Of the screen's trait collection: whether touches report their force (a mouse does not).
    UIForceTouchCapability forceTouchCapability() const;
};

} // namespace platform
