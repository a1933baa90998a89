// The built game as the player runs it, in a process of its own on a data folder of its own: what its saved run
// keeps through a close, a kill or a crash, from one start to the next. The kills between the steps of a start,
// a save and a set-aside come from the test build's seam (ZEREL_KILL_AT, engine/common/KillPoint.h).

#include "support/ios/GameProcess.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "engine/ZerelGame.h"

namespace vuz::test {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using zerel::ZerelGame;

// Loaded machines and the sanitizer build start the game slowly.
constexpr auto START = 120s;
// Killed by the seam: SIGKILL, as a shell shows it.
constexpr int KILLED_AT_STEP = 128 + 9;

std::string processFileText(const fs::path &path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Which file the path names, and when it was written: a rewrite changes it (the file system may give the new file
// the inode of the old one).
std::string versionOf(const fs::path &path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return "";
    return std::to_string(info.st_ino) + "@" + std::to_string(info.st_mtim.tv_sec) + "." +
           std::to_string(info.st_mtim.tv_nsec);
}

class SavedRunProcess : public ::testing::Test {
protected:
    fs::path run() const { return home_.localFolder() / ZerelGame::SAVE_FILE; }
    fs::path loading() const { return run().string() + ZerelGame::LOADING_SUFFIX; }
    fs::path aside() const { return home_.localFolder() / ZerelGame::KEPT_SAVE_FILE; }

    // A first play on a new data folder, closed once its run is written: the folder holds a saved run.
    std::string playedFolder() {
        GameProcess game(options());
        EXPECT_TRUE(game.start());
        EXPECT_TRUE(game.waitForFile(run(), START)) << game.output();
        game.terminate();
        EXPECT_EQ(game.wait(START), 0) << game.output();
        return processFileText(run());
    }
    // A start that the seam kills at the step it names.
    void killedAt(const std::string &step) {
        GameProcess::Options killed = options();
        killed.environment.emplace_back("ZEREL_KILL_AT", step);
        GameProcess game(killed);
        ASSERT_TRUE(game.start());
        EXPECT_EQ(game.wait(START), KILLED_AT_STEP) << "not killed at " << step << "\n" << game.output();
    }
    // A start that restores the run (the rebuilt run replaces its file and the count of loads goes), then closes;
    // its output.
    std::string restoredStart() {
        GameProcess game(options());
        const std::string before = versionOf(run());
        EXPECT_TRUE(game.start());
        auto deadline = std::chrono::steady_clock::now() + START;
        while (game.running() && std::chrono::steady_clock::now() < deadline &&
               (versionOf(run()) == before || fs::exists(loading())))
            std::this_thread::sleep_for(5ms);
        EXPECT_NE(versionOf(run()), before) << "the run was not restored\n" << game.output();
        EXPECT_FALSE(fs::exists(loading()));
        game.terminate();
        EXPECT_EQ(game.wait(START), 0) << game.output();
        return game.output();
    }
    // A start that ends on the main menu (nothing to restore), closed once it has had the time to load; its
    // output.
    std::string startOnTheMenu(const std::string &awaited) {
        GameProcess game(options());
        EXPECT_TRUE(game.start());
        EXPECT_TRUE(game.waitForLine(awaited, START)) << game.output();
        game.terminate();
        EXPECT_EQ(game.wait(START), 0) << game.output();
        return game.output();
    }
    GameProcess::Options options() const {
        GameProcess::Options given;
        given.dataHome = home_.dataHome();
        return given;
    }

    // Only its data folder is used: every start is a process of its own on it.
    GameProcess home_;
};

TEST_F(SavedRunProcess, AClosedWindowEndsTheGameCleanlyWithItsRunKept) {
    const std::string saved = playedFolder();
    EXPECT_FALSE(ZerelGame::checkedBody(saved).empty());
    restoredStart();
    EXPECT_FALSE(ZerelGame::checkedBody(processFileText(run())).empty());
}

// A kill at any step of a start (the count of loads written, the run rebuilt and written again through its
// temporary file, the count let go) leaves the run, which the next start restores whole.
TEST_F(SavedRunProcess, AStartKilledAtAnyStepKeepsTheRun) {
    const std::string saved = playedFolder();
    const std::string body = ZerelGame::checkedBody(saved);
    ASSERT_FALSE(body.empty());
    for (const char *step : {"world.json.loading:written", "world.json.loading:replaced", "world.json:written",
                             "world.json:replaced", "world.json:restored"}) {
        SCOPED_TRACE(step);
        killedAt(step);
        EXPECT_TRUE(fs::exists(run()));
        std::string output = restoredStart();
        EXPECT_EQ(output.find("saved run"), std::string::npos) << output;
        EXPECT_EQ(ZerelGame::checkedBody(processFileText(run())), body);
        EXPECT_FALSE(fs::exists(aside()));
    }
}

// A run whose loads fail at two starts (here each is killed as it loads) is set aside at the third, which opens
// on the main menu; a kill as it is set aside leaves nothing of it to load again.
TEST_F(SavedRunProcess, ARunThatFailsToLoadTwiceIsSetAside) {
    for (bool killedAsideToo : {false, true}) {
        SCOPED_TRACE(killedAsideToo ? "killed as it is set aside" : "set aside");
        fs::remove_all(home_.gameFolder());
        const std::string saved = playedFolder();
        killedAt("world.json.loading:replaced");
        killedAt("world.json:written");
        ASSERT_TRUE(fs::exists(run()));
        if (killedAsideToo) {
            killedAt("world.json:set-aside");
            EXPECT_TRUE(fs::exists(loading()));
            // The next start lets the count of a run gone go, and opens on the main menu.
            GameProcess game(options());
            ASSERT_TRUE(game.start());
            EXPECT_TRUE(game.waitForFile(loading(), START, false)) << game.output();
            game.terminate();
            EXPECT_EQ(game.wait(START), 0) << game.output();
        } else {
            startOnTheMenu("brought the game down as it loaded; set aside as world.json.bad");
        }
        EXPECT_FALSE(fs::exists(run()));
        EXPECT_FALSE(fs::exists(loading()));
        EXPECT_EQ(processFileText(aside()), saved);
    }
}

// A store of the game's own that cannot be read as the run is rebuilt (a folder where the tutorial's progress
// file should be) costs nothing of the run: the run is restored with that store's defaults, and again once the
// store is mended.
TEST_F(SavedRunProcess, AnotherStoresFailureKeepsTheRun) {
    const std::string saved = playedFolder();
    const fs::path store = home_.libraryFolder() / "puzzle.prog.plist";
    const std::string progress = processFileText(store);
    fs::remove(store);
    fs::create_directory(store);
    restoredStart();
    EXPECT_EQ(ZerelGame::checkedBody(processFileText(run())), ZerelGame::checkedBody(saved));
    EXPECT_FALSE(fs::exists(aside()));
    EXPECT_TRUE(fs::is_directory(store));

    fs::remove(store);
    std::ofstream(store) << progress;
    restoredStart();
    EXPECT_EQ(ZerelGame::checkedBody(processFileText(run())), ZerelGame::checkedBody(saved));
}

} // namespace
} // namespace vuz::test
