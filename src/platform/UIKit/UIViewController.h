#pragma once
// Manages one view and answers the system's questions about the screen (orientations, status bar, home
// indicator, edges that defer system gestures). Presses it does not handle go on to the next responder; the
// stand-in has none and only counts them.

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/UIKit/UIEvent.h"
#include "platform/UIKit/UIView.h"

namespace platform {

class UIViewController {
public:
    UIViewController() = default;
    virtual ~UIViewController() = default;
    UIViewController(const UIViewController &) = delete;
    UIViewController &operator=(const UIViewController &) = delete;

    const std::shared_ptr<UIView> &view() const { return view_; }
    virtual void setView(std::shared_ptr<UIView> view) { view_ = std::move(view); }

    // Appearance and layout, called by the window.
    virtual void viewWillAppear(bool) {}
    virtual void viewDidAppear(bool) {}
    // Called on a presented controller once it is dismissed.
    virtual void viewDidDisappear(bool) {}
    virtual void viewDidLayoutSubviews() {}

    // The system's questions.
    virtual bool prefersStatusBarHidden() { return false; }
    virtual bool shouldAutorotate() { return true; }
    // Bits 1 << UIInterfaceOrientation; by default every orientation but upside down on a phone.
    virtual uint64_t supportedInterfaceOrientations();
    virtual uint32_t preferredScreenEdgesDeferringSystemGestures() { return UIRectEdgeNone; }
    virtual bool prefersHomeIndicatorAutoHidden() { return false; }

    // Shows another controller modally over this one (it appears at once) and hides it again; the completion,
    // when given, runs once the change is done. While one is presented, another is not shown.
    void presentViewController(std::shared_ptr<UIViewController> controller, bool animated,
                               std::function<void()> completion);
    void dismissViewController(bool animated, std::function<void()> completion);
    // The controller shown over this one, or null.
    const std::shared_ptr<UIViewController> &presentedViewController() const { return presented_; }
    // The controller that presented this one, or null.
    UIViewController *presentingViewController() const { return presenting_; }

    // Hardware key presses; the set may be absent.
    virtual void pressesBegan(const UIPressSet *presses, const UIPressesEvent *event);
    virtual void pressesEnded(const UIPressSet *presses, const UIPressesEvent *event);
    // How many press callbacks reached the next responder.
    int pressesPassedOn() const { return pressesPassedOn_; }

private:
    std::shared_ptr<UIView> view_;
    std::shared_ptr<UIViewController> presented_;
    UIViewController *presenting_ = nullptr;
    int pressesPassedOn_ = 0;
};

} // namespace platform
