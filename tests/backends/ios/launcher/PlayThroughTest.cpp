// The game played through the launcher as a player plays it, headless, by mouse clicks and keys: every entry of
// the main menu and of the pause menu, every option in both tile arts and all seven languages, and a seeded
// descent to the first ladder. Run under the sanitizers, a screen, stage or world used after it was let go
// ends the run with a report.

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "backends/ios/IOSPreferences.h"
#include "backends/ios/launcher/GameDriver.h"
#include "engine/GameScreen.h"
#include "engine/HUD/HUD.h"
#include "engine/HUD/Resource.h"
#include "engine/ai/Mind.h"
#include "engine/common/NameGenerator.h"
#include "engine/entity/Monster.h"
#include "engine/entity/Player.h"
#include "engine/managers/MM.h"
#include "engine/menu/BaseMenu.h"
#include "engine/menu/BaseMenuSelection.h"
#include "engine/menu/GameMenu.h"
#include "engine/tile/Terrain.h"
#include "engine/tile/Tile.h"
#include "engine/world/Level.h"
#include "engine/world/World.h"
#include "game/features/Altar.h"
#include "game/features/Fleece.h"
#include "game/mode/ChallengeMode.h"
#include "game/mode/FleeceMode.h"
#include "game/screens/BaseMenuScreen.h"
#include "game/screens/ChallengePickerScreen.h"
#include "game/screens/LanguagePickerScreen.h"
#include "game/screens/MainMenuScreen.h"
#include "game/screens/OptionsScreen.h"
#include "game/upgrades/Choice.h"
#include "game/zone/FleeceZone.h"
#include "platform/GameKit/GameCenterService.h"
#include "platform/UIKit/SimulatedDevice.h"
#include "platform/UIKit/UIApplication.h"
#include "support/TempDir.h"
#include "support/ios/DesktopEvents.h"
#include "vuz/Preferences.h"
#include "vuz/math/MathUtils.h"
#include "vuz/math/RandomXS128.h"
#include "vuz/math/Vector2.h"
#include "vuz/scenes/scene2d/Stage.h"
#include "vuz/scenes/scene2d/ui/Button.h"
#include "vuz/scenes/scene2d/ui/ScrollPane.h"
#include "vuz/scenes/scene2d/ui/Table.h"

namespace vuz {
namespace {

namespace fs = std::filesystem;
using zerel::MM;
using zerel::World;
using zerel::ZerelGame;

class PlayThrough : public test::GameDriver {
protected:
    // A returning player: the game starts on the main menu.
    void launchReturning() {
        auto prefs = IOSPreferences::open(".tavrino");
        prefs->putBoolean("doneFirstPlay", true);
        prefs->flush();
        harness().launch();
        settle();
    }

    zerel::BaseMenuScreen &menu() {
        zerel::BaseMenuScreen *shown = menuScreen();
        if (shown == nullptr) throw std::runtime_error("no front-end screen is shown");
        return *shown;
    }
    // The button reading the text of that key in the language shown, then the next screen.
    void choose(const char *key) {
        click(*menu().stage, MM::format(key));
        settle();
    }
    void goUp() {
        Actor *back = backButton(menu());
        ASSERT_NE(back, nullptr);
        click(*menu().stage, *back);
        settle();
    }
    // Up from wherever the front end is, to the main menu.
    void upToMainMenu() {
        for (int i = 0; i < 4 && screen<zerel::MainMenuScreen>() == nullptr; i++)
            goUp();
        ASSERT_NE(screen<zerel::MainMenuScreen>(), nullptr);
    }

    // Every entry of the main menu: each shows its screen, whose way up leads back.
    void visitTheMainMenu() {
        for (const char *entry : {"MENU_MAIN_TUTORIAL", "MENU_MAIN_FLEECE", "MENU_MAIN_CHALLENGE", "MENU_ACH_TITLE"}) {
            SCOPED_TRACE(entry);
            choose(entry);
            EXPECT_EQ(screen<zerel::MainMenuScreen>(), nullptr);
            ASSERT_NE(menuScreen(), nullptr);
            if (std::string(entry) == "MENU_MAIN_CHALLENGE")
                for (const char *more : {"MENU_CHALLENGE_DIFFICULTY_0", "MENU_CHALLENGE_DIFFICULTY_1"}) {
                    choose(more);
                    ASSERT_NE(menuScreen(), nullptr);
                    goUp();
                    if (screen<zerel::MainMenuScreen>() != nullptr) choose(entry);
                }
            upToMainMenu();
        }
    }

