#pragma once
// The running application on SDL: it owns the delegate, brings SDL's video up (SDL's offscreen driver when no
// display is named, or when the SDL_VIDEODRIVER hint says so), and runs the main loop: desktop window
// events become lifecycle and layout calls, and the key window's GL view controller gets one display frame per
// tick of its preferred rate. Tests play the system instead: launch, step frames and send lifecycle events by
// hand. One exists at a time.

#include <atomic>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/UIKit/UIGeometry.h"

namespace platform {

class UIApplicationDelegate;
class UIWindow;

class UIApplication {
public:
    // The display named could not be opened, or the video driver asked for could not start.
    struct DisplayError : std::runtime_error {
        using std::runtime_error::runtime_error;
    };

    // Brings SDL's video up: the driver the SDL_VIDEODRIVER hint names, or else the X display DISPLAY names, or
    // else, with no DISPLAY, SDL's offscreen driver (saying so in one line); DisplayError when that fails.
    explicit UIApplication(std::shared_ptr<UIApplicationDelegate> delegate);
    ~UIApplication();
    UIApplication(const UIApplication &) = delete;
    UIApplication &operator=(const UIApplication &) = delete;

    // The video driver SDL is to use ("offscreen" to run without a display, "x11"); empty for SDL's choice.
    // Takes effect when the next application is made.
    static void setVideoDriver(const char *driver);
    // Makes the application's own folder, $XDG_DATA_HOME/zerel (by default ~/.local/share/zerel), and HOME for
    // the process, where the platform layer looks for it, as the system gives each application one.
    static void enterSandbox();
    // The environment the process was started with, for the programs it starts: HOME as it was before
    // enterSandbox, the rest as it is now.
    static std::vector<std::string> startedEnvironment();
    // The one application; null when none exists.
    static UIApplication *sharedApplication();
    UIApplicationDelegate *delegate() const { return delegate_.get(); }
    std::shared_ptr<UIWindow> keyWindow() const;

    // True keeps the screen from dimming (the desktop's screen saver off).
    void setIdleTimerDisabled(bool disabled);
    bool isIdleTimerDisabled() const { return idleTimerDisabled_; }
    // The status bar across the top of the screen; of height 0 while the root view controller hides it.
    CGRect statusBarFrame() const;
    // The interface's orientation: portrait while the window is at least as tall as wide, else landscape right.
    UIInterfaceOrientation statusBarOrientation() const;

    // Whether the desktop can open the address: http, https and mailto addresses only.
    bool canOpenURL(const std::string &url) const;
    // Hands an address the desktop can open to its opener (xdg-open from PATH, started without a shell) and
    // returns at once; false for the others, or when the opener cannot start. An address that the opener cannot
    // start for, or that it fails to open (no desktop program takes it), is logged in one line; a mailto: one
    // then goes to the system's own mail composer instead, shown over the key window's views (from the next
    // frame, when the opener fails later).
    bool openURL(const std::string &url);
    // Replaces the desktop's opener (tests record the addresses instead; false stands for the opener's
    // failure); empty for xdg-open.
    void setURLOpener(std::function<bool(const std::string &url)> opener) { urlOpener_ = std::move(opener); }

    // The system's side, on the main thread.
    // Finishes launching, then becomes active; returns the delegate's answer.
    bool launch();
    void resignActive();
    void becomeActive();
    void enterForeground();
    // Once: the application is gone after it (a second call is a logic error).
    void terminate();
    // Handles the pending desktop events, then runs one display frame of the key window's GL view controller.
    void runFrame();
    // Launches, runs frames at the preferred rate until quit() or the desktop window closes, then terminates.
    int run();
    // From any thread.
    void quit();
    // Wakes the main loop when it waits for events, from any thread.
    void wake();

private:
    class InputRouting;

    void handleEvents(bool wait, int timeoutMillis);
    // Shows the system's mail composer for the mailto: address; on the main thread.
    void composeMail(const std::string &url);

    std::shared_ptr<UIApplicationDelegate> delegate_;
    bool idleTimerDisabled_ = false;
    bool active_ = false;
    bool background_ = false;
    bool terminated_ = false;
    std::atomic<bool> quit_{false};
    std::function<bool(const std::string &url)> urlOpener_;
    std::unique_ptr<InputRouting> input_;
};

// Runs the application with the delegate until it ends; returns the process's exit status (EXIT_FAILURE, after
// one line giving the reason, when the display cannot be opened).
int UIApplicationMain(std::shared_ptr<UIApplicationDelegate> delegate);

} // namespace platform
