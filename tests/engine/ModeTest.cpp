/*
 * Drives the shared Mode behaviour through a FakeMode: numeric codes, the two menu queues, the
 * stalemate warning, the pause menu and stored progress. A code goes to the mode's own handling
 * first and to the base only if that declines. Normal menus are read from the head of one queue,
 * while delayed ones wait in a second queue until the monsters' turn completes. The checks read
 * the calls recorded by the mode, HUD and game, so they pin the order of effects as well as the
 * results.
 */
#include "engine/Mode.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/menu/MenuEvent.h"
#include "support/TempDir.h"
#include "support/game/Board.h"
#include "support/game/FileStores.h"
#include "vuz/Preferences.h"

namespace zerel {
namespace {

// The label keys of a menu's buttons and the texts of its lines, in order.
std::vector<std::string> labels(const GameMenu::Builder &builder) {
    // Lines of text get a "text " prefix so that they cannot be mistaken for a button's key. An
    // object that is none of the three event types adds nothing, so such an entry would go
    // unnoticed by the comparisons.
    std::vector<std::string> out;
    for (auto &entry : builder.menuObjects) {
        if (auto *text = std::get_if<std::string>(&entry)) out.push_back("text " + *text);
        auto *object = std::get_if<vuz::Ref<vuz::Object>>(&entry);
        if (!object) continue;
        if (auto *e = dynamic_cast<MenuEvent::DismissEvent *>(object->get())) out.push_back(e->labelKey);
        if (auto *e = dynamic_cast<MenuEvent::ModeEvent *>(object->get())) out.push_back(e->labelKey);
        if (auto *e = dynamic_cast<MenuEvent::SystemEvent *>(object->get())) out.push_back(e->labelKey);
    }
    return out;
}

class ModeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The fake must decline codes by default, otherwise handle would stop there and the base's
        // own handling would not be tested.
        mode->ownsCodes = false;
        ZerelGame::debug = false;
    }
    // debug is static and outlives the fixture, so a test that switches it on, or fails halfway,
    // must not leave it on for the next one.
    void TearDown() override { ZerelGame::debug = false; }
    size_t count(const std::string &call) {
        return static_cast<size_t>(std::count(board.hud.calls.begin(), board.hud.calls.end(), call));
    }
    test::Board board;
    // A reference into board, so it must be declared after it: members are initialised in
    // declaration order.
    vuz::Ref<test::FakeMode> &mode = board.mode;
};

TEST_F(ModeTest, AbandonRunsTheModesStepsInOrderEvenWhenItsOwnHandlingDeclines) {
    EXPECT_TRUE(mode->handle(Mode::ABANDON_GAME));
    // codes shows that the mode was offered the code before the base acted on it; true is returned
    // all the same, because the base handled it.
    EXPECT_EQ(mode->codes, std::vector<int32_t>{Mode::ABANDON_GAME});
    EXPECT_EQ(mode->calls, (std::vector<std::string>{"onAbandon", "showLobby"}));
    EXPECT_EQ(board.fixture.game.calls, std::vector<std::string>{"deleteSaveFile"});
    EXPECT_EQ(board.world().turn, World::TurnState::ABANDONED);
}

TEST_F(ModeTest, CodesTheBaseLeavesToTheModes) {
    for (int32_t code : {Mode::VICTORY, Mode::DEATH, Mode::STALEMATE, Mode::NULL_BUMP, Mode::SELECTED_EXIT,
                         Mode::INSPECT_MONSTER, Mode::VIEW_CHOICES, 1001}) {
        SCOPED_TRACE(code);
        EXPECT_FALSE(mode->handle(code));
    }
    EXPECT_TRUE(mode->calls.empty());
    mode->ownsCodes = true; // what the mode handles itself never reaches the base
    EXPECT_TRUE(mode->handle(Mode::FORFEIT));
    // The next test shows that FORFEIT ends in GAMEOVER when the base handles it, so any other
    // state here proves the base was not reached.
    EXPECT_NE(board.world().turn, World::TurnState::GAMEOVER);
}

