// The built game as the player starts it, a process of its own: on a desktop (Xvfb with openbox) with a key
// already held as it starts, on a display that cannot be opened, and with no display named at all.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "backends/ios/IOSPreferences.h"
#include "support/ios/DesktopWindow.h"
#include "support/ios/GameProcess.h"
#include "support/ios/ScopedVariables.h"
#include "support/ios/VirtualDisplay.h"

namespace vuz {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
namespace window = test::desktopwindow;

// Loaded machines and the sanitizer build start the game slowly.
constexpr auto START_WAIT = 120s;

// A returning player's folder, with no run to play on: the game opens on the main menu, where the B key (back)
// ends it.
void returningPlayer(test::GameProcess &game) {
    fs::create_directories(game.libraryFolder());
    test::ScopedVariables home({{"HOME", game.gameFolder().string()}});
    Ref<IOSPreferences> settings = IOSPreferences::open(".tavrino");
    settings->putBoolean("doneFirstPlay", true);
    settings->flush();
}

// A key held down on the desktop until released or the end of the scope, so that no later test meets it.
struct HeldKey {
    explicit HeldKey(const char *key) : key(key), held(window::holdKey(key, true)) {}
    ~HeldKey() { release(); }
    bool release() {
        bool sent = !held || window::holdKey(key, false);
        held = false;
        return sent;
    }
    const char *key;
    bool held;
};

// The lines of the text that hold the part.
int linesWith(const std::string &text, const std::string &part) {
    std::istringstream lines(text);
    int count = 0;
    for (std::string line; std::getline(lines, line);)
        count += line.find(part) != std::string::npos;
    return count;
}

// B held down before the game starts and kept down while its window opens and the main menu shows: the server
// repeats the held key to the window as it would a press, and the game goes on; nor is the key's release a
// press. A press after that is the player's and goes back from the main menu, which ends the game.
TEST(LaunchProcess, AKeyHeldAsTheGameStartsIsNoPressOnlyOnePressedAfterIs) {
    if (!test::VirtualDisplay::installed()) GTEST_SKIP() << "needs Xvfb";
    ASSERT_TRUE(test::VirtualDisplay::shared().up());
    if (!test::VirtualDisplay::shared().managed()) GTEST_SKIP() << "needs openbox";
    if (!window::canAskSize()) GTEST_SKIP() << "needs xdotool";
    test::GameProcess::Options options;
    options.display = test::VirtualDisplay::shared().display();
    test::GameProcess game(options);
    returningPlayer(game);
    {
        HeldKey back("b");
        ASSERT_TRUE(back.held) << "xdotool failed";
        ASSERT_TRUE(game.start());
        unsigned long shown = 0;
        for (auto deadline = std::chrono::steady_clock::now() + START_WAIT;
             shown == 0 && game.running() && std::chrono::steady_clock::now() < deadline;
             std::this_thread::sleep_for(20ms))
            shown = window::windowOfProcess(game.pid());
        ASSERT_NE(shown, 0u) << game.output();
        ASSERT_TRUE(game.waitForLine("achievementsLoadCompleted", START_WAIT)) << game.output();
        // Well past the server's repeat delay (660 ms by default), with repeats 25 times a second since.
        std::this_thread::sleep_for(2s);
        ASSERT_TRUE(game.running()) << "ended with a key held since before it started\n" << game.output();
        ASSERT_TRUE(back.release()) << "xdotool failed";
        std::this_thread::sleep_for(1s);
        ASSERT_TRUE(game.running()) << "ended at the release of a key held since before it started\n" << game.output();
    }
    ASSERT_TRUE(window::pressKey("b")) << "xdotool failed";
    EXPECT_EQ(game.wait(START_WAIT), 0) << "the press after the start did not go back\n" << game.output();
}

// A display number no server answers on.
std::string unusedDisplay() {
    std::ifstream sockets("/proc/net/unix");
    std::string listed((std::istreambuf_iterator<char>(sockets)), std::istreambuf_iterator<char>());
    for (int number = 600;; number++) {
        std::string socket = "/tmp/.X11-unix/X" + std::to_string(number);
        if (!fs::exists(socket) && !fs::exists("/tmp/.X" + std::to_string(number) + "-lock") &&
            listed.find(socket + "\n") == std::string::npos)
            return ":" + std::to_string(number);
    }
}

// Started as scripts/play starts it (no video driver asked for): with DISPLAY naming a display that cannot be
// opened, the game ends at once with a failing status and one line naming the display and the reason; with no
// DISPLAY it draws off-screen, saying so in one line.
TEST(LaunchProcess, ADisplayNamedIsOpenedOrTheGameEndsWithOneLineSayingWhy) {
    struct Case {
        const char *name;
        std::string display;
        // The line the game writes (for a failure, what comes before the reason).
        std::string line;
        bool opens;
    };
    const std::string unused = unusedDisplay();
    const Case cases[] = {
        {"no server on it", unused, "Cannot open the display \"" + unused + "\" (DISPLAY): ", false},
        {"not a display name", "no-display-here", "Cannot open the display \"no-display-here\" (DISPLAY): not a",
         false},
        {"no DISPLAY", "", "No display (DISPLAY is not set): drawing off-screen", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        test::GameProcess::Options options;
        // As a player starts it: no driver asked for, only DISPLAY (or none).
        options.environment = {{"SDL_VIDEODRIVER", ""}};
        if (!c.display.empty()) options.environment.emplace_back("DISPLAY", c.display);
        test::GameProcess game(options);
        ASSERT_TRUE(game.start());
        if (c.opens) {
            ASSERT_TRUE(game.waitForLine("achievementsLoadCompleted", START_WAIT)) << game.output();
            game.terminate();
            EXPECT_EQ(game.wait(START_WAIT), 0) << game.output();
        } else {
            EXPECT_EQ(game.wait(START_WAIT), 1) << game.output();
        }
        const std::string text = game.standardError();
        EXPECT_EQ(linesWith(text, c.line), 1) << game.output();
        if (c.opens) continue;
        // The only word of the display, with the reason after it.
        EXPECT_EQ(linesWith(game.output(), c.display), 1) << game.output();
        size_t at = text.find(c.line);
        ASSERT_NE(at, std::string::npos);
        EXPECT_GT(text.find('\n', at) - at, c.line.size() + 2) << game.output();
    }
}

} // namespace
} // namespace vuz
