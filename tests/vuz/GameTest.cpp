/*
 * Checks the order in which a game passes lifecycle calls to its current screen, and how long a
 * replaced screen stays alive. ScreensGame installs a LoggingScreen called menu from create, and
 * the game and its screens append to one shared list of strings. The tests drive frames, pauses
 * and resizes through a headless application with a hand-moved clock, then compare the whole list.
 * Where start-up entries would get in the way, the list is cleared after a first frame.
 */
#include "vuz/Game.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "support/HeadlessApplication.h"
#include "vuz/Screen.h"
#include "vuz/ScreenAdapter.h"

namespace vuz {
namespace {

using namespace std::chrono_literals;
using test::HeadlessApplication;

using Calls = std::vector<std::string>;

class LoggingScreen : public ScreenAdapter {
public:
    LoggingScreen(std::string name, Calls &log) : name(std::move(name)), log(log) {}
    ~LoggingScreen() override { alive = false; }
    void show() override { log.push_back(name + " show"); }
    void render(float delta) override {
        log.push_back(name + " render " + std::to_string(delta));
        // Whatever onRender causes is logged between the two entries of this call, which is how a
        // test sees that a switch took effect inside render.
        if (onRender) onRender();
        // Still runs after a switch made by onRender: the screen must still exist.
        log.push_back(name + (alive ? " rendered" : " destroyed"));
    }
    void resize(int width, int height) override {
        log.push_back(name + " resize " + std::to_string(width) + "x" + std::to_string(height));
    }
    void pause() override { log.push_back(name + " pause"); }
    void resume() override { log.push_back(name + " resume"); }
    void hide() override { log.push_back(name + " hide"); }
    void dispose() override { log.push_back(name + " dispose"); }

    const std::string name;
    Calls &log;
    std::function<void()> onRender;
    bool alive = true;
};

// A game that shows its first screen from create.
class ScreensGame : public Game {
public:
    explicit ScreensGame(Calls &log) : log(log) {}
    void create() override {
        log.push_back("create");
        setScreen(make<LoggingScreen>("menu", log));
    }
    Calls &log;
};

class GameTest : public ::testing::Test {
protected:
    // Declared first because the game and its screens keep references to it; members are destroyed
    // in reverse order, so the list outlives them.
    Calls log;
    Ref<ScreensGame> game = make<ScreensGame>(log);
    HeadlessApplication app{game, 320, 200};
};

TEST_F(GameTest, AScreenSetInCreateIsShownSizedAndThenLivesThroughTheLifecycle) {
    // These 100 ms become the first delta of 0.1. The menu is sized twice at the start: once by
    // setScreen, right after show, and once by the application's own first resize, which the game
    // passes on.
    app.clock().advance(100ms);
    app.frame();
    app.pause();
    app.resume();
    app.resize(640, 400);
    app.clock().advance(250ms);
    app.frame();
    app.terminate();
    EXPECT_EQ(log, (Calls{"create", "menu show", "menu resize 320x200", "menu resize 320x200", "menu render 0.100000",
                          "menu rendered", "menu pause", "menu resume", "menu resize 640x400", "menu render 0.000000",
                          "menu rendered", "menu hide"}))
        << "the first frame after a resume passes a delta of 0; termination hides, never disposes";
}

TEST_F(GameTest, SwitchingHidesTheOldScreenAndShowsAndSizesTheNewOne) {
    app.frame();
    auto menu = game->getScreen();
    auto board = make<LoggingScreen>("board", log);
    log.clear();
    game->setScreen(board);
    game->setScreen(board);
    EXPECT_EQ(log, (Calls{"menu hide", "board show", "board resize 320x200", "board hide", "board show",
                          "board resize 320x200"}))
        << "setting the current screen again hides and shows it";
    EXPECT_EQ(game->getScreen(), board);
    EXPECT_NE(menu, nullptr);
}

TEST_F(GameTest, WithoutAScreenEveryCallDoesNothing) {
    app.frame();
    game->setScreen(nullptr);
    EXPECT_EQ(game->getScreen(), nullptr);
    log.clear();
    app.frame();
    app.pause();
    app.resume();
    app.resize(1, 2);
    app.terminate();
    EXPECT_TRUE(log.empty());
}

// A screen that switches away from itself in render is hidden at once, and the rest of its render still runs
// on it, even though the game held the only reference to it.
TEST_F(GameTest, AScreenMaySwitchAwayFromItselfWhileItRenders) {
    app.frame();
    auto menu = std::static_pointer_cast<LoggingScreen>(game->getScreen());
    menu->onRender = [&] { game->setScreen(make<LoggingScreen>("board", log)); };
    // Without this the test's own reference would keep the menu alive, and the last entry would
    // prove nothing about the game.
    menu.reset();
    log.clear();
    app.frame();
    EXPECT_EQ(log, (Calls{"menu render 0.000000", "menu hide", "board show", "board resize 320x200", "menu rendered"}));
    log.clear();
    // The board gets no render in the frame that installed it; its first one comes here. Deltas
    // stay 0 because the clock never moves.
    app.frame();
    EXPECT_EQ(log, (Calls{"board render 0.000000", "board rendered"}));
}

// A menu button switches the screen while the screen's stage is still delivering the touch, before the frame
// renders: the replaced screen lives on until that frame's render is over, then goes.
TEST_F(GameTest, AScreenReplacedOutsideRenderLivesUntilTheFrameEnds) {
    app.frame();
    std::weak_ptr<Screen> menu = game->getScreen();
    std::weak_ptr<Screen> board;
    {
        // next ends with this block, which leaves the game to keep the board alive, so the weak
        // pointer shows what the game does.
        auto next = make<LoggingScreen>("board", log);
        board = next;
        game->setScreen(next);
    }
    EXPECT_FALSE(menu.expired()) << "the replaced screen may still be handling the input that replaced it";
    // A second switch before any frame: both replaced screens have to be held, not just the latest
    // one, until the render is over.
    game->setScreen(make<LoggingScreen>("lobby", log));
    EXPECT_FALSE(board.expired());
    app.frame();
    EXPECT_TRUE(menu.expired());
    EXPECT_TRUE(board.expired());
    EXPECT_NE(game->getScreen(), nullptr);
}

TEST_F(GameTest, AScreenSetFromAnotherThreadArrivesBeforeTheNextRender) {
    app.frame();
    log.clear();
    // join makes sure that the runnable is queued before the frame starts.
    std::thread([&] { app.postRunnable([&] { game->setScreen(make<LoggingScreen>("board", log)); }); }).join();
    app.frame();
    EXPECT_EQ(log,
              (Calls{"menu hide", "board show", "board resize 320x200", "board render 0.000000", "board rendered"}));
}

} // namespace
} // namespace vuz
