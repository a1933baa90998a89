// The end of a descent in the built game as the player runs it, a process of its own with a real window on a
// desktop (Xvfb with openbox): the warrior dies, and the player closes the window during the fade that follows.
// The saved run it starts on is made here with the game's own code, at the window's size, and the tile the
// warrior steps onto is found on its board.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "backends/ios/IOSPreferences.h"
#include "backends/ios/launcher/GameDriver.h"
#include "engine/HUD/HUD.h"
#include "engine/Mode.h"
#include "engine/component/Mortality.h"
#include "engine/entity/Player.h"
#include "engine/managers/MM.h"
#include "engine/tile/Terrain.h"
#include "engine/tile/Tile.h"
#include "engine/world/Level.h"
#include "engine/world/RunEnd.h"
#include "engine/world/World.h"
#include "game/features/Portal.h"
#include "game/mode/ChallengeMode.h"
#include "game/mode/FleeceMode.h"
#include "game/monsters/TavrinoDemon.h"
#include "game/screens/BaseMenuScreen.h"
#include "game/zone/ChallengeZone.h"
#include "support/TempDir.h"
#include "support/ios/DesktopWindow.h"
#include "support/ios/GameProcess.h"
#include "support/ios/ScopedVariables.h"
#include "support/ios/VirtualDisplay.h"
#include "vuz/math/Vector2.h"
#include "vuz/scenes/scene2d/Actor.h"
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
// The score of a death on the first board: depth 1, its altar passed by.
constexpr int32_t DEATH_TOTAL = 6;
// Killed by the seam or from outside: SIGKILL, as a shell shows it.
constexpr int KILLED = 128 + 9;

class RunEndProcess : public test::GameDriver {
protected:
    RunEndProcess() : GameDriver("offscreen", platform::SimulatedDevice::parse(DEVICE)) {}

