// The built game as the player runs it, in a process of its own on a played data folder: a folder standing in
// place of a store does not stop it, and costs the player neither that store's file nor the saved run.

#include "support/ios/GameProcess.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace vuz::test {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Loaded machines and the sanitizer build start the game slowly.
constexpr auto STARTING = 120s;

// The stores replaced by folders, under the game's folder.
class StoreFaultsProcess : public ::testing::TestWithParam<std::vector<std::string>> {};

TEST_P(StoreFaultsProcess, AFolderInPlaceOfAStoreLeavesTheGameRunningAndTheRunRestored) {
    // Off screen, with no display named: libdbus would start a session bus for one, and leak doing so.
    GameProcess::Options options;
    options.environment = {{"DISPLAY", ""}};
    GameProcess game(options);
    ASSERT_TRUE(game.start());
    const fs::path run = game.localFolder() / "world.json";
    ASSERT_TRUE(game.waitForFile(run, STARTING)) << game.output();
    game.terminate();
    ASSERT_EQ(game.wait(STARTING), 0) << game.output();
    const auto saved = fs::last_write_time(run);

    for (const std::string &store : GetParam()) {
        fs::remove(game.gameFolder() / store);
        fs::create_directories(game.gameFolder() / store / "in-the-way");
    }
    ASSERT_TRUE(game.start());
    // Restored, the run is written again as it loads.
    const auto until = std::chrono::steady_clock::now() + STARTING;
    std::error_code error;
    while (game.running() && std::chrono::steady_clock::now() < until &&
           (fs::last_write_time(run, error) == saved || fs::exists(game.localFolder() / "world.json.loading")))
        std::this_thread::sleep_for(50ms);
    EXPECT_TRUE(game.running()) << game.output();
    game.terminate();
    EXPECT_EQ(game.wait(STARTING), 0) << game.output();

    EXPECT_TRUE(fs::exists(run));
    EXPECT_NE(fs::last_write_time(run, error), saved) << game.output();
    EXPECT_FALSE(fs::exists(game.localFolder() / "world.json.bad")) << game.output();
    for (const std::string &store : GetParam())
        EXPECT_TRUE(fs::is_directory(game.gameFolder() / store / "in-the-way")) << store;
    EXPECT_NE(game.output().find("Cannot read the preference file " +
                                 (game.libraryFolder() / "puzzle.prog.plist").string() +
                                 ": Is a directory; left as it is"),
              std::string::npos)
        << game.output();
}

INSTANTIATE_TEST_SUITE_P(Stores, StoreFaultsProcess,
                         ::testing::Values(std::vector<std::string>{"Library/puzzle.prog.plist"},
                                           std::vector<std::string>{
                                               "Library/.tavrino.plist", "Library/achieve.save.plist",
                                               "Library/hints.save.plist", "Library/tavrino.unlocks.save.plist",
                                               "Library/fleece.prog.plist", "Library/puzzle.prog.plist",
                                               "Library/challenge-daily.prog.plist", "Library/local/fleece-scores.json",
                                               "Library/local/gamecenter.plist"}),
                         [](const auto &info) { return info.param.size() == 1 ? "PuzzleProgress" : "EveryStore"; });

} // namespace
} // namespace vuz::test
