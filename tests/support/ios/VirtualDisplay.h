#pragma once
// A virtual X server of our own (Xvfb, on a free display number the server claims itself), which DISPLAY names while it
// lives; the previous DISPLAY comes back when it ends. A window manager that draws title bars and borders (openbox)
// runs on it when installed, as on a player's desktop. The GL layer keeps the one X display it opened for the whole
// process, so every windowed test of a process uses the one shared server.
//
//     if (!VirtualDisplay::installed()) GTEST_SKIP() << "needs Xvfb";
//     ASSERT_TRUE(VirtualDisplay::shared().up());
//     if (!VirtualDisplay::shared().managed()) GTEST_SKIP() << "needs openbox";

#include <optional>
#include <string>

#include <sys/types.h>

#include "support/TempDir.h"

namespace vuz::test {

class VirtualDisplay {
public:
    // A program by name from PATH.
    static std::optional<std::string> programPath(const char *name);
    static std::optional<std::string> serverPath() { return programPath("Xvfb"); }
    static bool installed() { return serverPath().has_value(); }
    // Started at the first call, ended when the process ends.
    static VirtualDisplay &shared();

    // A screen of 1280 x 800 pixels, or of the size given (a large desktop's, say).
    VirtualDisplay() : VirtualDisplay(1280, 800) {}
    VirtualDisplay(int width, int height);
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay &) = delete;
    VirtualDisplay &operator=(const VirtualDisplay &) = delete;

    bool up() const { return !display_.empty(); }
    // Whether the window manager runs and manages the display's windows.
    bool managed() const { return managerPid_ != 0; }
    const std::string &display() const { return display_; }

private:
    void startManager();

    pid_t pid_ = 0;
    pid_t managerPid_ = 0;
    // The window manager's home folder: the settings of the user's own desktop never reach it.
    std::optional<TempDir> managerHome_;
    std::string display_;
    std::optional<std::string> previous_;
};

} // namespace vuz::test
