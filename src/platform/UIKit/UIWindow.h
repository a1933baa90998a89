#pragma once
// The application's one window: a view of the screen's bounds with a root view controller. Made visible, it
// opens a desktop window of its size in pixels (a resizable SDL window in the desktop's work area, which the
// default device's window fits with the window manager's frame; under SDL's offscreen driver an invisible one),
// with the least size that shows the game. A new size, from the desktop window or from a test turning the device, lays
// the root view controller out again.

#include <cstdint>
#include <memory>

#include "platform/UIKit/UIView.h"

struct SDL_Window;
struct SDL_Rect;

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
    // The default device's window, once the window manager's frame is known: window and frame fit the usable area.
    void fitFrame(const SDL_Rect &usable);

    std::shared_ptr<UIViewController> root_;
    SDL_Window *native_ = nullptr;
    bool visible_ = false;
    bool needsAppear_ = false;
    bool needsLayout_ = false;
};

} // namespace platform