    // A returning player's descent on its first board, with the warrior at one heart and a demon's bow two tiles
    // away, saved and launched again from its file as the game process will be; the window point of a free tile
    // beside the warrior, in the direction away from the bow.
    void prepare(int &x, int &y) {
        launchThroughMenus({});
        ASSERT_NE(menuScreen(), nullptr);
        ASSERT_TRUE(pointOf(*menuScreen()->stage, MM::format("MENU_MAIN_FLEECE"), descentButton_));
        click(*menuScreen()->stage, MM::format("MENU_MAIN_FLEECE"));
        settle();
        ASSERT_NE(menuScreen(), nullptr);
        ASSERT_TRUE(pointOf(*menuScreen()->stage, MM::format("MENU_FLEECE_EMBARK"), embarkButton_));
        click(*menuScreen()->stage, MM::format("MENU_FLEECE_EMBARK"));
        settle();
        ASSERT_TRUE(onTheBoard());
        dismissMenus();
        World &world = World::getNotNullInstance();
        dynamic_cast<zerel::PlayerMortality &>(*world.player->mortality).setHP(1);
        // The board is a new one at every run: where the warrior's own tile has no room for the bow, he moves to
        // the first floor tile that has.
        zerel::Tile *here = world.player->getTile();
        int32_t bow = roomForTheBow(*here);
        for (auto &column : world.level->tiles)
            for (auto &tile : column) {
                if (bow >= 0) break;
                if (!free(tile.get()) || (bow = roomForTheBow(*tile)) < 0) continue;
                ASSERT_TRUE(world.player->setAndMoveToTile(tile.get()));
                here = tile.get();
            }
        ASSERT_GE(bow, 0) << "no room for the bow";
        zerel::TavrinoDemon::createBow(here->getTileInDir(bow)->getTileInDir(bow).get());
        world.mode->forceProgress(zerel::FleeceMode::STREAK_KEY, STREAK);
        game().saveWorldToFile();
        relaunch();
        settle();
        dismissMenus();
        ASSERT_TRUE(onTheBoard());
        zerel::Tile *away = World::getNotNullInstance().player->getTile()->getTileInDir((bow + 3) % 6).get();
        ASSERT_NE(away, nullptr);
        ASSERT_TRUE(tilePoint(hud(), *away, x, y)) << "the tile away from the bow does not show";
        // The pause menu's button ends the action bar; where its menu shows Abandon.
        auto &bar = hud().actionBar->getChildren();
        ASSERT_GT(bar.size, 0);
        Actor &pause = *bar.get(bar.size - 1);
        pausePoint_ = pointOf(*hud().stage, pause);
        click(*hud().stage, pause);
        frames(15);
        ASSERT_TRUE(hud().gameMenuVisible);
        ASSERT_TRUE(pointOf(*hud().stage, MM::format("MENU_MISC_ABANDON"), abandonPoint_));
        dismissMenus();
    }
    // The window point of the middle of the button reading text.
    static bool pointOf(Stage &stage, const std::string &text, std::pair<int, int> &point) {
        Actor *actor = find(stage.getRoot(), text);
        if (actor == nullptr) return false;
        point = pointOf(stage, *actor);
        return true;
    }
    static std::pair<int, int> pointOf(Stage &stage, Actor &actor) {
        Vector2 middle(actor.getWidth() / 2, actor.getHeight() / 2);
        actor.localToStageCoordinates(middle);
        stage.stageToScreenCoordinates(middle);
        return {static_cast<int>(middle.x), static_cast<int>(middle.y)};
    }
    static bool free(zerel::Tile *tile) {
        return tile != nullptr && !tile->isBlocked() && tile->getEntities().empty() &&
               &tile->getTerrain() == &zerel::Terrain::FLOOR();
    }
    // The first direction from here with two free tiles ahead and one behind, or -1.
    static int32_t roomForTheBow(zerel::Tile &here) {
        for (int32_t dir = 0; dir < 6; dir++) {
            Ref<zerel::Tile> next = here.getTileInDir(dir);
            if (next) next = next->getTileInDir(dir);
            if (free(next.get()) && free(here.getTileInDir(dir).get()) && free(here.getTileInDir((dir + 3) % 6).get()))
                return dir;
        }
        return -1;
    }
    // The first numbered challenge begun, with a portal out of it beside the warrior, saved and launched again
    // from its file; the window point of the portal, the challenge's progress key.
    void prepareChallenge(int &x, int &y, std::string &key) {
        launchThroughMenus({});
        ASSERT_NO_FATAL_FAILURE(beginChallenge(1));
        ASSERT_TRUE(onTheBoard());
        World &world = World::getNotNullInstance();
        auto &mode = dynamic_cast<zerel::ChallengeMode &>(*world.mode);
        key = std::to_string(mode.zone->seed_);
        zerel::Tile *here = world.player->getTile();
        int32_t portal = -1;
        for (int32_t dir = 0; dir < 6 && portal < 0; dir++)
            if (free(here->getTileInDir(dir).get())) {
                make<zerel::Portal>()->setAndMoveToTile(here->getTileInDir(dir).get());
                portal = dir;
            }
        ASSERT_GE(portal, 0) << "no room for the portal";
        // The challenge's progress store is on the disk, as once the player has played it.
        mode.getPreferences()->flush();
        game().saveWorldToFile();
        relaunch();
        settle();
        dismissMenus();
        ASSERT_TRUE(onTheBoard());
        zerel::Tile *step = World::getNotNullInstance().player->getTile()->getTileInDir(portal).get();
        ASSERT_NE(step, nullptr);
        ASSERT_TRUE(tilePoint(hud(), *step, x, y)) << "the portal's tile does not show";
    }
    // Skips without a desktop.
    static void needADesktop() {
        if (!test::VirtualDisplay::installed()) GTEST_SKIP() << "needs Xvfb";
        ASSERT_TRUE(test::VirtualDisplay::shared().up());
        if (!test::VirtualDisplay::shared().managed()) GTEST_SKIP() << "needs openbox";
        if (!window::canAskSize()) GTEST_SKIP() << "needs xdotool";
    }
    // The challenge's saved run made once on the desktop, and the window point of the portal; its progress key.
    void prepareChallengeOnTheDesktop(std::string &key) {
        ASSERT_NO_FATAL_FAILURE(needADesktop());
        if (IsSkipped()) return;
        ASSERT_NO_FATAL_FAILURE(prepareChallenge(x_, y_, key));
        fs::copy(harness().home() / "Library", prepared_.path() / "Library", fs::copy_options::recursive);
    }
    // The saved run made once on the desktop, and the window point of the deadly step; skips without a desktop.
    void prepareOnTheDesktop() {
        ASSERT_NO_FATAL_FAILURE(needADesktop());
        if (IsSkipped()) return;
        ASSERT_NO_FATAL_FAILURE(prepare(x_, y_));
        fs::copy(harness().home() / "Library", prepared_.path() / "Library", fs::copy_options::recursive);
        // Two runs recorded before this one.
        std::ofstream(prepared_.path() / "Library" / "local" / "fleece-scores.json", std::ios::binary)
            << "[{\"versionCode\":1,\"cause\":\"a\",\"time\":1,\"total\":40,\"turns\":9,\"depth\":3,"
               "\"altars\":0,\"portals\":0,\"victory\":false},{\"versionCode\":1,\"cause\":\"b\",\"time\":2,"
               "\"total\":20,\"turns\":5,\"depth\":2,\"altars\":0,\"portals\":0,\"victory\":false}]";
        // The step kills the warrior here: the saved run is one whose first step ends it.
        clickAt(x_, y_);
        for (int i = 0; i < 600 && World::getNotNullInstance().getState() != World::TurnState::GAMEOVER; i++)
            frames(1);
        ASSERT_EQ(World::getNotNullInstance().getState(), World::TurnState::GAMEOVER) << "the step did not kill";
    }
    // The game on the virtual desktop at the board's size.
    static test::GameProcess::Options windowed(const std::string &sanitizer = "") {
        test::GameProcess::Options options;
        options.display = test::VirtualDisplay::shared().display();
        options.environment.emplace_back("ZEREL_DEVICE", DEVICE);
        // The leak checker's own tracer can crash as it stops the threads at the game's exit (see the shards'
        // script); with dynamic TLS untracked it does not, and it can only report a leak too many.
        const char *given = std::getenv("ASAN_OPTIONS");
        options.environment.emplace_back("ASAN_OPTIONS", std::string(given != nullptr ? given : "") +
                                                             ":intercept_tls_get_addr=0" + sanitizer);
        return options;
    }
    // The game on the virtual desktop on the data folder, every read of the file failing with an I/O error (as
    // on a failing disk) while it opens and shows as a regular file.
    static test::GameProcess::Options failingReads(const fs::path &dataHome, const fs::path &file) {
        // The leak checker stops the threads with the tracer's own calls, which a traced process cannot make.
        test::GameProcess::Options options = windowed(":detect_leaks=0");
        options.dataHome = dataHome;
        options.wrapper = {
            "strace", "-f",         "-qq", "-o", "/dev/null", "-e", "trace=read", "-e", "inject=read:error=EIO:when=1+",
            "-P",     file.string()};
        return options;
    }
    // Gives the game's folder the prepared files; the score list's text.
    std::string copyPrepared(test::GameProcess &game) {
        fs::create_directories(game.gameFolder());
        fs::copy(prepared_.path() / "Library", game.libraryFolder(), fs::copy_options::recursive);
        return readFile(scores(game));
    }
    // The window of the game, which may run under a tracer (a child of the process started); 0 while none shows.
    static unsigned long windowOf(test::GameProcess &game) {
        if (unsigned long shown = window::windowOfProcess(game.pid())) return shown;
        for (const auto &entry : fs::directory_iterator("/proc")) {
            std::ifstream stat(entry.path() / "stat");
            std::string line;
            if (!std::getline(stat, line) || line.rfind(')') == std::string::npos) continue;
            // After the name in parentheses: the state, then the parent's id.
            std::istringstream after(line.substr(line.rfind(')') + 1));
            std::string state;
            pid_t parent = 0;
            if (after >> state >> parent && parent == game.pid())
                if (unsigned long shown = window::windowOfProcess(std::atoi(entry.path().filename().c_str())))
                    return shown;
        }
        return 0;
    }
    // Waits for the game's window; 0 at the timeout or when the game ended.
    static unsigned long awaitWindow(test::GameProcess &game) {
        unsigned long shown = 0;
        for (auto deadline = std::chrono::steady_clock::now() + LAUNCH_WAIT;
             shown == 0 && game.running() && std::chrono::steady_clock::now() < deadline;
             std::this_thread::sleep_for(20ms))
            shown = windowOf(game);
        return shown;
    }
    // Starts the game and waits until the run is restored and its window shows.
    void startRestored(test::GameProcess &game, unsigned long &shown) {
        ASSERT_TRUE(game.start());
        // Restored: the count of loads is written and let go once the board is rebuilt.
        ASSERT_TRUE(game.waitForFile(loading(game), LAUNCH_WAIT)) << game.output();
        ASSERT_TRUE(game.waitForFile(loading(game), LAUNCH_WAIT, false)) << game.output();
        shown = awaitWindow(game);
        ASSERT_NE(shown, 0u) << "no window\n" << game.output();
    }
    // Taps until the step is taken (the board may still be fading in): the run's end (a death, a victory) takes
    // the run's place, or the seam ends the process on the way.
    void tapTheStep(test::GameProcess &game, unsigned long shown) {
        const std::string before = readFile(run(game));
        bool died = false;
        for (int tap = 0; tap < 20 && !died; tap++) {
            ASSERT_TRUE(window::clickAt(shown, x_, y_)) << "xdotool failed";
            for (auto deadline = std::chrono::steady_clock::now() + 1s;
                 !died && std::chrono::steady_clock::now() < deadline; std::this_thread::sleep_for(2ms))
                died = !game.running() || readFile(run(game)) != before;
        }
        ASSERT_TRUE(died) << "the warrior did not die\n" << game.output();
    }
    // Taps the two window points in turn, each once a screen or menu had time to fade in, again until done holds;
    // false when it never does or xdotool fails.
    static bool tapInTurn(unsigned long shown, std::pair<int, int> first, std::pair<int, int> second,
                          const std::function<bool()> &done) {
        for (int tap = 0; tap < 10; tap++) {
            std::this_thread::sleep_for(1500ms);
            if (!window::clickAt(shown, first.first, first.second)) return false;
            std::this_thread::sleep_for(1500ms);
            if (!window::clickAt(shown, second.first, second.second)) return false;
            if (done()) return true;
        }
        return false;
    }
    // Opens the pause menu and taps Abandon, again while the board may still be fading in: the run's end takes the
    // run's place, or the seam ends the process on the way.
    void tapToAbandon(test::GameProcess &game, unsigned long shown) {
        const std::string before = readFile(run(game));
        ASSERT_TRUE(tapInTurn(shown, pausePoint_, abandonPoint_,
                              [&] {
                                  bool abandoned = false;
                                  for (auto deadline = std::chrono::steady_clock::now() + 2s;
                                       !abandoned && std::chrono::steady_clock::now() < deadline;
                                       std::this_thread::sleep_for(2ms))
                                      abandoned = !game.running() || readFile(run(game)) != before;
                                  return abandoned;
                              }))
            << "the run was not abandoned\n"
            << game.output();
    }
    static fs::path run(const test::GameProcess &game) { return game.localFolder() / zerel::ZerelGame::SAVE_FILE; }
    static fs::path loading(const test::GameProcess &game) {
        return run(game).string() + zerel::ZerelGame::LOADING_SUFFIX;
    }
    static fs::path scores(const test::GameProcess &game) { return game.localFolder() / "fleece-scores.json"; }
    // The totals the game's score list holds, in its order.
    static std::vector<int32_t> totals(const test::GameProcess &game) {
        std::vector<int32_t> found;
        const std::string text = readFile(scores(game));
        for (size_t at = text.find("\"total\":"); at != std::string::npos; at = text.find("\"total\":", at + 1))
            found.push_back(std::atoi(text.c_str() + at + 8));
        return found;
    }
    // The value the game's store holds under the key in the game folder; -1 when it holds none.
    static int32_t progressIn(const fs::path &gameFolder, const std::string &store, const std::string &key) {
        test::ScopedVariables home({{"HOME", gameFolder.string()}});
        return IOSPreferences::open(store)->getInteger(key, -1);
    }
    // The descent's streak.
    static int32_t streakIn(const fs::path &gameFolder) {
        return progressIn(gameFolder, "fleece.prog", zerel::FleeceMode::STREAK_KEY);
    }
    // The next start on the game's files with a healthy disk, until its main menu shows with no run left to play
    // (the run's end it found recorded), then closed.
    static void startHealthy(const test::GameProcess &game) {
        test::GameProcess::Options healthy = windowed();
        healthy.dataHome = game.dataHome();
        test::GameProcess next(healthy);
        ASSERT_TRUE(next.start());
        ASSERT_TRUE(next.waitForLine("achievementsLoadCompleted", LAUNCH_WAIT)) << next.output();
        ASSERT_TRUE(next.waitForFile(run(next), LAUNCH_WAIT, false)) << next.output();
        next.terminate();
        EXPECT_EQ(next.wait(LAUNCH_WAIT), 0) << next.output();
        EXPECT_EQ(next.output().find("kept for the next start"), std::string::npos) << next.output();
        EXPECT_FALSE(fs::exists(loading(next)));
    }

