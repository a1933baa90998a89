// The game in a real X11 window on a virtual desktop with a window manager that draws title bars and borders
// (Xvfb and openbox), resized from outside as the player does it by dragging the window's edge: the window
// manager gets the request and configures the window. What the X server then shows of the board is compared,
// pixel by pixel, with a window opened at that size; a size below the least the game can show stops at it.

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <chrono>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <utility>

#include "backends/ios/IOSPreferences.h"
#include "backends/ios/launcher/GameDriver.h"
#include "engine/HUD/HUD.h"
#include "engine/entity/Player.h"
#include "engine/managers/MM.h"
#include "engine/tile/Tile.h"
#include "engine/world/Level.h"
#include "engine/world/World.h"
#include "platform/UIKit/SimulatedDevice.h"
#include "platform/UIKit/UIWindow.h"
#include "support/ios/DesktopEvents.h"
#include "support/ios/DesktopWindow.h"
#include "support/ios/VirtualDisplay.h"
#include "vuz/Preferences.h"
#include "vuz/scenes/scene2d/Stage.h"

namespace vuz {
namespace {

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

    // The first lesson, its welcome closed; or, for a returning player, a run: the first numbered challenge.
    void open(int width, int height, bool run = false) {
        auto device = [&] {
            platform::SimulatedDevice chosen;
            chosen.width = width;
            chosen.height = height;
            platform::SimulatedDevice::use(chosen);
            if (!run) return;
            auto prefs = IOSPreferences::open(".tavrino");
            prefs->putBoolean("doneFirstPlay", true);
            prefs->flush();
        };
        launchFresh(device);
        frames(40);
        if (run) {
            beginChallenge(1);
            return;
        }
        click(*zerel::HUD::getInstance().stage, zerel::MM::format("MENU_MISC_OK"));
        frames(40);
    }

    // The window manager's answer to a size asked for from outside, once the game has it; frames run meanwhile.
    // With asked false the request has gone out already.
    void askSize(int width, int height, int expectedWidth, int expectedHeight, bool asked = false) {
        if (!asked) {
            ASSERT_TRUE(window::askSize(native(), width, height)) << "xdotool failed";
        }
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
        return window::captureStill(native());
    }

    // A tile some steps from the warrior that nothing stands on, the nearest the board's middle (the player can tap
    // it at every size), or null.
    zerel::Tile *farTile() {
        zerel::Player &player = *zerel::World::getNotNullInstance().player;
        auto &tiles = zerel::Level::sortedTileList();
        float midX = 0, midY = 0;
        for (auto &tile : tiles) {
            midX += tile->getX() / static_cast<float>(tiles.size());
            midY += tile->getY() / static_cast<float>(tiles.size());
        }
        zerel::Tile *best = nullptr;
        float bestDistance = 0;
        for (auto &tile : tiles) {
            if (!tile->isExplored() || !tile->isWalkable() || !tile->entities.empty() || tile->getBlocker() ||
                player.getPlayerPathToTile(tile.get()).size() < 3)
                continue;
            float dx = tile->getX() - midX, dy = tile->getY() - midY, distance = dx * dx + dy * dy;
            if (!best || distance < bestDistance) {
                best = tile.get();
                bestDistance = distance;
            }
        }
        return best;
    }

    // The tile of that place on the board, tapped as the player taps it: mouse down and up, then with resize the
    // window resized in the same frame.
    void tap(int r, int s, std::optional<std::pair<int, int>> resize = std::nullopt) {
        zerel::Tile &tile = *zerel::World::getNotNullInstance().level->getTileAtRS(r, s);
        int x = 0, y = 0;
        ASSERT_TRUE(tilePoint(zerel::HUD::getInstance(), tile, x, y));
        test::desktop::mouseButton(true, x, y);
        test::desktop::mouseButton(false, x, y);
        if (resize) {
            // The window manager's configure reaches the queue behind the button: one frame takes them all.
            ASSERT_TRUE(window::askSize(native(), resize->first, resize->second)) << "xdotool failed";
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            askSize(resize->first, resize->second, resize->first, resize->second, true);
        }
        frames(30);
    }

    // The warrior's walk and the monsters' turn over.
    void walked() {
        zerel::World &world = zerel::World::getNotNullInstance();
        for (int i = 0;
             i < 600 && (world.getState() != zerel::World::TurnState::WAITING_FOR_PLAYER || world.player->isTweening());
             i++)
            frames(1);
        frames(30);
    }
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

// A run on the board, a far tile tapped: its path and its outline show. The window resized after the tap, or in
// the same frame as the tap, shows the path, the outline and every other mark as a window opened at that size where
// the same tile was tapped; a second tap sends the warrior on his way there, as it does in that window.
TEST_P(BoardResizedByTheWindowManager, ATappedTileShowsItsMarksAsInAWindowOpenedAtThatSize) {
    const Resize &size = GetParam();
    open(330, 720, true);
    zerel::Tile *far = farTile();
    ASSERT_NE(far, nullptr) << "no free tile some steps away";
    const int r = far->r, s = far->s;
    zerel::Player *player = zerel::World::getNotNullInstance().player.get();
    const int fromR = player->getTile()->r, fromS = player->getTile()->s;
    // A way to the tile's marks at the size: what shows then, and once a second tap has sent the warrior there.
    struct Seen {
        window::Picture marked, walked;
        std::string at;
    };
    auto play = [&](const std::string &how, int width, int height, const std::function<void()> &toTheMarks) {
        SCOPED_TRACE(how);
        Seen seen;
        open(width, height, true);
        toTheMarks();
        zerel::World &world = zerel::World::getNotNullInstance();
        EXPECT_EQ(world.player->selecting, world.level->getTileAtRS(r, s).get());
        EXPECT_FALSE(world.player->pathTiles.empty());
        seen.marked = shown();
        screenshot("desktop-tapped-" + how + "-" + size.name);
        tap(r, s);
        walked();
        zerel::Tile *at = world.player->getTile();
        EXPECT_TRUE(at->r != fromR || at->s != fromS) << "the warrior set off";
        seen.at = std::to_string(at->r) + "," + std::to_string(at->s);
        seen.walked = shown();
        return seen;
    };
    Seen resized = play("resized", 330, 720, [&] {
        tap(r, s);
        askSize(size.width, size.height, size.width, size.height);
    });
    Seen atOnce = play("at-once", 330, 720, [&] { tap(r, s, std::pair{size.width, size.height}); });
    Seen opened = play("opened", size.width, size.height, [&] { tap(r, s); });
    for (auto [how, seen] :
         {std::pair{"tapped, then resized", &resized}, std::pair{"tapped and resized at once", &atOnce}}) {
        SCOPED_TRACE(how);
        EXPECT_EQ(window::differing(seen->marked, opened.marked), 0u);
        EXPECT_EQ(seen->at, opened.at);
        EXPECT_EQ(window::differing(seen->walked, opened.walked), 0u);
    }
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