    // On the options screen: every option but the tile art flipped and flipped back, each click changing the
    // setting it names.
    void flipEveryOption() {
        ZerelGame &g = game();
        struct Option {
            const char *key;
            std::function<bool()> value;
        };
        const Option options[] = {
            {"MENU_OPTIONS_SOUND", [&g] { return g.isSoundEnabled(); }},
            {"MENU_OPTIONS_MUSIC", [&g] { return g.isMusicEnabled(); }},
            {"MENU_OPTIONS_SWIPE", [&g] { return g.isSwipeEnabled(); }},
            {"MENU_OPTIONS_FAT_FINGER", [&g] { return g.isConfimActionsEnabled(); }},
            {"MENU_OPTIONS_KEEP_SCREEN_ON", [&g] { return g.isWakeLockEnabled(); }},
            {"MENU_OPTIONS_SHOW_PRAYER_ICONS", [&g] { return g.isShowPrayerIcons(); }},
        };
        for (const Option &option : options) {
            SCOPED_TRACE(option.key);
            if (find(menu().stage->getRoot(), MM::format(option.key)) == nullptr) {
                // Offered off the iOS layout only.
                EXPECT_TRUE(g.iosLayout);
                continue;
            }
            bool before = option.value();
            for (int i = 0; i < 2; i++) {
                click(*menu().stage, MM::format(option.key));
                frames(2);
                EXPECT_EQ(option.value(), i == 0 ? !before : before);
            }
        }
    }

    // From the options screen: the language picker, the language chosen, and back on the options in it.
    void pickLanguage(const std::string &code, const std::string &name) {
        choose("MENU_LANGUAGE_TITLE");
        ASSERT_NE(screen<zerel::LanguagePickerScreen>(), nullptr);
        click(*menu().stage, name);
        settle();
        ASSERT_NE(screen<zerel::OptionsScreen>(), nullptr);
        EXPECT_EQ(game().prefs->getString("locale"), code);
    }

    // The tile-art option: the options screen is built anew (and a run in progress rebuilt in the new art).
    void switchTheArt() {
        bool before = game().isSaTilesEnabled();
        choose("MENU_OPTIONS_LEGACY_GRAPHICS");
        EXPECT_EQ(game().isSaTilesEnabled(), !before);
    }

    // The board's modal menus.
    // The pause menu, opened by its button at the end of the action bar.
    void openThePauseMenu() {
        dismissMenus();
        auto &bar = hud().actionBar->getChildren();
        ASSERT_GT(bar.size, 0);
        click(*hud().stage, *bar.get(bar.size - 1));
        frames(15);
        ASSERT_TRUE(hud().gameMenuVisible);
    }
    void choosePaused(const char *key) {
        openThePauseMenu();
        click(*hud().stage, MM::format(key));
        settle();
    }

    fs::path saveFile() { return harness().home() / "Library/local" / ZerelGame::SAVE_FILE; }

    // A returning player's seeded descent, on its first board with the menus closed.
    void embarkSeeded() {
        launchReturning();
        seededBoard();
    }
    // From the main menu, a descent on seed 46; its first board as one character per tile.
    std::string seededBoard() {
        choose("MENU_MAIN_FLEECE");
        MathUtils::random_().setSeed(46);
        choose("MENU_FLEECE_EMBARK");
        if (!onTheBoard()) throw std::runtime_error("the descent did not start");
        dismissMenus();
        std::string board;
        for (auto &tile : zerel::Level::sortedTileList())
            board += tile->getChar();
        return board;
    }

