#pragma once
// A virtual X server of our own (Xvfb, on a free display number the server claims itself), which DISPLAY names while it lives;
// the previous DISPLAY comes back when it ends. The GL layer keeps the one X display it opened for the whole
// process, so every windowed test of a process uses the one shared server.
//
//     if (!VirtualDisplay::installed()) GTEST_SKIP() << "needs Xvfb";
//     ASSERT_TRUE(VirtualDisplay::shared().up());

#include <optional>
#include <string>

#include <sys/types.h>

namespace vuz::test {

class VirtualDisplay {
public:
    static std::optional<std::string> serverPath();
    static bool installed() { return serverPath().has_value(); }
    // Started at the first call, ended when the process ends.
    static VirtualDisplay &shared();

    VirtualDisplay();
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay &) = delete;
    VirtualDisplay &operator=(const VirtualDisplay &) = delete;

    bool up() const { return !display_.empty(); }
    const std::string &display() const { return display_; }

private:
    pid_t pid_ = 0;
    std::string display_;
    std::optional<std::string> previous_;
};

} // namespace vuz::test
