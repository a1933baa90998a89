// The game in a real X11 window on a virtual desktop with a window manager that draws title bars and borders
// (Xvfb and openbox), resized from outside as the player does it by dragging the window's edge: the window
// manager gets the request and configures the window. What the X server then shows of the board is compared,
// pixel by pixel, with a window opened at that size; a size below the least the game can show stops at it.

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <chrono>
#include <filesystem>
#include <ostream>
#include <string>
#include <thread>

#include "backends/ios/launcher/GameDriver.h"
#include "engine/HUD/HUD.h"
#include "engine/managers/MM.h"
#include "platform/UIKit/SimulatedDevice.h"
#include "platform/UIKit/UIWindow.h"
#include "support/ios/DesktopWindow.h"
#include "support/ios/VirtualDisplay.h"
#include "vuz/scenes/scene2d/Stage.h"

namespace vuz {
namespace {

namespace fs = std::filesystem;
namespace window = test::desktopwindow;

// The desktop comes up before the game's window opens on it.
struct Desktop {
    Desktop() {
        if (test::VirtualDisplay::installed()) test::VirtualDisplay::shared();
    }
};

class DesktopWindow : private Desktop, public test::GameDriver {
protected:
    DesktopWindow() : GameDriver("x11") {}

    void SetUp() override {
        if (!test::VirtualDisplay::installed())
            GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb); the desktop window tests need it";
        ASSERT_TRUE(test::VirtualDisplay::shared().up()) << "Xvfb did not start";
        if (!test::VirtualDisplay::shared().managed())
            GTEST_SKIP() << "openbox is not installed (Debian package openbox); the desktop window tests need a "
                            "window manager";
        if (!window::canAskSize())
            GTEST_SKIP() << "xdotool is not installed (Debian package xdotool); the desktop window tests resize "
                            "through it";
    }

    SDL_Window *native() { return harness().system().keyWindow()->nativeWindow(); }

    void open(int width, int height) {
        auto device = [&] {
            platform::SimulatedDevice chosen;
            chosen.width = width;
            chosen.height = height;
            platform::SimulatedDevice::use(chosen);
        };
        if (!launched_) {
            device();
            harness().launch();
            launched_ = true;
        } else {
            relaunch([&](const fs::path &home) {
                fs::remove_all(home / "Library");
                device();
            });
        }
        frames(40);
        click(*zerel::HUD::getInstance().stage, zerel::MM::format("MENU_MISC_OK"));
        frames(40);
    }

    // The window manager's answer to a size asked for from outside, once the game has it; frames run meanwhile.
    void askSize(int width, int height, int expectedWidth, int expectedHeight) {
        ASSERT_TRUE(window::askSize(native(), width, height)) << "xdotool failed";
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        int w = 0, h = 0;
        while (std::chrono::steady_clock::now() < deadline) {
            frames(1);
            SDL_GetWindowSize(native(), &w, &h);
            if (w == expectedWidth && h == expectedHeight) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ASSERT_EQ(w, expectedWidth);
        ASSERT_EQ(h, expectedHeight);
        // A request below the least size may still be on its way: a moment more for the window manager.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        frames(10);
        SDL_GetWindowSize(native(), &w, &h);
        ASSERT_EQ(w, expectedWidth);
        ASSERT_EQ(h, expectedHeight);
    }

    // What the X server shows of the board made still; the same picture twice in a row, so no frame is on its way.
    window::Picture shown() {
        stillFrame();
        window::Picture last = window::capture(native());
        for (int i = 0; i < 50; i++) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            window::Picture again = window::capture(native());
            if (window::differing(again, last) == 0) break;
            last = again;
        }
        return last;
    }

private:
    bool launched_ = false;
};

struct Resize {
    const char *name;
    int width, height;
};

std::ostream &operator<<(std::ostream &out, const Resize &size) {
    return out << size.width << "x" << size.height;
}

class BoardResizedByTheWindowManager : public DesktopWindow, public ::testing::WithParamInterface<Resize> {};

TEST_P(BoardResizedByTheWindowManager, IsDrawnAsInAWindowOpenedAtThatSize) {
    const Resize &size = GetParam();
    open(330, 720);
    askSize(size.width, size.height, size.width, size.height);
    window::Picture resized = shown();
    screenshot(std::string("desktop-resized-") + size.name);
    open(size.width, size.height);
    window::Picture opened = shown();
    screenshot(std::string("desktop-opened-") + size.name);
    ASSERT_EQ(resized.width, size.width);
    ASSERT_EQ(resized.height, size.height);
    EXPECT_EQ(window::differing(resized, opened), 0u)
        << "of " << resized.pixels.size() << " pixels differ from a window opened at the size";
}

INSTANTIATE_TEST_SUITE_P(Sizes, BoardResizedByTheWindowManager,
                         ::testing::Values(Resize{"Narrow", 264, 520}, Resize{"Odd", 301, 617},
                                           Resize{"Landscape", 700, 460}),
                         [](const ::testing::TestParamInfo<Resize> &info) { return std::string(info.param.name); });

// The window manager keeps the window at the least size the game shows, or at the size it was opened at by the
// player's choice of device when that is smaller.
TEST_F(DesktopWindow, ASizeBelowTheLeastStopsAtIt) {
    const int least = static_cast<int>(platform::SimulatedDevice::MINIMUM_WIDTH);
    const int leastHigh = static_cast<int>(platform::SimulatedDevice::MINIMUM_HEIGHT);
    open(330, 720);
    askSize(150, 200, least, leastHigh);
    open(240, 400);
    askSize(150, 200, 240, 400);
}

} // namespace
} // namespace vuz
