/*
 * Connects the system's view callbacks to the application: key presses go to the input service,
 * questions about the status bar, orientations and screen edges are answered from the
 * configuration, and layout changes become a new viewport and a resize call. Layout can run before
 * the graphics are created; the bounds are then stored, but the application is not told.
 */
#include "backends/ios/IOSUIViewController.h"

#include "backends/ios/IOSApplication.h"
#include "backends/ios/IOSApplicationConfiguration.h"
#include "backends/ios/IOSGraphics.h"
#include "backends/ios/IOSInput.h"
#include "backends/ios/IOSViewControllerListener.h"
#include "platform/UIKit/UIDevice.h"
#include "vuz/ApplicationListener.h"
#include "vuz/graphics/GL20.h"

namespace vuz {

// Just the first press of the set is delivered. False, also for an empty set or a missing input
// service, makes the callers pass the presses on to the base class.
bool IOSUIViewController::deliverKey(const platform::UIPressSet *presses, bool down) {
    if (presses == nullptr || presses->empty()) return false;
    IOSInput *input = app_.getIOSInput();
    return input != nullptr && input->onKey(presses->front().key, down);
}

void IOSUIViewController::pressesBegan(const platform::UIPressSet *presses, const platform::UIPressesEvent *event) {
    if (!deliverKey(presses, true)) GLKViewController::pressesBegan(presses, event);
}

void IOSUIViewController::pressesEnded(const platform::UIPressSet *presses, const platform::UIPressesEvent *event) {
    if (!deliverKey(presses, false)) GLKViewController::pressesEnded(presses, event);
}

bool IOSUIViewController::prefersStatusBarHidden() {
    return !app_.getConfiguration().statusBarVisible;
}

uint64_t IOSUIViewController::supportedInterfaceOrientations() {
    const IOSApplicationConfiguration &config = app_.getConfiguration();
    // One bit per orientation, shifted by its enum value. In UIKit's numbering the landscape
    // values are 3 and 4, so landscape alone gives 8 + 16 = 24. With both settings off the mask
    // stays 0.
    uint64_t mask = 0;
    if (config.orientationLandscape)
        mask |= (uint64_t{1} << platform::UIInterfaceOrientationLandscapeLeft) |
                (uint64_t{1} << platform::UIInterfaceOrientationLandscapeRight);
    if (config.orientationPortrait) {
        mask |= uint64_t{1} << platform::UIInterfaceOrientationPortrait;
        // Upside-down portrait is offered on tablets alone.
        if (platform::UIDevice::currentDevice().userInterfaceIdiom() == platform::UIUserInterfaceIdiom::Pad)
            mask |= uint64_t{1} << platform::UIInterfaceOrientationPortraitUpsideDown;
    }
    return mask;
}

uint32_t IOSUIViewController::preferredScreenEdgesDeferringSystemGestures() {
    return app_.getConfiguration().screenEdgesDeferringSystemGestures;
}

bool IOSUIViewController::prefersHomeIndicatorAutoHidden() {
    return app_.getConfiguration().hideHomeIndicator;
}

void IOSUIViewController::viewWillAppear(bool animated) {
    GLKViewController::viewWillAppear(animated);
    // Starts the frame loop again each time the view is about to show.
    setPaused(false);
}

void IOSUIViewController::viewDidAppear(bool animated) {
    GLKViewController::viewDidAppear(animated);
    if (Ref<IOSViewControllerListener> listener = app_.getViewControllerListener()) listener->viewDidAppear(animated);
}

void IOSUIViewController::viewDidLayoutSubviews() {
    GLKViewController::viewDidLayoutSubviews();
    // Copied before setScreenBounds replaces it, for the size comparison below.
    IOSScreenBounds old = graphics_.getScreenBounds();
    // Touches made before a new size were made on the old layout: the application hears of them before anything
    // takes the new size.
    if (IOSInput *input = graphics_.getInput(); input && graphics_.isCreated()) {
        // The context is made current first because the application's input handlers may make GL
        // calls.
        graphics_.makeCurrent();
        input->processEvents();
    }
    IOSScreenBounds bounds = app_.computeBounds();
    graphics_.setScreenBounds(bounds);
    // The new bounds are stored even when just the offset changed, but a resize needs a different
    // width or height in points.
    if (!graphics_.isCreated() || (bounds.width == old.width && bounds.height == old.height)) return;
    graphics_.makeCurrent();
    graphics_.updateSafeInsets();
    // The viewport is in pixels in either mode; the mode decides the unit of resize. A 375 by 667
    // point screen at scale 2 gets a 750 by 1334 viewport, and resize receives 750 by 1334 in
    // Pixels mode, otherwise 375 by 667.
    graphics_.getGL20()->glViewport(0, 0, bounds.backBufferWidth, bounds.backBufferHeight);
    if (app_.getConfiguration().hdpiMode == HdpiMode::Pixels)
        app_.getApplicationListener()->resize(bounds.backBufferWidth, bounds.backBufferHeight);
    else
        app_.getApplicationListener()->resize(bounds.width, bounds.height);
}

} // namespace vuz
