// The end of a descent in the built game as the player runs it, a process of its own with a real window on a
// desktop (Xvfb with openbox): the warrior dies, and the player closes the window during the fade that follows.
// The saved run it starts on is made here with the game's own code, at the window's size, and the tile the
// warrior steps onto is found on its board.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "backends/ios/IOSPreferences.h"
#include "backends/ios/launcher/GameDriver.h"
#include "engine/HUD/HUD.h"
#include "engine/Mode.h"
#include "engine/component/Mortality.h"
#include "engine/entity/Player.h"
#include "engine/managers/MM.h"
#include "engine/tile/Terrain.h"
#include "engine/tile/Tile.h"
#include "engine/world/World.h"
#include "game/mode/FleeceMode.h"
#include "game/monsters/TavrinoDemon.h"
#include "game/screens/BaseMenuScreen.h"
#include "support/TempDir.h"
#include "support/ios/DesktopWindow.h"
#include "support/ios/GameProcess.h"
#include "support/ios/ScopedVariables.h"
#include "support/ios/VirtualDisplay.h"
#include "vuz/scenes/scene2d/Stage.h"

namespace vuz {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
namespace window = test::desktopwindow;
using zerel::MM;
using zerel::World;

// Loaded machines and the sanitizer build start the game slowly.
constexpr auto LAUNCH_WAIT = 120s;
// A window that fits the virtual desktop with its title bar: the game's board at the size it has here.
const char *const DEVICE = "x86_64:390x640@1";
// The streak the run starts with; its death sets it to none.
constexpr int32_t STREAK = 3;

class RunEndProcess : public test::GameDriver {
protected:
    RunEndProcess() : GameDriver("offscreen", platform::SimulatedDevice::parse(DEVICE)) {}

