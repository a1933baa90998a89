#pragma once
// The window's root view controller: it drives the GL view's frames, answers the system's questions about
// orientations, status bar, home indicator and deferred screen edges from the start-up options, turns a new
// screen size into a viewport and a resize of the game, and hands hardware key presses to the input.

#include "platform/GLKit/GLKViewController.h"

namespace vuz {

class IOSApplication;
class IOSGraphics;

class IOSUIViewController : public platform::GLKViewController {
public:
    IOSUIViewController(IOSApplication &app, IOSGraphics &graphics) : app_(app), graphics_(graphics) {}

    void pressesBegan(const platform::UIPressSet *presses, const platform::UIPressesEvent *event) override;
    void pressesEnded(const platform::UIPressSet *presses, const platform::UIPressesEvent *event) override;
    bool prefersStatusBarHidden() override;
    bool shouldAutorotate() override { return true; }
    // Bits 1 << orientation: portrait 2, upside down 4 (pads only), landscape right 8, landscape left 16.
    uint64_t supportedInterfaceOrientations() override;
    uint32_t preferredScreenEdgesDeferringSystemGestures() override;
    bool prefersHomeIndicatorAutoHidden() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewDidLayoutSubviews() override;

private:
    // Offers the first press to the input; passes the call on when the input leaves it.
    bool deliverKey(const platform::UIPressSet *presses, bool down);

    IOSApplication &app_;
    IOSGraphics &graphics_;
};

} // namespace vuz
