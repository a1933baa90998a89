#pragma once
// The application's side of the system's lifecycle: launch, becoming active, entering the foreground,
// resigning active and terminating, all on the main thread. It also holds the application's window.

#include <memory>

namespace platform {

class UIApplication;
class UIWindow;

class UIApplicationDelegate {
public:
    virtual ~UIApplicationDelegate() = default;

    virtual bool didFinishLaunching(UIApplication &application) = 0;
    virtual void didBecomeActive(UIApplication &) {}
    virtual void willResignActive(UIApplication &) {}
    virtual void willEnterForeground(UIApplication &) {}
    virtual void willTerminate(UIApplication &) {}

    const std::shared_ptr<UIWindow> &window() const { return window_; }
    void setWindow(std::shared_ptr<UIWindow> window) { window_ = std::move(window); }

private:
    std::shared_ptr<UIWindow> window_;
};

} // namespace platform
