/*
 * Tracks which controller is shown over which through a pair of links, presented_ owning and
 * presenting_ pointing back, and calls the appearance callbacks at once, without animation.
 */
#include "platform/UIKit/UIViewController.h"

#include "platform/UIKit/UIDevice.h"

namespace platform {

uint64_t UIViewController::supportedInterfaceOrientations() {
    // Bits 1, 3 and 4 make 26; a Pad adds bit 2, giving 30.
    uint64_t all = (1u << UIInterfaceOrientationPortrait) | (1u << UIInterfaceOrientationLandscapeLeft) |
                   (1u << UIInterfaceOrientationLandscapeRight);
    if (UIDevice::currentDevice().userInterfaceIdiom() == UIUserInterfaceIdiom::Pad)
        all |= 1u << UIInterfaceOrientationPortraitUpsideDown;
    return all;
}

void UIViewController::presentViewController(std::shared_ptr<UIViewController> controller, bool,
                                             std::function<void()> completion) {
    // One controller at a time: a further request is ignored and its completion does not run.
    if (controller == nullptr || presented_ != nullptr) return;
    presented_ = std::move(controller);
    presented_->presenting_ = this;
    // This extra reference keeps the controller alive if one of its callbacks dismisses it.
    std::shared_ptr<UIViewController> shown = presented_;
    shown->viewWillAppear(false);
    shown->viewDidAppear(false);
    if (completion) completion();
}

void UIViewController::dismissViewController(bool, std::function<void()> completion) {
    // Called on the presented controller, the presenter dismisses it.
    if (presented_ == nullptr && presenting_ != nullptr) {
        presenting_->dismissViewController(false, std::move(completion));
        return;
    }
    if (presented_ != nullptr) {
        // Both links are cut before the callbacks run, so these already find the presenter free to
        // present again.
        presented_->presenting_ = nullptr;
        // Kept alive until the completion has run: it may be the presented controller's own.
        std::shared_ptr<UIViewController> gone = std::move(presented_);
        presented_ = nullptr;
        gone->viewDidDisappear(false);
        if (completion) completion();
        return;
    }
    // With nothing to dismiss, the completion still runs.
    if (completion) completion();
}

void UIViewController::pressesBegan(const UIPressSet *, const UIPressesEvent *) {
    // Counts the presses that reach this base version.
    pressesPassedOn_++;
}

void UIViewController::pressesEnded(const UIPressSet *, const UIPressesEvent *) {
    pressesPassedOn_++;
}

} // namespace platform