    test::TempDir prepared_;
    int x_ = 0, y_ = 0;
    // Where the main menu's descent button and the descent lobby's embark button show.
    std::pair<int, int> descentButton_, embarkButton_;
    // Where the board's pause button and its menu's Abandon show.
    std::pair<int, int> pausePoint_, abandonPoint_;
};

// The warrior shot on his first step, and the window closed as the player closes it (the window manager's close)
// at moments of the fade after the death: the game ends cleanly with the run's end recorded whole (its score and
// its streak) and no run left to restore.
TEST_F(RunEndProcess, AWindowClosedRightAfterADeathEndsCleanlyWithTheRunRecorded) {
    ASSERT_NO_FATAL_FAILURE(prepareOnTheDesktop());
    for (auto closedAfter : {200ms, 500ms}) {
        SCOPED_TRACE("closed " + std::to_string(closedAfter.count()) + " ms after the death");
        test::GameProcess game(windowed());
        const std::string scoresBefore = copyPrepared(game);
        unsigned long shown = 0;
        ASSERT_NO_FATAL_FAILURE(startRestored(game, shown));
        ASSERT_NO_FATAL_FAILURE(tapTheStep(game, shown));
        std::this_thread::sleep_for(closedAfter);
        ASSERT_TRUE(window::askClose(shown));
        EXPECT_EQ(game.wait(LAUNCH_WAIT), 0) << game.output();
        EXPECT_NE(readFile(scores(game)), scoresBefore) << "no score recorded\n" << game.output();
        EXPECT_EQ(totals(game), (std::vector<int32_t>{40, 20, DEATH_TOTAL}));
        EXPECT_EQ(streakIn(game.gameFolder()), 0);
        EXPECT_FALSE(fs::exists(run(game)));
        EXPECT_FALSE(fs::exists(loading(game)));
    }
}

