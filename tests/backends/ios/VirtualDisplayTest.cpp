#include "support/ios/VirtualDisplay.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "support/ios/DesktopWindow.h"
#include "support/ios/ScopedHome.h"
#include "support/ios/ScopedVariables.h"

namespace vuz {
namespace {

// Test programs start their servers side by side; each must get a server of its own, or one program's server
// ending takes the other program's windows with it.
TEST(VirtualDisplayTest, ServersStartedTogetherEachGetTheirOwnDisplay) {
    if (!test::VirtualDisplay::installed()) GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb)";
    constexpr int kPrograms = 6;
    int names[2], release[2];
    ASSERT_EQ(pipe(names), 0);
    ASSERT_EQ(pipe(release), 0);
    std::vector<pid_t> children;
    for (int i = 0; i < kPrograms; i++) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(names[0]);
            close(release[1]);
            {
                test::VirtualDisplay display;
                std::string line = (display.up() ? display.display() : std::string("down")) + "\n";
                (void)!write(names[1], line.data(), line.size());
                // Hold the server until every program has reported, as running test programs would.
                char byte;
                (void)!read(release[0], &byte, 1);
            }
            _exit(0);
        }
        children.push_back(child);
    }
    close(names[1]);
    close(release[0]);
    std::string all;
    char buffer[256];
    ssize_t got;
    size_t lines = 0;
    while (lines < kPrograms && (got = read(names[0], buffer, sizeof buffer)) > 0) {
        all.append(buffer, static_cast<size_t>(got));
        lines = static_cast<size_t>(std::count(all.begin(), all.end(), '\n'));
    }
    close(release[1]);
    close(names[0]);
    for (pid_t child : children) {
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }

    std::set<std::string> displays;
    size_t start = 0;
    for (size_t end; (end = all.find('\n', start)) != std::string::npos; start = end + 1) {
        std::string name = all.substr(start, end - start);
        EXPECT_NE(name, "down");
        EXPECT_TRUE(displays.insert(name).second) << "two programs were given display " << name;
    }
    EXPECT_EQ(displays.size(), static_cast<size_t>(kPrograms)) << all;
}

// The window manager runs on settings of its own: a user's openbox settings that maximize every window leave a
// test window at the size it asked for.
TEST(VirtualDisplayTest, TheWindowManagerKeepsToItsOwnSettings) {
    if (!test::VirtualDisplay::installed()) GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb)";
    if (!test::VirtualDisplay::programPath("openbox")) GTEST_SKIP() << "openbox is not installed";
    test::ScopedHome home;
    test::ScopedVariables variables({{"XDG_CONFIG_HOME", std::nullopt}, {"XDG_CONFIG_DIRS", std::nullopt}});
    std::filesystem::create_directories(home.path() / ".config/openbox");
    std::ofstream(home.path() / ".config/openbox/rc.xml") << R"(<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <applications>
    <application class="*"><maximized>yes</maximized><decor>no</decor></application>
  </applications>
</openbox_config>
)";
    test::VirtualDisplay server;
    ASSERT_TRUE(server.up());
    ASSERT_TRUE(server.managed());

    Display *display = XOpenDisplay(server.display().c_str());
    ASSERT_NE(display, nullptr);
    ::Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 10, 10, 320, 200, 0, 0, 0);
    XClassHint hint{const_cast<char *>("probe"), const_cast<char *>("Probe")};
    XSetClassHint(display, window, &hint);
    XSelectInput(display, window, StructureNotifyMask);
    XMapWindow(display, window);
    XFlush(display);
    // Mapped once the manager has placed it; whatever it changes of the size comes with that.
    bool mapped = false;
    for (auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
         !mapped && std::chrono::steady_clock::now() < deadline;) {
        XEvent event;
        if (XCheckTypedWindowEvent(display, window, MapNotify, &event))
            mapped = true;
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(mapped);
    // Framed by the manager: it has placed and sized the window by then.
    for (auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
         std::chrono::steady_clock::now() < deadline;) {
        ::Window root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        if (XQueryTree(display, window, &root, &parent, &children, &count) != 0 && children) XFree(children);
        if (parent != 0 && parent != root) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // The user's settings would maximize it. (Openbox at times leaves a window mapped this early at its least
    // size, which is no setting of the user's.)
    XWindowAttributes attributes{};
    for (auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);;) {
        XSync(display, False);
        XGetWindowAttributes(display, window, &attributes);
        if ((attributes.width == 320 && attributes.height == 200) || std::chrono::steady_clock::now() > deadline) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_LE(attributes.width, 320);
    EXPECT_LE(attributes.height, 200);
    XDestroyWindow(display, window);
    XCloseDisplay(display);
}

// The tests' desktop queries drop the errors of their own connection only, while they run: the program's own
// handler stays, and the errors of its other connections (the game's, where it runs in the program) reach it.
TEST(VirtualDisplayTest, DesktopQueriesKeepTheProgramsErrorHandler) {
    if (!test::VirtualDisplay::installed()) GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb)";
    ASSERT_TRUE(test::VirtualDisplay::shared().up());
    static int reached = 0;
    reached = 0;
    XErrorHandler handler = [](Display *, XErrorEvent *) {
        reached++;
        return 0;
    };
    XErrorHandler before = XSetErrorHandler(handler);
    // No client's window: the server's own range holds only the root.
    constexpr unsigned long kNoWindow = 0x1ffff0;
    int width = 0, height = 0;
    EXPECT_FALSE(test::desktopwindow::windowSize(kNoWindow, width, height));
    EXPECT_EQ(reached, 0) << "the query's own error is dropped";
    Display *other = XOpenDisplay(nullptr);
    ASSERT_NE(other, nullptr);
    XDestroyWindow(other, kNoWindow);
    XSync(other, False);
    XCloseDisplay(other);
    EXPECT_EQ(reached, 1) << "another connection's error reaches the program's handler";
    EXPECT_EQ(XSetErrorHandler(before), handler);
}

// A test program that loses its own display connection ends there, with no test's verdict: it says which
// connection it lost and in which test, and ends as the display library would.
TEST(VirtualDisplayTest, ALostConnectionNamesItsDisplayAndTest) {
    if (!test::VirtualDisplay::installed()) GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb)";
    // A process of its own, started afresh: a forked copy's end would run this process's exit work.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            std::optional<test::VirtualDisplay> server(std::in_place);
            Display *display = server->up() ? XOpenDisplay(server->display().c_str()) : nullptr;
            if (display == nullptr) std::_Exit(2);
            // The server ends under the connection.
            server.reset();
            XSync(display, False);
            std::_Exit(3);
        },
        ::testing::ExitedWithCode(1),
        "lost the connection to X server \":[0-9]+\" .* in test "
        "VirtualDisplayTest\\.ALostConnectionNamesItsDisplayAndTest");
}

} // namespace
} // namespace vuz