TEST_F(ModeTest, SkipKillAllAndForfeit) {
    board.place(board.player, 4, 4);
    auto demons = std::vector{board.place(test::monster(), 4, 6), board.place(test::monster("ARCHER"), 2, 4)};
    // Starts a turn first, so that the skip has one to end.
    board.player->onTurnStart();
    EXPECT_TRUE(mode->handle(Mode::SKIP_PLAYERS_TURN));
    EXPECT_TRUE(board.player->isTurnTaken());
    EXPECT_TRUE(mode->handle(Mode::DEBUG_KILL_ALL));
    for (auto &demon : demons)
        EXPECT_TRUE(demon->isDead());
    EXPECT_FALSE(board.player->isDead());
    EXPECT_TRUE(mode->handle(Mode::FORFEIT));
    EXPECT_EQ(board.world().turn, World::TurnState::GAMEOVER);
    EXPECT_EQ(mode->calls.back(), "gameOver death ");
}

TEST_F(ModeTest, DelayedMenusWaitForTheMonstersTurn) {
    auto first = vuz::make<GameMenu::SimpleBuilder>();
    auto second = vuz::make<GameMenu::SimpleBuilder>();
    mode->showMenu(first, true);
    mode->showMenu(second, true);
    EXPECT_EQ(mode->getNextMenu(), nullptr);
    EXPECT_EQ(count("updateGameMenu"), 0u);
    // Moves the waiting menus over in the order they were added: first becomes the head, second
    // stands behind it and delayedMenus is left empty.
    mode->monsterTurnComplete();
    EXPECT_EQ(mode->getNextMenu(), first);
    EXPECT_EQ(mode->delayedMenus.size, 0);
    EXPECT_GE(count("updateGameMenu"), 1u);
    mode->removeMenu(second.get()); // not the head: nothing removed, only a debug line
    EXPECT_EQ(mode->getNextMenu(), first);
    // Only the head can be removed, so the menus close one after another and the next one moves
    // up.
    mode->removeMenu(first.get());
    EXPECT_EQ(mode->getNextMenu(), second);
}

TEST_F(ModeTest, APushedMenuInterruptsTheOpenOneWhichShowsAgainAfter) {
    auto open = vuz::make<GameMenu::SimpleBuilder>();
    auto urgent = vuz::make<GameMenu::SimpleBuilder>();
    mode->showMenu(open);
    // pushMenu goes in front of the open menu, where showMenu would have queued behind it; the
    // open menu stays in the queue.
    mode->pushMenu(urgent);
    EXPECT_EQ(mode->getNextMenu(), urgent);
    EXPECT_EQ(board.hud.calls.back(), "updateGameMenu");
    mode->removeMenu(urgent.get());
    EXPECT_EQ(mode->getNextMenu(), open);
    // Leaves one menu in each queue, so that clearMenus has to empty both.
    mode->showMenu(urgent, true);
    mode->clearMenus();
    EXPECT_EQ(mode->getNextMenu(), nullptr);
    EXPECT_EQ(mode->delayedMenus.size, 0);
    EXPECT_EQ(board.hud.calls.back(), "clearSlotTappy");
}

TEST_F(ModeTest, TheStalemateSoundPlaysOncePerWarning) {
    mode->possibleStalemate("stuck", true);
    ASSERT_NE(mode->getWarning(), nullptr);
    EXPECT_EQ(mode->getWarning()->getTitle(), "MENU_STALEMATE_TITLE");
    EXPECT_EQ(labels(*mode->getWarning()), (std::vector<std::string>{"text stuck", "MENU_STALEMATE_CONTINUE"}));
    // Replacing one warning with another must not repeat the sound: the count stays at 1.
    mode->setWarning(vuz::make<GameMenu::SimpleBuilder>());
    EXPECT_EQ(board.plays("stalemate"), 1);
    // Dropping the warning makes the sound available again, so the next possibleStalemate brings
    // the count to 2. Clearing a warning that is already gone is silent.
    mode->requestStalemateCheck();
    EXPECT_EQ(mode->getWarning(), nullptr);
    mode->setWarning(nullptr);
    EXPECT_EQ(board.plays("stalemate"), 1);
    mode->possibleStalemate("again", false);
    EXPECT_EQ(board.plays("stalemate"), 2);
    // Every step refreshes the display, even those that change nothing: two possibleStalemate
    // calls, two setWarning calls and one requestStalemateCheck make 5.
    EXPECT_EQ(count("updateWarning"), 5u);
}

