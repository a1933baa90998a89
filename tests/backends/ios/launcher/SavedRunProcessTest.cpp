// The built game as the player runs it, in a process of its own on a data folder of its own: what its saved run
// keeps through a close, a kill or a death, from one start to the next.

#include "support/ios/GameProcess.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <filesystem>

namespace vuz::test {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Loaded machines and the sanitizer build start the game slowly.
constexpr auto START = 120s;

TEST(SavedRunProcess, AClosedWindowEndsTheGameCleanlyWithItsRunKept) {
    GameProcess game;
    ASSERT_TRUE(game.start());
    fs::path run = game.localFolder() / "world.json";
    ASSERT_TRUE(game.waitForFile(run, START)) << game.output();
    game.terminate();
    EXPECT_EQ(game.wait(START), 0) << game.output();
    EXPECT_TRUE(fs::exists(run));
}

} // namespace
} // namespace vuz::test
