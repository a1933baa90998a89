#include "platform/UIKit/UIViewController.h"

#include "platform/UIKit/UIDevice.h"

namespace platform {

uint64_t UIViewController::supportedInterfaceOrientations() {
    uint64_t all = (1u << UIInterfaceOrientationPortrait) | (1u << UIInterfaceOrientationLandscapeLeft) |
                   (1u << UIInterfaceOrientationLandscapeRight);
    if (UIDevice::currentDevice().userInterfaceIdiom() == UIUserInterfaceIdiom::Pad)
        all |= 1u << UIInterfaceOrientationPortraitUpsideDown;
    return all;
}

void UIViewController::pressesBegan(const UIPressSet *, const UIPressesEvent *) {
    pressesPassedOn_++;
}

void UIViewController::pressesEnded(const UIPressSet *, const UIPressesEvent *) {
    pressesPassedOn_++;
}

} // namespace platform