TEST_F(ModeTest, PauseMenuEntries) {
    mode->basePauseMenu = true;
    mode->options = {vuz::make<MenuEvent::ModeEvent>("MENU_OWN", 1001)};
    board.place(board.player, 4, 4);
    // A queued walk has to be dropped when the pause menu opens, which the empty moveQueue below
    // confirms.
    board.player->moveQueue.push_back(board.tile(4, 6));
    mode->showPauseMenu();
    EXPECT_TRUE(board.player->moveQueue.empty());
    ASSERT_NE(mode->getNextMenu(), nullptr);
    EXPECT_EQ(mode->getNextMenu()->getTitle(), "MENU_PAUSE_TITLE");
    // Read from the shared event rather than written out, so the test depends on the entry's
    // position and not on its wording.
    auto abandon = static_cast<MenuEvent::ModeEvent &>(*MenuEvent::ABANDON_GAME()).labelKey;
    EXPECT_EQ(labels(*mode->getNextMenu()),
              (std::vector<std::string>{"MENU_PAUSE_RESUME", "MENU_OWN", "MENU_OPTIONS_TITLE", abandon}));
    // Removes the first pause menu; getNextMenu returns the head, so the old menu could otherwise
    // be checked a second time.
    mode->clearMenus();
    ZerelGame::debug = true;
    mode->showPauseMenu();
    // Debug mode adds entries in two places: "Kill all" after the mode's own options, and four
    // more after the abandon entry.
    EXPECT_EQ(labels(*mode->getNextMenu()),
              (std::vector<std::string>{"MENU_PAUSE_RESUME", "MENU_OWN", "Kill all", "MENU_OPTIONS_TITLE", abandon,
                                        "Save World", "Crash Now", "Crash Delayed", "Load World"}));
}

TEST(ModeProgressTest, NeverGoesDownAndSurvivesAReopenedStore) {
    test::Board board;
    vuz::test::TempDir dir;
    vuz::test::FileStoreApplication app{dir.path()};
    auto mode = vuz::make<test::FakeMode>();
    EXPECT_TRUE(mode->isLocked("k"));
    // A key that was never set is locked; storing 0 makes it available, and 2 makes it complete.
    mode->setProgress("k", 0);
    EXPECT_TRUE(mode->isAvaliable("k"));
    EXPECT_FALSE(mode->isComplete("k"));
    mode->setProgress("k", 0);
    mode->setProgress("k", 2);
    // setProgress only raises the value: 1 after 2 leaves 2.
    mode->setProgress("k", 1);
    EXPECT_EQ(mode->getProgress("k"), 2);

    // Makes the new mode read the progress from the store again rather than from what the
    // application still holds.
    app.forget();
    auto reopened = vuz::make<test::FakeMode>();
    EXPECT_EQ(reopened->getProgress("k"), 2);
    EXPECT_TRUE(reopened->isComplete("k"));
    // forceProgress may lower the value, here from 2 to -2. That negative value is neither locked,
    // available nor complete, and it must survive a reopening too.
    reopened->forceProgress("k", -2);
    EXPECT_FALSE(reopened->isLocked("k"));
    EXPECT_FALSE(reopened->isAvaliable("k"));
    EXPECT_FALSE(reopened->isComplete("k"));
    app.forget();
    EXPECT_EQ(vuz::make<test::FakeMode>()->getProgress("k"), -2);
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "FAKE.prog"));
}

TEST(ModeConstructionTest, NeedsAWorld) {
    test::GameFixture fixture;
    World::I = nullptr;
    EXPECT_THROW(vuz::make<test::FakeMode>(), vuz::StateException);
    World::I = fixture.world;
}

} // namespace
} // namespace zerel
