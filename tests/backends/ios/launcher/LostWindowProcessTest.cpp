// The built game as the player runs it, a process of its own with a real window on a desktop (Xvfb with openbox),
// whose window another client destroys under it: the display library ends the process from inside the frame with
// its error, and the game's objects, still alive then, are let go as the process exits instead of aborting it.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "support/ios/DesktopWindow.h"
#include "support/ios/GameProcess.h"
#include "support/ios/VirtualDisplay.h"

namespace vuz {
namespace {

using namespace std::chrono_literals;
namespace window = test::desktopwindow;

// Loaded machines and the sanitizer build start the game slowly.
constexpr auto LOST_WINDOW_WAIT = 120s;
// The status the display library's default error handler exits with.
constexpr int DISPLAY_ERROR = 1;

TEST(LostWindowProcess, AWindowDestroyedFromOutsideEndsTheGameWithTheDisplayErrorNotAnAbort) {
    if (!test::VirtualDisplay::installed()) GTEST_SKIP() << "needs Xvfb";
    ASSERT_TRUE(test::VirtualDisplay::shared().up());
    if (!test::VirtualDisplay::shared().managed()) GTEST_SKIP() << "needs openbox";
    test::GameProcess::Options options;
    options.display = test::VirtualDisplay::shared().display();
    // A first start: the lesson's board, with the world and its drawing resources alive.
    test::GameProcess game(options);
    ASSERT_TRUE(game.start());
    unsigned long shown = 0;
    for (auto deadline = std::chrono::steady_clock::now() + LOST_WINDOW_WAIT;
         shown == 0 && game.running() && std::chrono::steady_clock::now() < deadline; std::this_thread::sleep_for(20ms))
        shown = window::windowOfProcess(game.pid());
    ASSERT_NE(shown, 0u) << game.output();
    ASSERT_TRUE(game.waitForLine("achievementsLoadCompleted", LOST_WINDOW_WAIT)) << game.output();
    ASSERT_TRUE(window::destroy(shown));
    std::optional<int> status = game.wait(LOST_WINDOW_WAIT);
    ASSERT_TRUE(status.has_value()) << "still running without its window\n" << game.output();
    EXPECT_EQ(*status, DISPLAY_ERROR) << game.output();
    EXPECT_EQ(game.output().find("terminate called"), std::string::npos) << game.output();
}

} // namespace
} // namespace vuz