    int32_t depth() {
        auto *mode = dynamic_cast<zerel::FleeceMode *>(World::getNotNullInstance().mode.get());
        return mode != nullptr && mode->hz ? mode->hz->depth : 0;
    }
    // Walks the warrior to the level's ladder by tapping it, again whenever the walk stops, until the next
    // level shows. Where taps on the ladder leave the warrior standing (a demon in the way), every other tap goes
    // to a free neighbouring tile, nearest the ladder first, as a player steps around or past it. False when the
    // warrior died on the way.
    bool walkToTheLadder() {
        int32_t start = depth();
        zerel::Level *level = World::getNotNullInstance().level.get();
        zerel::Tile *tappedFrom = nullptr;
        int stuck = 0;
        for (int turn = 0; turn < 400; turn++) {
            World &world = World::getNotNullInstance();
            if (world.getState() == World::TurnState::GAMEOVER) return false;
            // The next level is made once the board has faded out.
            if (depth() > start && world.level.get() != level &&
                world.getState() == World::TurnState::WAITING_FOR_PLAYER)
                return true;
            dismissMenus();
            if (world.getState() != World::TurnState::WAITING_FOR_PLAYER || !world.player->getTile()) {
                frames(4);
                continue;
            }
            zerel::Tile *ladder = nullptr;
            for (auto &tile : zerel::Level::sortedTileList())
                if (tile->hasExit()) ladder = tile.get();
            if (ladder == nullptr) throw std::runtime_error("the level has no ladder");
            zerel::Tile *here = world.player->getTile();
            stuck = here == tappedFrom ? stuck + 1 : 0;
            tappedFrom = here;
            zerel::Tile *target = ladder;
            if (stuck >= 4 && stuck % 2 == 0) {
                std::vector<zerel::Tile *> free;
                for (const auto &next : here->getNeighbours())
                    if (next->isWalkable() && !next->isBlocked()) free.push_back(next.get());
                std::stable_sort(free.begin(), free.end(), [&](zerel::Tile *a, zerel::Tile *b) {
                    return a->getRange(ladder) < b->getRange(ladder);
                });
                if (!free.empty()) target = free[static_cast<size_t>(stuck / 2 - 2) % free.size()];
            }
            int x = 0, y = 0;
            if (!tilePoint(hud(), *target, x, y))
                throw std::runtime_error("the ladder or the way to it is not in view");
            clickAt(x, y);
            frames(6);
        }
        throw std::runtime_error("the warrior never reached the ladder");
    }
};

TEST_F(PlayThrough, EveryMenuAndOptionInBothArtsAndEveryLanguage) {
    launchReturning();
    ASSERT_NE(screen<zerel::MainMenuScreen>(), nullptr);
    const bool art = game().isSaTilesEnabled();
    for (int pass = 0; pass < 2; pass++) {
        SCOPED_TRACE(pass == 0 ? "first art" : "second art");
        visitTheMainMenu();
        choose("MENU_OPTIONS_TITLE");
        for (const auto &[code, name] : zerel::LanguagePickerScreen::locales) {
            SCOPED_TRACE(code);
            pickLanguage(code, name);
            flipEveryOption();
        }
        EXPECT_GE(screenshot(std::string("play-through-options-") + (pass == 0 ? "art" : "classic")), 4u);
        choose("MENU_CREDITS_TITLE");
        ASSERT_NE(menuScreen(), nullptr);
        goUp();
        ASSERT_NE(screen<zerel::OptionsScreen>(), nullptr);
        switchTheArt();
        ASSERT_NE(screen<zerel::OptionsScreen>(), nullptr);
        flipEveryOption();
        upToMainMenu();
        EXPECT_GE(screenshot(std::string("play-through-main-") + (pass == 0 ? "classic" : "art")), 4u);
    }
    EXPECT_EQ(game().isSaTilesEnabled(), art);
}

// The challenges' lobby fades out for a moment after a tap on a difficulty, whose lobby comes with a world of its
// own; a tap on the daily challenge in that moment begins nothing, and the difficulty's lobby comes.
TEST_F(PlayThrough, TheDailyChallengeTappedAsItsLobbyFadesOutBeginsNothing) {
    launchReturning();
    for (const char *difficulty : {"MENU_CHALLENGE_DIFFICULTY_0", "MENU_CHALLENGE_DIFFICULTY_1"}) {
        SCOPED_TRACE(difficulty);
        choose("MENU_MAIN_CHALLENGE");
        zerel::BaseMenuScreen *lobby = &menu();
        click(*lobby->stage, MM::format(difficulty));
        ASSERT_EQ(menuScreen(), lobby) << "the lobby is gone at once";
        click(*lobby->stage, MM::format("MENU_FLEECE_EMBARK"));
        settle();
        EXPECT_FALSE(World::isInstanceMidGame());
        EXPECT_FALSE(fs::exists(saveFile()));
        ASSERT_NE(menuScreen(), nullptr);
        EXPECT_NE(menuScreen(), lobby);
        upToMainMenu();
    }
}

// The game service answers on a thread of its own. An answer still on its way as the game is closed and launched
// again in this process (held here until the next launch's application is made) reaches the launch that asked
// for it, never the next one.
TEST_F(PlayThrough, AGameServiceAnswerOnItsWayAtARelaunchReachesOnlyTheLaunchThatAskedForIt) {
    platform::GameCenterService &service = platform::GameCenterService::shared();
    service.drain();
    service.configure(platform::GameCenterService::SignIn::SignedIn);
    launchReturning();
    service.drain();
    const platform::UIApplication *closing = &harness().system();
    service.async([closing] {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(1);
        for (const platform::UIApplication *shown = closing;
             (shown == closing || shown == nullptr) && std::chrono::steady_clock::now() < until;
             shown = platform::UIApplication::sharedApplication())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    game().backend->beginUserInitiatedSignIn();
    relaunch([&service](const fs::path &) { service.drain(); });
    settle();
    service.drain();
    frames(1);
    EXPECT_EQ(game().getOnlineGameServiceStatus(), zerel::ZerelBackend::SigninStatus::LOGGED_IN);
}

TEST_F(PlayThrough, TheSeededDescentToTheFirstLadderAndEveryPauseMenuEntry) {
    embarkSeeded();

    // The pause menu's own entries: each opens and closes again onto the board.
    for (const char *entry : {"MENU_PAUSE_RESUME", "MENU_FLEECE_PRAYERS", "MENU_CONDUCT_TITLE", "MENU_MISC_SCORE"}) {
        SCOPED_TRACE(entry);
        choosePaused(entry);
        dismissMenus();
        ASSERT_TRUE(onTheBoard());
        EXPECT_FALSE(hud().gameMenuVisible);
    }

    // The options from the pause menu, in both arts; switching the art rebuilds the board and returns to it.
    for (int pass = 0; pass < 2; pass++) {
        SCOPED_TRACE(pass);
        choosePaused("MENU_OPTIONS_TITLE");
        ASSERT_NE(screen<zerel::OptionsScreen>(), nullptr);
        flipEveryOption();
        goUp();
        ASSERT_TRUE(onTheBoard());
        choosePaused("MENU_OPTIONS_TITLE");
        switchTheArt();
        settle();
        ASSERT_TRUE(onTheBoard()) << "the board comes back in the new art";
        ASSERT_TRUE(World::isInstanceMidGame());
        EXPECT_GE(screenshot(std::string("play-through-board-") + (pass == 0 ? "classic" : "art")), 4u);
    }

    // The demons' moves draw on the generator the animations draw on, so the frames drawn so far would steer them.
    MathUtils::random_().setSeed(46);
    ASSERT_TRUE(walkToTheLadder()) << "the seeded warrior dies on the way";
    EXPECT_EQ(depth(), 2);
    settle();
    EXPECT_GE(screenshot("play-through-depth-2"), 4u);
    EXPECT_TRUE(fs::exists(saveFile()));

    choosePaused("MENU_MISC_ABANDON");
    EXPECT_FALSE(World::isInstanceMidGame());
    ASSERT_NE(menuScreen(), nullptr);
    EXPECT_FALSE(fs::exists(saveFile()));
    upToMainMenu();
}

// A seed gives one board, in the session's first run as in any later one. Run in a fresh process, where the game
// builds what it builds once for the whole session.
TEST_F(PlayThrough, ASeedGivesItsBoardInTheSessionsFirstRunAsLater) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            launchReturning();
            std::string first = seededBoard();
            choosePaused("MENU_MISC_ABANDON");
            upToMainMenu();
            std::string later = seededBoard();
            std::_Exit(!first.empty() && first == later ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// Settings of the wrong kind, as a hand-edited file holds them, read as their defaults: the game starts.
TEST_F(PlayThrough, SettingsOfTheWrongKindStillStartTheGame) {
    fs::create_directories(harness().home() / "Library");
    std::ofstream(harness().home() / "Library/.tavrino.plist")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>"
           "<key>doneFirstPlay</key><true/><key>soundEnabled</key><string>on</string>"
           "<key>lastVersion</key><string>30</string><key>locale</key><integer>2</integer></dict></plist>";
    harness().launch();
    settle();
    ASSERT_NE(screen<zerel::MainMenuScreen>(), nullptr);
    EXPECT_TRUE(game().isSoundEnabled());
    int reports = 0;
    for (const std::string &line : harness().log())
        reports += line.find("IOSPreferences: The preference ") != std::string::npos;
    EXPECT_EQ(reports, 3) << "each key once";
}

// Settings too damaged to read are set aside; the run saved beside them comes back, and the tutorial does not
// start over it.
TEST_F(PlayThrough, ADamagedSettingsFileKeepsTheSavedRun) {
    launchReturning();
    choose("MENU_MAIN_FLEECE");
    choose("MENU_FLEECE_EMBARK");
    ASSERT_TRUE(onTheBoard());
    const std::string run = readFile(saveFile());
    ASSERT_FALSE(run.empty());

    relaunch([](const fs::path &home) { std::ofstream(home / "Library/.tavrino.plist") << "<plist><dict><key>"; });
    settle();
    EXPECT_TRUE(fs::exists(harness().home() / "Library/.tavrino.plist.bad"));
    ASSERT_TRUE(onTheBoard());
    EXPECT_NE(dynamic_cast<zerel::FleeceMode *>(World::getNotNullInstance().mode.get()), nullptr);
    EXPECT_EQ(readFile(saveFile()), run);
}

// What the menu of an interaction on a cleared level changes is in the run written for it: closed right after
// taking the fleece and launched again, the warrior holds it; a prayer at an altar is made again once its turn
// has been played.
class ClearedLevel : public PlayThrough {
protected:
    // The board of a fresh descent with every monster gone.
    void clearedBoard() {
        embarkSeeded();
        clearMonsters();
    }
    static void clearMonsters() {
        std::vector<Ref<zerel::Entity>> monsters;
        zerel::Entity::M.each([&](const Ref<zerel::Entity> &entity) {
            if (dynamic_cast<zerel::Monster *>(entity.get())) monsters.push_back(entity);
        });
        for (auto &monster : monsters)
            monster->free();
        zerel::Mind::M.clear();
    }
    // A free floor tile beside the warrior that shows on the screen, with the entity put on it.
    zerel::Tile *besideTheWarrior(const Ref<zerel::Entity> &entity, int &x, int &y) {
        zerel::Tile *here = World::getNotNullInstance().player->getTile();
        for (int32_t dir = 0; dir < 6; dir++) {
            Ref<zerel::Tile> next = here->getTileInDir(dir);
            if (!next || next->isBlocked() || !next->getEntities().empty() ||
                &next->getTerrain() != &zerel::Terrain::FLOOR() || !tilePoint(hud(), *next, x, y))
                continue;
            entity->setAndMoveToTile(next.get());
            return next.get();
        }
        throw std::runtime_error("no free tile beside the warrior");
    }
    // Steps onto the tile at the window point and waits for the menu it offers.
    void stepOn(int x, int y) {
        clickAt(x, y);
        for (int i = 0; i < 60 && !hud().gameMenuVisible; i++)
            frames(1);
        ASSERT_TRUE(hud().gameMenuVisible) << "stepping there offers nothing";
        frames(15);
    }
    // The menu row (a choice or a button) whose text reads the given one: among the scrolling rows, or the
    // buttons kept under them.
    void chooseRow(const std::string &text) {
        Actor *label = find(*hud().gameMenu->scrollingTable, text);
        if (label == nullptr) label = find(*hud().gameMenu->buttonTable, text);
        ASSERT_NE(label, nullptr) << text;
        Actor *row = label;
        while (row != nullptr && dynamic_cast<zerel::BaseMenu::Selection *>(row) == nullptr &&
               dynamic_cast<Button *>(row) == nullptr)
            row = row->getParent();
        ASSERT_NE(row, nullptr) << text;
        click(*hud().stage, *row);
    }
    zerel::FleeceMode &descent() { return dynamic_cast<zerel::FleeceMode &>(*World::getNotNullInstance().mode); }
};

TEST_F(ClearedLevel, TheFleeceTakenIsHeldAfterARelaunch) {
    clearedBoard();
    int x = 0, y = 0;
    besideTheWarrior(make<zerel::Fleece>(), x, y);
    stepOn(x, y);
    chooseRow(MM::format("ENTITY_FLEECE_INTERACT"));
    ASSERT_TRUE(World::getNotNullInstance().player->hasFleece);

    relaunch();
    settle();
    ASSERT_TRUE(onTheBoard());
    EXPECT_TRUE(World::getNotNullInstance().player->hasFleece);
    EXPECT_EQ(zerel::Entity::M.findSingleOrNull<zerel::Fleece>(), nullptr) << "the fleece is back on the board";
}

TEST_F(ClearedLevel, APrayerMadeAtAnAltarIsMadeAfterARelaunch) {
    clearedBoard();
    // The level's own altar, or one brought, beside the warrior.
    Ref<zerel::Altar> altar = descent().hz->currentAltar;
    if (!altar) {
        altar = make<zerel::Altar>();
        altar->seed = 5;
        altar->setPrayable();
        descent().hz->currentAltar = altar;
    }
    int x = 0, y = 0;
    besideTheWarrior(altar, x, y);
    stepOn(x, y);
    // Restoration is offered but refused at full health; fortitude is taken.
    chooseRow(zerel::Choice::fortitude()->getName());
    ASSERT_EQ(descent().hz->choicesTaken.size, 1);
    settle();

    relaunch();
    settle();
    ASSERT_TRUE(onTheBoard());
    EXPECT_EQ(descent().hz->choicesTaken.size, 1);
    ASSERT_NE(descent().hz->currentAltar, nullptr);
    EXPECT_TRUE(descent().hz->currentAltar->isUsed()) << "the altar offers its prayers again";
}

// The altar's dialog, opened as the warrior steps against the altar, in a window of that many points: where it fits,
// its title and every offer show without scrolling; where it fits nowhere, it scrolls as a whole, title included,
// opens on its title whole in view, and the wheel brings its last offer into view.
class AltarDialog : public ClearedLevel, public ::testing::WithParamInterface<std::pair<double, double>> {};

TEST_P(AltarDialog, ShowsItsTitleAtTheStartAndReachesItsLastOffer) {
    platform::SimulatedDevice device;
    device.width = GetParam().first;
    device.height = GetParam().second;
    platform::SimulatedDevice::use(device);
    clearedBoard();
    Ref<zerel::Altar> altar = descent().hz->currentAltar;
    ASSERT_NE(altar, nullptr);
    int x = 0, y = 0;
    besideTheWarrior(altar, x, y);
    stepOn(x, y);
    zerel::GameMenu &dialog = *hud().gameMenu;
    ScrollPane &pane = *dialog.scroll;
    const float height = hud().stage->getHeight();
    auto inView = [&](Actor &actor) {
        Vector2 low(0, 0), high(actor.getWidth(), actor.getHeight());
        actor.localToStageCoordinates(low);
        actor.localToStageCoordinates(high);
        Vector2 paneLow(0, 0), paneHigh(pane.getWidth(), pane.getHeight());
        pane.localToStageCoordinates(paneLow);
        pane.localToStageCoordinates(paneHigh);
        return low.y >= std::max(0.0f, paneLow.y) - 0.5f && high.y <= std::min(height, paneHigh.y) + 0.5f;
    };
    Actor *title = find(*dialog.scrollingTable, altar->getFound());
    ASSERT_NE(title, nullptr) << "the title scrolls with the offers";
    EXPECT_TRUE(inView(*title)) << "the dialog opens on its title";
    const std::string size =
        std::to_string(static_cast<int>(device.width)) + "x" + std::to_string(static_cast<int>(device.height));
    screenshot("play-altar-" + size + "-opened");
    Actor *last = nullptr;
    auto &rows = dialog.scrollingTable->getChildren();
    for (int32_t i = 0; i < rows.size; i++)
        if (dynamic_cast<zerel::BaseMenu::Selection *>(rows.get(i).get())) last = rows.get(i).get();
    ASSERT_NE(last, nullptr);
    if (device.width == 343) {
        // The default window on a 1366 x 768 desktop has room for the whole dialog.
        EXPECT_EQ(pane.getMaxY(), 0) << "the dialog scrolls";
        EXPECT_TRUE(inView(*last));
    } else {
        ASSERT_GT(pane.getMaxY(), 0);
        EXPECT_FALSE(inView(*last));
    }
    Vector2 middle(dialog.getWidth() / 2, dialog.getHeight() / 2);
    dialog.localToStageCoordinates(middle);
    hud().stage->stageToScreenCoordinates(middle);
    test::desktop::mouseMotion(static_cast<int>(middle.x), static_cast<int>(middle.y));
    for (int notch = 0; notch < 20 && !inView(*last); notch++) {
        test::desktop::wheel(0, -1);
        frames(2);
    }
    EXPECT_TRUE(inView(*last)) << "the wheel reaches the last offer";
    screenshot("play-altar-" + size + "-scrolled");
}

INSTANTIATE_TEST_SUITE_P(Windows, AltarDialog,
                         ::testing::Values(std::pair{343.0, 743.0},
                                           std::pair{platform::SimulatedDevice::MINIMUM_WIDTH,
                                                     platform::SimulatedDevice::MINIMUM_HEIGHT}),
                         [](const ::testing::TestParamInfo<std::pair<double, double>> &info) {
                             return info.param.first == 343 ? std::string("Default") : std::string("Least");
                         });

// A saved run that cannot be restored (cut short, random bytes, empty, or holding values no run reaches) is set
// aside, each under a name of its own, with one log line; the game opens on the main menu.
TEST_F(PlayThrough, ASavedRunThatCannotBeRestoredIsSetAside) {
    launchReturning();
    choose("MENU_MAIN_FLEECE");
    choose("MENU_FLEECE_EMBARK");
    ASSERT_TRUE(onTheBoard());
    const std::string run = readFile(saveFile());
    const std::string body = ZerelGame::checkedBody(run);
    ASSERT_FALSE(body.empty());
    // The run with one member changed (the first after the text given), under a check value that matches.
    auto changed = [&body](const std::string &member, const std::string &value, const std::string &after = "") {
        size_t at = body.find(member + ":", body.find(after));
        if (at == std::string::npos) throw std::runtime_error("the run holds no " + member);
        size_t from = at + member.size() + 1, to = body.find_first_of(",}", from);
        std::string text = body.substr(0, from) + value + body.substr(to);
        return text + std::to_string(ZerelGame::checkValue(text));
    };
    std::string random(200, '\0');
    MathUtils::random_().setSeed(7);
    for (char &c : random)
        c = static_cast<char>(MathUtils::random(255));
    const std::pair<const char *, std::string> cases[] = {
        {"cut short", run.substr(0, run.size() / 2)},
        {"random bytes", random},
        {"empty", ""},
        {"too deep", changed("depth", "2147483647")},
        {"negative turns", changed("turns", "-3")},
        {"a tile off the board", changed("tile", "9999", "entities:")},
    };
    for (size_t i = 0; i < std::size(cases); i++) {
        SCOPED_TRACE(cases[i].first);
        const std::string &content = cases[i].second;
        relaunch([&content](const fs::path &home) { std::ofstream(home / "Library/local/world.json") << content; });
        settle();
        EXPECT_NE(screen<zerel::MainMenuScreen>(), nullptr);
        EXPECT_FALSE(fs::exists(saveFile()));
        const std::string aside = std::string(ZerelGame::KEPT_SAVE_FILE) + (i == 0 ? "" : "." + std::to_string(i));
        EXPECT_EQ(readFile(harness().home() / "Library/local" / aside), content);
        // One entry of one line, the error's trace included.
        std::vector<std::string> lines;
        for (const std::string &line : harness().log())
            if (line.find("saved run") != std::string::npos) lines.push_back(line);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].find('\n'), std::string::npos) << lines[0];
        if (i == std::size(cases) - 1) {
            EXPECT_NE(lines[0].find("could not restore the saved run: Member tile names no playing tile: 9999; "
                                    "Serialization trace: entities[0]; set aside as " +
                                    aside),
                      std::string::npos)
                << lines[0];
        }
    }
}

// A descent's run written larger than every other file the game keeps (lava on every free floor tile), so that
// a file size limit just below its size fails its writes alone; its text.
class LargeRun : public PlayThrough {
protected:
    std::string largeRun() {
        embarkSeeded();
        for (auto &tile : zerel::Level::sortedTileList())
            if (tile->getEntities().empty() && &tile->getTerrain() == &zerel::Terrain::FLOOR())
                tile->setTerrain(zerel::Terrain::LAVA());
        game().saveWorldToFile();
        const std::string run = readFile(saveFile());
        for (auto &entry : fs::recursive_directory_iterator(harness().home() / "Library")) {
            if (!entry.is_regular_file() || entry.path() == saveFile()) continue;
            EXPECT_LT(entry.file_size() + 1, run.size()) << entry.path();
        }
        return run;
    }
    // Writes of the run's size fail from now on, as on a disk with no room for it.
    static void limitFileSizesBelow(size_t size) {
        struct rlimit limit;
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = size - 1;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
};

// Launched on a disk with no room for the run's rewrite, the game plays the run, keeps its file and logs the
// failure; closed and launched again with room, the run comes back.
TEST_F(LargeRun, ARunThatCannotBeWrittenBackAtStartIsKept) {
    const std::string run = largeRun();
    struct rlimit saved;
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // The write fails with an error rather than a signal that ends the process.
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    relaunch([&](const fs::path &) { limitFileSizesBelow(run.size()); });
    frames(1);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    settle();
    ASSERT_TRUE(onTheBoard());
    EXPECT_EQ(readFile(saveFile()), run);
    int failures = 0;
    for (const std::string &line : harness().log())
        failures += line.find("could not write the saved run: ") != std::string::npos;
    EXPECT_EQ(failures, 1);

    relaunch();
    settle();
    ASSERT_TRUE(onTheBoard());
    EXPECT_EQ(readFile(saveFile()), run);
}

// A run that brings the game down as it loads (here the system ends the process as the run is written again).
// The processes that go down are new ones that run the test again up to their crash: every launch, theirs and
// the test's own, is on one library folder of the test process's, which they find named in their environment.
class CrashingRun : public LargeRun {
protected:
    static constexpr const char *FILES = "ZEREL_TEST_CRASHED_LIBRARY";
    void SetUp() override {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        run_ = largeRun();
        ::setenv(FILES, (shared_.path() / "Library").c_str(), 0);
        library_ = std::getenv(FILES);
        if (!fs::exists(library_)) fs::copy(harness().home() / "Library", library_, fs::copy_options::recursive);
    }
    void TearDown() override { ::unsetenv(FILES); }
    void onTheLibrary(const fs::path &home) {
        fs::remove_all(home / "Library");
        fs::create_directory_symlink(library_, home / "Library");
    }
    void crashAsItLoads() {
        EXPECT_EXIT(
            {
                relaunch([&](const fs::path &home) {
                    onTheLibrary(home);
                    limitFileSizesBelow(run_.size());
                });
                frames(1);
                std::_Exit(0);
            },
            ::testing::KilledBySignal(SIGXFSZ), "");
    }
    void relaunchOnTheLibrary() {
        relaunch([&](const fs::path &home) { onTheLibrary(home); });
        settle();
    }
    fs::path aside() const { return library_ / "local" / ZerelGame::KEPT_SAVE_FILE; }

    std::string run_;
    test::TempDir shared_;
    fs::path library_;
};

// Brought down once, the run is loaded again at the next launch: one start cut short costs nothing.
TEST_F(CrashingRun, ARunThatBringsTheGameDownAsItLoadsOnceIsLoadedAgain) {
    crashAsItLoads();
    relaunchOnTheLibrary();
    ASSERT_TRUE(onTheBoard());
    EXPECT_EQ(readFile(saveFile()), run_);
    EXPECT_FALSE(fs::exists(aside()));
    EXPECT_FALSE(fs::exists(library_ / "local/world.json.loading"));
}

// Brought down at two launches in a row, the run is not loaded at the third, which opens on the main menu, but
// set aside whole with one error line.
TEST_F(CrashingRun, ARunThatBringsTheGameDownAsItLoadsTwiceIsSetAside) {
    crashAsItLoads();
    crashAsItLoads();
    relaunchOnTheLibrary();
    EXPECT_NE(screen<zerel::MainMenuScreen>(), nullptr);
    EXPECT_FALSE(fs::exists(saveFile()));
    EXPECT_EQ(readFile(aside()), run_);
    std::vector<std::string> lines;
    for (const std::string &line : harness().log())
        if (line.find("saved run") != std::string::npos) lines.push_back(line);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("brought the game down as it loaded; set aside as world.json.bad"), std::string::npos)
        << lines[0];
}

// A challenge closed before its first turn and launched again is the one its gifts were shown for: the warrior
// has the hearts, energy, charges and items the build gave, for a numbered challenge, today's daily and a
// challenge tried again after a loss.
struct ChallengeStart {
    const char *name;
    bool numbered;
    bool triedAgain;
};

class ChallengeRelaunch : public PlayThrough, public ::testing::WithParamInterface<ChallengeStart> {
protected:
    // The warrior's resources and what it carries, as one line.
    static std::string warrior() {
        zerel::Player &player = *World::getNotNullInstance().player;
        auto amount = [](zerel::Resource &resource) {
            return std::to_string(resource.getValue()) + "/" + std::to_string(resource.getMax());
        };
        std::string text = "health " + amount(*player.health) + ", energy " + amount(*player.energy);
        for (const auto &[name, resource] : player.resources)
            text += ", " + name + " " + amount(*resource);
        text += "; carries";
        for (const auto &item : player.items)
            text += " " + item->key;
        return text;
    }
    // The gifts shown as the challenge begins, taken with their OK button.
    void takeTheGifts() {
        frames(60);
        ASSERT_TRUE(onTheBoard());
        ASSERT_TRUE(hud().gameMenuVisible) << "no gifts shown";
        ASSERT_NE(find(hud().stage->getRoot(), MM::format("MENU_CHALLENGE_GIFTS")), nullptr);
        click(*hud().stage, MM::format("MENU_MISC_OK"));
        frames(15);
    }
};

TEST_P(ChallengeRelaunch, AChallengeClosedBeforeItsFirstTurnComesBackAsItWasGiven) {
    const ChallengeStart &start = GetParam();
    launchReturning();
    choose("MENU_MAIN_CHALLENGE");
    if (start.numbered) {
        choose("MENU_CHALLENGE_DIFFICULTY_0");
        const int64_t seed = zerel::ChallengeMode::NORMAL_SEED_OFFSET + 2;
        click(*menu().stage, "#2 " + zerel::ChallengePickerScreen::nameGenerator().getName(seed));
    } else {
        click(*menu().stage, MM::format("MENU_FLEECE_EMBARK"));
    }
    ASSERT_NO_FATAL_FAILURE(takeTheGifts());
    if (start.triedAgain) {
        World::getNotNullInstance().gameOver(false, "lost");
        // The board fades out before the game-over menu shows.
        const std::string tryAgain = MM::format("MENU_CHALLENGE_RESTART");
        for (int i = 0; i < 300 && find(hud().stage->getRoot(), tryAgain) == nullptr; i++)
            frames(1);
        frames(15);
        click(*hud().stage, tryAgain);
        ASSERT_NO_FATAL_FAILURE(takeTheGifts());
    }
    const std::string given = warrior();
    ASSERT_NE(dynamic_cast<zerel::ChallengeMode *>(World::getNotNullInstance().mode.get()), nullptr);

    relaunch();
    settle();
    ASSERT_TRUE(onTheBoard());
    EXPECT_EQ(warrior(), given);
}

INSTANTIATE_TEST_SUITE_P(NumberedAndDaily, ChallengeRelaunch,
                         ::testing::Values(ChallengeStart{"Numbered", true, false},
                                           ChallengeStart{"Daily", false, false},
                                           ChallengeStart{"TriedAgain", true, true}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace vuz