// A kill (a power cut) at any moment of the run's end: at the death, with its end written in place of the run,
// with the streaks written, with the score list written and replaced, and at moments of the fade; and at the
// steps of an abandon from the pause menu, which ends the streak and adds no score. The next start plays the run
// on from its last save when its end was not yet written, and otherwise records the end once (the score and the
// streak) and opens on the main menu with no run to play; a kill as that start records the end again changes
// nothing.
TEST_F(RunEndProcess, AKillAtAnyMomentOfARunsEndLeavesTheRunOrItsEndRecordedOnce) {
    ASSERT_NO_FATAL_FAILURE(prepareOnTheDesktop());
    struct Case {
        const char *name;
        // The seam's step, or none for a kill from outside after the time given.
        const char *killAt;
        std::chrono::milliseconds after;
        bool runKept;
        // A step the next start is killed at too.
        const char *restartKilledAt;
        // The player abandons the run instead of dying.
        bool abandon = false;
    };
    const Case cases[] = {
        {"at the death", "world.json:ending", 0ms, true, nullptr},
        {"its end written", "world.json:ended", 0ms, false, nullptr},
        {"the streaks written", "fleece.prog.plist:flushed", 0ms, false, nullptr},
        {"the score list written beside it", "fleece-scores.json:written", 0ms, false, nullptr},
        {"the score list replaced", "fleece-scores.json:replaced", 0ms, false, nullptr},
        {"the streaks written, then the next start as the score list is replaced", "fleece.prog.plist:flushed", 0ms,
         false, "fleece-scores.json:replaced"},
        {"200 ms into the fade", nullptr, 200ms, false, nullptr},
        {"a second into the fade", nullptr, 1000ms, false, nullptr},
        {"abandoned, before its end is written", "world.json:ending", 0ms, true, nullptr, true},
        {"abandoned, its end written", "world.json:ended", 0ms, false, nullptr, true},
        {"abandoned, the streaks written", "fleece.prog.plist:flushed", 0ms, false, nullptr, true},
        {"abandoned, the run removed", "world.json:removed", 0ms, false, nullptr, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        test::GameProcess::Options options = windowed();
        if (c.killAt) options.environment.emplace_back("ZEREL_KILL_AT", c.killAt);
        test::GameProcess game(options);
        const std::string scoresBefore = copyPrepared(game);
        const std::string runBefore = readFile(run(game));
        unsigned long shown = 0;
        ASSERT_NO_FATAL_FAILURE(startRestored(game, shown));
        ASSERT_NO_FATAL_FAILURE(c.abandon ? tapToAbandon(game, shown) : tapTheStep(game, shown));
        if (!c.killAt) {
            std::this_thread::sleep_for(c.after);
            game.kill();
        }
        ASSERT_EQ(game.wait(LAUNCH_WAIT), KILLED) << game.output();

        if (c.restartKilledAt) {
            test::GameProcess::Options killed = windowed();
            killed.dataHome = game.dataHome();
            killed.environment.emplace_back("ZEREL_KILL_AT", c.restartKilledAt);
            test::GameProcess again(killed);
            ASSERT_TRUE(again.start());
            ASSERT_EQ(again.wait(LAUNCH_WAIT), KILLED) << again.output();
        }
        test::GameProcess::Options again = windowed();
        again.dataHome = game.dataHome();
        test::GameProcess next(again);
        ASSERT_TRUE(next.start());
        if (c.runKept) {
            // Restored: the count of loads is written and let go once the board is rebuilt.
            ASSERT_TRUE(next.waitForFile(loading(next), LAUNCH_WAIT)) << next.output();
            ASSERT_TRUE(next.waitForFile(loading(next), LAUNCH_WAIT, false)) << next.output();
        } else {
            // Up (the game service has answered its start), with the end recorded: the run's file goes once the
            // stores hold it.
            ASSERT_TRUE(next.waitForLine("achievementsLoadCompleted", LAUNCH_WAIT)) << next.output();
            ASSERT_TRUE(next.waitForFile(run(next), LAUNCH_WAIT, false)) << next.output();
            ASSERT_TRUE(next.waitForFile(loading(next), LAUNCH_WAIT, false)) << next.output();
        }
        next.terminate();
        EXPECT_EQ(next.wait(LAUNCH_WAIT), 0) << next.output();
        if (c.runKept) {
            EXPECT_EQ(zerel::ZerelGame::checkedBody(readFile(run(next))), zerel::ZerelGame::checkedBody(runBefore));
            EXPECT_EQ(readFile(scores(next)), scoresBefore);
            EXPECT_EQ(streakIn(next.gameFolder()), STREAK);
        } else {
            EXPECT_FALSE(fs::exists(run(next)));
            const std::vector<int32_t> recorded =
                c.abandon ? std::vector<int32_t>{40, 20} : std::vector<int32_t>{40, 20, DEATH_TOTAL};
            EXPECT_EQ(totals(next), recorded) << readFile(scores(next));
            EXPECT_EQ(streakIn(next.gameFolder()), 0);
        }
        EXPECT_FALSE(fs::exists(loading(next)));
        EXPECT_FALSE(fs::exists(next.localFolder() / zerel::ZerelGame::KEPT_SAVE_FILE));
    }
}

// The score list fails every read with an I/O error (a failing disk), while the list and the run open as regular
// files: the death records the streak, the list, which could not be read, keeps its records, and the score stays
// in the run's file with a line naming the list; the next start with a healthy disk records it, once.
TEST_F(RunEndProcess, AScoreListThatFailsToReadIsNotWrittenOverAtADeathAndTakesTheScoreLater) {
    if (!test::VirtualDisplay::programPath("strace")) GTEST_SKIP() << "needs strace";
    ASSERT_NO_FATAL_FAILURE(prepareOnTheDesktop());
    test::TempDir data;
    const fs::path list = data.path() / "zerel" / "Library" / "local" / "fleece-scores.json";
    test::GameProcess game(failingReads(data.path(), list));
    const std::string scoresBefore = copyPrepared(game);
    unsigned long shown = 0;
    ASSERT_NO_FATAL_FAILURE(startRestored(game, shown));
    ASSERT_NO_FATAL_FAILURE(tapTheStep(game, shown));
    ASSERT_TRUE(game.waitForLine("could not record the score", LAUNCH_WAIT)) << game.output();
    ASSERT_TRUE(window::askClose(shown));
    EXPECT_EQ(game.wait(LAUNCH_WAIT), 0) << game.output();
    EXPECT_NE(game.output().find("fleece-scores.json: Input/output error; left as it is"), std::string::npos)
        << game.output();
    EXPECT_NE(game.output().find("could not record the score: will not write over " + list.string() +
                                 ", which cannot be read: Input/output error; kept for the next start"),
              std::string::npos)
        << game.output();
    EXPECT_EQ(readFile(list), scoresBefore);
    EXPECT_EQ(streakIn(game.gameFolder()), 0);
    EXPECT_TRUE(zerel::RunEnd::isEnd(zerel::ZerelGame::checkedBody(readFile(run(game))))) << readFile(run(game));

    ASSERT_NO_FATAL_FAILURE(startHealthy(game));
    EXPECT_EQ(totals(game), (std::vector<int32_t>{40, 20, DEATH_TOTAL})) << readFile(list);
    EXPECT_EQ(streakIn(game.gameFolder()), 0);
    EXPECT_FALSE(fs::exists(run(game)));
}

// A numbered challenge won (the warrior steps into its portal) while its progress store fails every read: the
// store, which could not be read, is not written over, and the completion stays in the run's file with a line
// naming the store; the next start with a healthy disk records it.
TEST_F(RunEndProcess, AChallengeWonWhileItsStoreFailsToReadIsRecordedAtTheNextStart) {
    if (!test::VirtualDisplay::programPath("strace")) GTEST_SKIP() << "needs strace";
    std::string key;
    ASSERT_NO_FATAL_FAILURE(prepareChallengeOnTheDesktop(key));
    if (IsSkipped()) return;
    test::TempDir data;
    const fs::path store = data.path() / "zerel" / "Library" / "challenge-1.prog.plist";
    test::GameProcess game(failingReads(data.path(), store));
    copyPrepared(game);
    const std::string storeBefore = readFile(store);
    unsigned long shown = 0;
    ASSERT_NO_FATAL_FAILURE(startRestored(game, shown));
    ASSERT_NO_FATAL_FAILURE(tapTheStep(game, shown));
    ASSERT_TRUE(game.waitForLine("kept for the next start", LAUNCH_WAIT)) << game.output();
    ASSERT_TRUE(window::askClose(shown));
    EXPECT_EQ(game.wait(LAUNCH_WAIT), 0) << game.output();
    EXPECT_NE(game.output().find("could not record the run's end in challenge-1.prog.plist, which did not take it; "
                                 "kept for the next start"),
              std::string::npos)
        << game.output();
    EXPECT_EQ(readFile(store), storeBefore);
    EXPECT_EQ(progressIn(game.gameFolder(), "challenge-1.prog", key), -1);

    ASSERT_NO_FATAL_FAILURE(startHealthy(game));
    EXPECT_EQ(progressIn(game.gameFolder(), "challenge-1.prog", key), zerel::Mode::PROG_COMPLETE);
    EXPECT_FALSE(fs::exists(run(game)));
}

// The saved run fails every read with an I/O error: the game opens on the main menu with the run left as it is,
// and the descent the player then begins plays on without writing over it.
TEST_F(RunEndProcess, ASavedRunThatFailsToReadIsNotWrittenOverByANewRun) {
    if (!test::VirtualDisplay::programPath("strace")) GTEST_SKIP() << "needs strace";
    ASSERT_NO_FATAL_FAILURE(prepareOnTheDesktop());
    test::TempDir data;
    const fs::path saved = data.path() / "zerel" / "Library" / "local" / zerel::ZerelGame::SAVE_FILE;
    test::GameProcess game(failingReads(data.path(), saved));
    copyPrepared(game);
    const std::string before = readFile(saved);
    ASSERT_TRUE(game.start());
    ASSERT_TRUE(
        game.waitForLine("could not read the saved run world.json: Input/output error; left as it is", LAUNCH_WAIT))
        << game.output();
    unsigned long shown = awaitWindow(game);
    ASSERT_NE(shown, 0u) << "no window\n" << game.output();
    // The player's taps on the descent, then on embark, once the menu has faded in; again until the run begins.
    EXPECT_TRUE(tapInTurn(shown, descentButton_, embarkButton_, [&] {
        return game.waitForLine("could not write the saved run", 2s) || readFile(saved) != before;
    })) << game.output();
    ASSERT_TRUE(window::askClose(shown));
    EXPECT_EQ(game.wait(LAUNCH_WAIT), 0) << game.output();
    EXPECT_EQ(readFile(saved), before);
    EXPECT_NE(game.output().find("could not write the saved run: will not write over " + saved.string() +
                                 ", which cannot be read: Input/output error"),
              std::string::npos)
        << game.output();
}

// A score list of the wrong shape met at a death: one that holds no list is set aside with its line and the death's
// score starts a new list; entries that hold no score are skipped, each with a line, and the others kept.
TEST_F(RunEndProcess, AScoreListOfTheWrongShapeIsSetAsideOrItsJunkSkipped) {
    ASSERT_NO_FATAL_FAILURE(prepareOnTheDesktop());
    struct Case {
        const char *name;
        std::string list;
        bool setAside;
        std::vector<int32_t> after;
        const char *line;
    };
    const Case cases[] = {
        {"an object", "{\"best\":[{\"total\":40}]}", true, {DEATH_TOTAL}, "(it holds no score list), set aside"},
        {"an empty file", "", true, {DEATH_TOTAL}, "(it holds no score list), set aside"},
        {"junk entries",
         "[1, \"x\", null, [], {}, {\"total\": \"12\"}, {\"total\":40,\"time\":3}]",
         false,
         {40, DEATH_TOTAL},
         "entry 6 of the score file "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        test::GameProcess game(windowed());
        copyPrepared(game);
        std::ofstream(scores(game), std::ios::binary | std::ios::trunc) << c.list;
        unsigned long shown = 0;
        ASSERT_NO_FATAL_FAILURE(startRestored(game, shown));
        ASSERT_NO_FATAL_FAILURE(tapTheStep(game, shown));
        ASSERT_TRUE(window::askClose(shown));
        EXPECT_EQ(game.wait(LAUNCH_WAIT), 0) << game.output();
        EXPECT_NE(game.output().find(c.line), std::string::npos) << game.output();
        EXPECT_EQ(totals(game), c.after) << readFile(scores(game));
        const fs::path aside = scores(game).string() + ".bad";
        EXPECT_EQ(fs::exists(aside), c.setAside);
        if (c.setAside) {
            EXPECT_EQ(readFile(aside), c.list);
        }
    }
}

} // namespace
} // namespace vuz