    // A returning player's descent on its first board, with the warrior at one heart and a demon's bow two tiles
    // away, saved and launched again from its file as the game process will be; the window point of a free tile
    // beside the warrior, in the direction away from the bow.
    void prepare(int &x, int &y) {
        launchThroughMenus({"MENU_MAIN_FLEECE"});
        ASSERT_NE(menuScreen(), nullptr);
        click(*menuScreen()->stage, MM::format("MENU_FLEECE_EMBARK"));
        settle();
        ASSERT_TRUE(onTheBoard());
        dismissMenus();
        World &world = World::getNotNullInstance();
        dynamic_cast<zerel::PlayerMortality &>(*world.player->mortality).setHP(1);
        int32_t bow = -1;
        zerel::Tile *here = world.player->getTile();
        for (int32_t dir = 0; dir < 6 && bow < 0; dir++) {
            Ref<zerel::Tile> next = here->getTileInDir(dir);
            if (next) next = next->getTileInDir(dir);
            if (!free(next.get()) || !free(here->getTileInDir(dir).get()) ||
                !free(here->getTileInDir((dir + 3) % 6).get()))
                continue;
            zerel::TavrinoDemon::createBow(next.get());
            bow = dir;
        }
        ASSERT_GE(bow, 0) << "no room for the bow";
        world.mode->forceProgress(zerel::FleeceMode::STREAK_KEY, STREAK);
        game().saveWorldToFile();
        relaunch();
        settle();
        dismissMenus();
        ASSERT_TRUE(onTheBoard());
        zerel::Tile *away = World::getNotNullInstance().player->getTile()->getTileInDir((bow + 3) % 6).get();
        ASSERT_NE(away, nullptr);
        ASSERT_TRUE(tilePoint(hud(), *away, x, y)) << "the tile away from the bow does not show";
    }
    static bool free(zerel::Tile *tile) {
        return tile != nullptr && !tile->isBlocked() && tile->getEntities().empty() &&
               &tile->getTerrain() == &zerel::Terrain::FLOOR();
    }
    // The streak the game's store holds in the game folder; -1 when it holds none.
    static int32_t streakIn(const fs::path &gameFolder) {
        test::ScopedVariables home({{"HOME", gameFolder.string()}});
        return IOSPreferences::open("fleece.prog")->getInteger(zerel::FleeceMode::STREAK_KEY, -1);
    }
};

// The warrior shot on his first step, and the window closed as the player closes it (the window manager's close)
// at moments of the fade after the death: the game ends cleanly with the run's end recorded whole (its score and
// its streak) and no run left to restore.
TEST_F(RunEndProcess, AWindowClosedRightAfterADeathEndsCleanlyWithTheRunRecorded) {
    if (!test::VirtualDisplay::installed()) GTEST_SKIP() << "needs Xvfb";
    ASSERT_TRUE(test::VirtualDisplay::shared().up());
    if (!test::VirtualDisplay::shared().managed()) GTEST_SKIP() << "needs openbox";
    if (!window::canAskSize()) GTEST_SKIP() << "needs xdotool";
    int x = 0, y = 0;
    ASSERT_NO_FATAL_FAILURE(prepare(x, y));
    test::TempDir prepared;
    fs::copy(harness().home() / "Library", prepared.path() / "Library", fs::copy_options::recursive);
    // The step kills the warrior here: the saved run is one whose first step ends it.
    clickAt(x, y);
    for (int i = 0; i < 600 && World::getNotNullInstance().getState() != World::TurnState::GAMEOVER; i++)
        frames(1);
    ASSERT_EQ(World::getNotNullInstance().getState(), World::TurnState::GAMEOVER) << "the step did not kill";

    for (auto closedAfter : {200ms, 500ms}) {
        SCOPED_TRACE("closed " + std::to_string(closedAfter.count()) + " ms after the death");
        test::GameProcess::Options options;
        options.display = test::VirtualDisplay::shared().display();
        options.environment.emplace_back("ZEREL_DEVICE", DEVICE);
        test::GameProcess game(options);
        fs::create_directories(game.gameFolder());
        fs::copy(prepared.path() / "Library", game.libraryFolder(), fs::copy_options::recursive);
        const fs::path run = game.localFolder() / zerel::ZerelGame::SAVE_FILE;
        const fs::path loading = run.string() + zerel::ZerelGame::LOADING_SUFFIX;
        const fs::path scores = game.localFolder() / "fleece-scores.json";
        const std::string scoresBefore = readFile(scores);
        ASSERT_TRUE(game.start());
        // Restored: the count of loads is written and let go once the board is rebuilt.
        ASSERT_TRUE(game.waitForFile(loading, LAUNCH_WAIT)) << game.output();
        ASSERT_TRUE(game.waitForFile(loading, LAUNCH_WAIT, false)) << game.output();
        unsigned long shown = 0;
        for (auto deadline = std::chrono::steady_clock::now() + LAUNCH_WAIT;
             shown == 0 && game.running() && std::chrono::steady_clock::now() < deadline;
             std::this_thread::sleep_for(20ms))
            shown = window::windowOfProcess(game.pid());
        ASSERT_NE(shown, 0u) << "no window\n" << game.output();
        // Taps until the step is taken: the board may still be fading in. The death deletes the saved run.
        bool died = false;
        for (int tap = 0; tap < 20 && !died; tap++) {
            ASSERT_TRUE(window::clickAt(shown, x, y)) << "xdotool failed";
            died = game.waitForFile(run, 1s, false);
        }
        ASSERT_TRUE(died) << "the warrior did not die\n" << game.output();
        std::this_thread::sleep_for(closedAfter);
        ASSERT_TRUE(window::askClose(shown));
        EXPECT_EQ(game.wait(LAUNCH_WAIT), 0) << game.output();
        EXPECT_NE(readFile(scores), scoresBefore) << "no score recorded\n" << game.output();
        EXPECT_NE(readFile(scores).find("\"total\""), std::string::npos) << readFile(scores);
        EXPECT_EQ(streakIn(game.gameFolder()), 0);
        EXPECT_FALSE(fs::exists(run));
        EXPECT_FALSE(fs::exists(loading));
    }
}

} // namespace
} // namespace vuz
