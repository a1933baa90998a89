#pragma once
// The application's one window: a view of the screen's bounds with a root view controller. Made visible, it
// opens a desktop window of its size in pixels (a resizable SDL window in the desktop's work area; under SDL's
// offscreen driver an invisible one). A new size, from the desktop window or from a test turning the device, lays the
// root view controller out again.

#include <cstdint>
#include <memory>

#include "platform/UIKit/UIView.h"

struct SDL_Window;

namespace platform {

class UIViewController;

class UIWindow : public UIView {
public:
    explicit UIWindow(CGRect frame);
    ~UIWindow() override;

    void makeKeyAndVisible();
    bool isVisible() const { return visible_; }
    const std::shared_ptr<UIViewController> &rootViewController() const { return root_; }
    // The controller's view appears and is laid out in the next pass of the main loop.
    void setRootViewController(std::shared_ptr<UIViewController> controller);

    // The system's side: the screen area changed (a turn, or the desktop window resized by the user). The root
    // view is laid out again in the next pass of the main loop.
    void resize(CGSize points);
    // The main loop's layout pass: a new root view controller appears, and a root view whose window changed
    // takes the window's bounds and is laid out by its controller.
    void layoutIfNeeded();

    SDL_Window *nativeWindow() const { return native_; }
    uint32_t nativeWindowId() const;

private:
    std::shared_ptr<UIViewController> root_;
    SDL_Window *native_ = nullptr;
    bool visible_ = false;
    bool needsAppear_ = false;
    bool needsLayout_ = false;
};

} // namespace platform
