#include "platform/UIKit/UIView.h"

#include "platform/UIKit/SimulatedDevice.h"

namespace platform {

UIView::UIView(CGRect frame) : frame_(frame), contentScaleFactor_(SimulatedDevice::current().scale) {}

UIEdgeInsets UIView::safeAreaInsets() const {
    const SimulatedDevice &device = SimulatedDevice::current();
    UIEdgeInsets portrait = device.safeArea;
    bool deviceTall = device.height >= device.width;
    bool viewTall = frame_.size.height >= frame_.size.width;
    if (deviceTall == viewTall) return portrait;
    // Turned a quarter counter-clockwise (landscape right): the top edge goes to the left.
    return UIEdgeInsets{portrait.right, portrait.top, portrait.left, portrait.bottom};
}

} // namespace platform
