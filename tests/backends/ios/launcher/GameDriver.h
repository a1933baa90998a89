#pragma once
// Internal to the launcher's tests: the real game through the platform layer, headless, played as a player
// would. The launcher's own game object with the content joined to it, the game's bundle, SDL's offscreen
// window, mouse clicks as the player's finger and keyboard keys. Screenshots go into the build folder.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "engine/ZerelGame.h"
#include "platform/UIKit/SimulatedDevice.h"
#include "support/ios/IOSHarness.h"

namespace vuz {
class Actor;
class Group;
class Stage;
} // namespace vuz

namespace zerel {
class BaseMenuScreen;
class HUD;
class Tile;
} // namespace zerel

namespace vuz {
class IOSGraphics;
}

namespace vuz::test {

// Writes the GL view as a PNG into the build folder; returns how many different colours it shows.
size_t screenshot(IOSGraphics &graphics, const std::string &name);

class GameDriver : public ::testing::Test {
protected:
    // SDL's offscreen window, or with "x11" a real window on the display DISPLAY names; the device's screen size
    // is the window's.
    explicit GameDriver(const char *videoDriver = "offscreen", platform::SimulatedDevice device = {});
    // The game's process-wide state goes while the application and its GL context are still there.
    ~GameDriver() override;

    IOSHarness &harness() { return *harness_; }
    zerel::ZerelGame &game() { return zerel::ZerelGame::getInstance(); }
    template <class S> S *screen() { return dynamic_cast<S *>(game().getScreen().get()); }
    // The front-end screen shown, or null on the board.
    zerel::BaseMenuScreen *menuScreen();

    // The board: the running world's display, whether it shows, and its menus closed with the back key (hints,
    // the pause menu), as a player does.
    zerel::HUD &hud();
    bool onTheBoard();
    void dismissMenus();
    // A file's bytes; empty when it cannot be read.
    static std::string readFile(const std::filesystem::path &path);

    // Frames 16 ms apart.
    void frames(int count);
    // Enough frames for a screen's fade out and the next one's fade in.
    void settle() { frames(30); }

    // The button or label reading text, anywhere under the group.
    static Actor *find(Group &root, const std::string &text);
    // The button or label whose text begins so, anywhere under the group.
    static Actor *findStarting(Group &root, const std::string &prefix);
    // The screen's way up: the one pixel button outside its menu.
    static Actor *backButton(zerel::BaseMenuScreen &screen);
    // A mouse click on the button reading text, on the stage that shows it.
    void click(Stage &stage, const std::string &text);
    // A mouse click in the middle of the actor, which must be what the stage finds there.
    void click(Stage &stage, Actor &actor);
    // A click at a window position in pixels.
    void clickAt(int x, int y);
    // A key pressed and released, by its keyboard usage.
    void press(int usage);

    // The board's tile at a window position that no part of the display covers; false when none shows.
    bool tilePoint(zerel::HUD &hud, zerel::Tile &tile, int &x, int &y);

    // The window resized to that many points, as the desktop does it: the SDL window takes the size in pixels and
    // its size event reaches the application at the next frame.
    void resizeWindow(int widthPoints, int heightPoints);
    // Every animation of the board at the same point (each sprite on its first frame, the clock of its animation
    // at zero, the random numbers from one seed), then a frame that lets no time pass: two runs that show the
    // same board draw the same pixels.
    void stillFrame();
    // The GL view's pixels (RGBA, rows from the bottom) after the last frame.
    std::vector<uint8_t> pixels();
    // Writes the GL view as a PNG into the build folder; returns how many different colours it shows.
    size_t screenshot(const std::string &name);

    // Launches past the first play and clicks through the menu buttons whose texts have these keys.
    void launchThroughMenus(std::initializer_list<const char *> buttonKeys);
    // From the main menu, the numbered normal challenge begun as the player begins it: its gifts taken with OK.
    void beginChallenge(int number);

    // The player closes the game and launches it again on the same files; before is given the new home folder
    // to change them first.
    void relaunch(const std::function<void(const std::filesystem::path &home)> &before = {});
    // The game launched on fresh files: at the first call a launch, later a relaunch without the files before it;
    // before runs first each time (it chooses the device, writes the settings).
    void launchFresh(const std::function<void()> &before);

    static constexpr int BACK_KEY = 0x05; // "b": the back key
    static constexpr int MENU_KEY = 0x65; // the application key: the menu key

private:
    // Lets the launch go: the game service's answers to it, then the game's process-wide state.
    void endLaunch();
    static Actor *find(Group &root, const std::function<bool(const std::string &)> &reads);

    const char *videoDriver_;
    platform::SimulatedDevice device_;
    struct Bundle {
        Bundle();
        ~Bundle();
    } bundle_;
    std::unique_ptr<IOSHarness> harness_;
    bool launchedFresh_ = false;
};

} // namespace vuz::test
