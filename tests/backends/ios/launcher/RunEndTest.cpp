// The end of a descent played through the launcher: the warrior's death records the run whole (its score and
// its streak) even when the game is closed during the fade that follows, and the dead run's world is freed once
// the next run plays.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "backends/ios/IOSPreferences.h"
#include "backends/ios/launcher/GameDriver.h"
#include "engine/GameScreen.h"
#include "engine/HUD/HUD.h"
#include "engine/ability/InspectAbility.h"
#include "engine/component/Mortality.h"
#include "engine/entity/Player.h"
#include "engine/managers/MM.h"
#include "engine/tile/Terrain.h"
#include "engine/tile/Tile.h"
#include "engine/world/Level.h"
#include "engine/world/World.h"
#include "game/mode/FleeceMode.h"
#include "game/mode/PuzzleEnum.h"
#include "game/monsters/TavrinoDemon.h"
#include "game/screens/BaseMenuScreen.h"
#include "vuz/Preferences.h"
#include "vuz/scenes/scene2d/Stage.h"

namespace vuz {
namespace {

namespace fs = std::filesystem;
using zerel::MM;
using zerel::World;

class RunEnd : public test::GameDriver {
protected:
    // From the descent's lobby, a new run on its first board with the menus closed.
    void embark() {
        ASSERT_NE(menuScreen(), nullptr);
        click(*menuScreen()->stage, MM::format("MENU_FLEECE_EMBARK"));
        settle();
        ASSERT_TRUE(onTheBoard());
        dismissMenus();
    }
    // A returning player's descent, on its first board.
    void embarkReturning() {
        launchThroughMenus({"MENU_MAIN_FLEECE"});
        embark();
    }
    // The warrior at one heart waits near a demon, which kills it: a sword beside it, or a bow two tiles away.
    void killTheWarrior(bool shot) {
        auto &player = *World::getNotNullInstance().player;
        dynamic_cast<zerel::PlayerMortality &>(*player.mortality).setHP(1);
        zerel::Tile *here = player.getTile();
        for (int32_t dir = 0; dir < 6; dir++) {
            Ref<zerel::Tile> next = here->getTileInDir(dir);
            if (next && shot) next = next->getTileInDir(dir);
            if (!next || next->isBlocked() || !next->getEntities().empty() ||
                &next->getTerrain() != &zerel::Terrain::FLOOR())
                continue;
            if (shot)
                zerel::TavrinoDemon::createBow(next.get());
            else
                zerel::TavrinoDemon::createSword(next.get());
            break;
        }
        // It wakes and strikes within a few turns of waiting.
        for (int i = 0; i < 2000 && World::getNotNullInstance().getState() != World::TurnState::GAMEOVER; i++) {
            if (World::getNotNullInstance().getState() == World::TurnState::WAITING_FOR_PLAYER) player.setTurnTaken();
            frames(1);
        }
        ASSERT_EQ(World::getNotNullInstance().getState(), World::TurnState::GAMEOVER);
    }
    fs::path scoreFile() { return harness().home() / "Library/local/fleece-scores.json"; }
    int32_t streak() { return IOSPreferences::open("fleece.prog")->getInteger(zerel::FleeceMode::STREAK_KEY, -1); }
};

// Each dead run goes once the next run plays: three deaths, a new run after each, and a turn of the last leave
// none of the dead warriors and none of their boards in memory.
TEST_F(RunEnd, EveryDeadRunIsFreed) {
    embarkReturning();
    std::vector<std::weak_ptr<zerel::Player>> warriors;
    std::vector<std::weak_ptr<zerel::Level>> boards;
    std::vector<std::weak_ptr<World>> worlds;
    for (int death = 0; death < 3; death++) {
        SCOPED_TRACE(death);
        warriors.push_back(World::getNotNullInstance().player);
        boards.push_back(World::getNotNullInstance().level);
        worlds.push_back(World::I);
        killTheWarrior(death != 1);
        for (int i = 0; i < 120 && !hud().gameMenuVisible; i++)
            frames(1);
        ASSERT_TRUE(hud().gameMenuVisible) << "no summary after the death";
        frames(15);
        click(*hud().stage, MM::format("MENU_MISC_OK"));
        settle();
        if (death % 2 == 1) {
            // From the descent's lobby up to the main menu, and a new descent from there.
            ASSERT_NE(menuScreen(), nullptr);
            Actor *back = backButton(*menuScreen());
            ASSERT_NE(back, nullptr);
            click(*menuScreen()->stage, *back);
            settle();
            ASSERT_NE(menuScreen(), nullptr);
            click(*menuScreen()->stage, MM::format("MENU_MAIN_FLEECE"));
            settle();
        }
        embark();
    }
    // A turn of the new run: the warrior waits, the monsters move.
    World::getNotNullInstance().player->setTurnTaken();
    frames(60);
    for (size_t i = 0; i < warriors.size(); i++) {
        EXPECT_TRUE(warriors[i].expired()) << "the warrior of death " << i << " is still held";
        EXPECT_TRUE(boards[i].expired()) << "the board of death " << i << " is still held";
        EXPECT_TRUE(worlds[i].expired() || worlds[i].lock() == World::I)
            << "the world of death " << i << " is still held";
    }
}

// A lesson lost and restarted, three times, and a turn of the last: none of the lost lessons' warriors or boards
// is left in memory, though the warrior died with tiles in his reach and the world goes on.
TEST_F(RunEnd, EveryRestartedLessonIsFreed) {
    launchThroughMenus({"MENU_MAIN_TUTORIAL"});
    ASSERT_NE(menuScreen(), nullptr);
    click(*menuScreen()->stage, MM::format(zerel::PuzzleEnum::values().front()->nameKey));
    settle();
    dismissMenus();
    ASSERT_TRUE(onTheBoard());
    std::vector<std::weak_ptr<zerel::Player>> warriors;
    std::vector<std::weak_ptr<zerel::Level>> boards;
    for (int death = 0; death < 3; death++) {
        SCOPED_TRACE(death);
        warriors.push_back(World::getNotNullInstance().player);
        boards.push_back(World::getNotNullInstance().level);
        // He looks over the tiles in his reach as he dies.
        auto &warrior = *World::getNotNullInstance().player;
        warrior.setTargeting(warrior.inspect.get());
        killTheWarrior(death != 1);
        for (int i = 0; i < 120 && !hud().gameMenuVisible; i++)
            frames(1);
        ASSERT_TRUE(hud().gameMenuVisible) << "no hint after the death";
        frames(15);
        click(*hud().stage, MM::format("MENU_PUZZLE_RESTART"));
        settle();
        dismissMenus();
        ASSERT_TRUE(onTheBoard());
    }
    World::getNotNullInstance().player->setTurnTaken();
    frames(60);
    for (size_t i = 0; i < warriors.size(); i++) {
        EXPECT_TRUE(warriors[i].expired()) << "the warrior of lesson " << i << " is still held";
        EXPECT_TRUE(boards[i].expired()) << "the board of lesson " << i << " is still held";
    }
}

// The game closed during the fade after the death, at several moments, has recorded the run's end: its score
// and its streak; launched again it opens without the run.
TEST_F(RunEnd, AGameClosedRightAfterADeathHasRecordedTheRun) {
    embarkReturning();
    for (int closedAfter : {0, 12, 30, 100}) {
        SCOPED_TRACE("closed after " + std::to_string(closedAfter) + " frames");
        auto before = readFile(scoreFile());
        killTheWarrior(true);
        frames(closedAfter);
        relaunch();
        settle();
        EXPECT_NE(readFile(scoreFile()), before) << "no score recorded";
        EXPECT_NE(readFile(scoreFile()).find("\"total\""), std::string::npos) << readFile(scoreFile());
        EXPECT_EQ(streak(), 0);
        EXPECT_FALSE(onTheBoard());
        EXPECT_FALSE(fs::exists(harness().home() / "Library/local/world.json"));
        // A new run for the next case.
        ASSERT_NE(menuScreen(), nullptr);
        click(*menuScreen()->stage, MM::format("MENU_MAIN_FLEECE"));
        settle();
        embark();
    }
}

} // namespace
} // namespace vuz
