/*
 * Drives the tutorial mode on a bare board, without a game screen. setPuzzle lays out a puzzle and
 * points at its first step; taps and finished turns then move currentPhase on, and deaths,
 * restarts and the exit decide what comes next. The tests feed these events in by hand and read
 * the result from the mode, the player's pointed tile, the open menus and the calls recorded by
 * the fake HUD and game. Order matters throughout: a delayed step needs its tap before the turn
 * that ends it.
 */
#include "game/mode/PuzzleMode.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/HUD/Resource.h"
#include "engine/ability/Ability.h"
#include "engine/ai/Mind.h"
#include "engine/component/Status.h"
#include "engine/entity/Monster.h"
#include "engine/entity/Player.h"
#include "engine/tile/Tile.h"
#include "engine/world/Level.h"
#include "engine/world/LevelLayout.h"
#include "engine/world/RunEnd.h"
#include "support/game/Board.h"
#include "support/game/DemonPlacements.h"
#include "support/game/ModeTexts.h"
#include "vuz/utils/Json.h"
#include "vuz/utils/JsonReader.h"
#include "vuz/utils/SerializationException.h"
#include "vuz/utils/StringWriter.h"

namespace zerel {
namespace {

// Puts a new PuzzleMode into the board's world for each test and takes it out again afterwards,
// along with the change to the static screen factory.
class PuzzleModeTest : public ::testing::Test {
protected:
    PuzzleModeTest() {
        // The board alone: no game screen is shown.
        Mode::gameScreenFactory = nullptr;
        // Made and installed only after the factory is cleared, so that starting a puzzle cannot
        // bring up a game screen.
        mode = vuz::make<PuzzleMode>();
        board.world().mode = mode;
    }
    // The factory is static and outlives the fixture; left null, it would reach tests that run
    // later in the same process. The world also gets the board's own mode back before the members
    // are destroyed.
    ~PuzzleModeTest() override {
        board.world().mode = board.mode;
        Mode::gameScreenFactory = installedScreen;
    }
    // Its initializer runs before the constructor's body, so it copies the installed factory
    // before the body sets it to null. Assigning it in the body after that line would save null.
    const std::function<vuz::Ref<vuz::Screen>()> installedScreen = Mode::gameScreenFactory;

    Player &player() { return *board.world().player; }
    // Looks in the world's present level each time. Starting a puzzle lays out a new one, so ask
    // again after setPuzzle or a restart and do not keep an older pointer.
    Tile *tile(int r, int s) { return board.world().level->getTileAtRS(r, s).get(); }
    std::vector<std::string> titles() { return test::menuTitles(*mode); }
    // Searches all calls recorded so far, so it tells that the slot was pointed at some time, not
    // that it still is.
    bool slotPointed(int index) {
        auto &calls = board.hud.calls;
        return std::find(calls.begin(), calls.end(), "setSlotTappy " + std::to_string(index)) != calls.end();
    }

    test::Board board;
    vuz::Ref<PuzzleMode> mode;
};

// The first puzzle is locked until FIRST_PLAY opens it, which sets its progress to 0; the second
// stays locked.
TEST_F(PuzzleModeTest, TheFirstPlayWelcomesOnTheFirstPuzzle) {
    EXPECT_TRUE(mode->isLocked("PUZZLE_BASIC_MOVE"));
    EXPECT_TRUE(mode->handle(PuzzleMode::FIRST_PLAY));
    EXPECT_EQ(mode->currentPuzzle, &PuzzleEnum::BASIC_MOVE());
    EXPECT_EQ(mode->getProgress("PUZZLE_BASIC_MOVE"), 0);
    EXPECT_TRUE(mode->isLocked("PUZZLE_BASIC_JUMP"));
    EXPECT_EQ(player().health->getValue(), 1);
    EXPECT_EQ(player().getTile(), tile(4, 1));
    EXPECT_EQ(player().tutorialTargetTile, tile(4, 9));
    EXPECT_EQ(titles(), std::vector<std::string>{"MENU_PUZZLE_WELCOME_TITLE"});
    EXPECT_EQ(mode->getStatus(), "MENU_PUZZLE_TITLE");
}

// Takes BASIC_JUMP through its three steps, each ending in a different way: at the tap, at the
// next turn, and at a turn that finds the warrior in place.
TEST_F(PuzzleModeTest, StepsWaitForTheTurnWhenDelayed) {
    mode->setPuzzle(&PuzzleEnum::BASIC_JUMP(), false);
    EXPECT_TRUE(slotPointed(1));
    // The slot step is not delayed, so the tap alone ends it.
    mode->handle(PuzzleMode::TAPPY_TAPPED);
    EXPECT_EQ(mode->currentPhase, 1);
    EXPECT_EQ(player().tutorialTargetTile, tile(4, 3));
    // This step is delayed: the tap takes the pointer away, but the phase stays at 1 until the
    // turn is over.
    mode->handle(PuzzleMode::TAPPY_TAPPED);
    EXPECT_EQ(mode->currentPhase, 1);
    EXPECT_EQ(player().tutorialTargetTile, nullptr);
    // The step at (4, 3) ends although the warrior has not moved; the next one, at (6, 6), also
    // wants him on its tile.
    mode->playerTurnComplete();
    EXPECT_EQ(mode->currentPhase, 2);
    EXPECT_EQ(player().tutorialTargetTile, tile(6, 6));
    mode->handle(PuzzleMode::TAPPY_TAPPED);
    mode->playerTurnComplete();
    EXPECT_EQ(mode->currentPhase, 2);
    // Tapped once: the phase ends at the first later turn that leaves the warrior on its tile.
    player().setAndMoveToTile(tile(6, 6));
    mode->playerTurnComplete();
    // 3 is one past the last step, at indices 0 to 2. There is no current phase then, and further
    // taps and turns leave the count where it is.
    EXPECT_EQ(mode->currentPhase, 3);
    EXPECT_EQ(mode->getCurrentPhase(), nullptr);
    mode->handle(PuzzleMode::TAPPY_TAPPED);
    mode->playerTurnComplete();
    EXPECT_EQ(mode->currentPhase, 3);
}

// BASIC_INSPECT asks for 0, 1, 2 and 2 deaths for its four steps, so each failure brings out more
// of them.
TEST_F(PuzzleModeTest, DeathsUnlockMoreSteps) {
    mode->setPuzzle(&PuzzleEnum::BASIC_INSPECT(), false);
    EXPECT_EQ(player().tutorialTargetTile, tile(1, 6));
    // The tap leads to step 1, which needs one death. With none so far the phase moves on but
    // nothing is pointed at.
    mode->handle(PuzzleMode::TAPPY_TAPPED);
    EXPECT_EQ(mode->currentPhase, 1);
    EXPECT_EQ(player().tutorialTargetTile, nullptr);

    mode->gameOver(false, "slain");
    EXPECT_EQ(titles(), std::vector<std::string>{"MENU_PUZZLE_HINT_TITLE"});
    // The restart lays out the same puzzle again from phase 0 and raises the count of failures.
    mode->handle(Mode::USER_REQUESTED_RESTART);
    EXPECT_EQ(mode->timesFailedLevel, 1);
    EXPECT_EQ(mode->currentPhase, 0);
    mode->handle(PuzzleMode::TAPPY_TAPPED);
    EXPECT_EQ(player().tutorialTargetTile, tile(7, 3));
    // Here he moves before the tap, so the first turn to end already completes the step.
    player().setAndMoveToTile(tile(7, 3));
    mode->handle(PuzzleMode::TAPPY_TAPPED);
    mode->playerTurnComplete();
    EXPECT_EQ(mode->currentPhase, 2);
    // Step 2 needs two deaths and there has been one, so it stays hidden.
    EXPECT_EQ(player().tutorialTargetTile, nullptr);

    // No gameOver comes before this restart, yet the count rises to 2: it is the restart that
    // counts.
    mode->handle(Mode::USER_REQUESTED_RESTART);
    EXPECT_EQ(mode->timesFailedLevel, 2);
    // Starting a puzzle with false as the second argument sets the failures back to 0, even for
    // the same puzzle.
    mode->setPuzzle(&PuzzleEnum::BASIC_INSPECT(), false);
    EXPECT_EQ(mode->timesFailedLevel, 0);
}

// A puzzle completed is a part of the run's end, as the next one opened: gathered, not written, so that the run's
// file holds them until the tutorial's store takes them; a puzzle lost sets nothing.
TEST_F(PuzzleModeTest, ACompletedPuzzleIsGatheredIntoTheRunsEnd) {
    mode->handle(PuzzleMode::FIRST_PLAY);
    RunEnd lost;
    mode->gatherEnd(lost, false, "");
    EXPECT_TRUE(lost.empty());
    RunEnd end;
    mode->gatherEnd(end, true, "puzzle complete");
    EXPECT_EQ(end.progressStore, "puzzle.prog");
    // The completed puzzle gets 1 and the one it opens gets 0. A std::map sorts by key, so JUMP
    // comes before MOVE.
    EXPECT_EQ(end.progress, (std::map<std::string, int32_t>{{"PUZZLE_BASIC_JUMP", 0}, {"PUZZLE_BASIC_MOVE", 1}}));
    EXPECT_EQ(mode->getProgress("PUZZLE_BASIC_MOVE"), 1);
}

// Covers three ways on from the exit: to the next puzzle, to the closing menu after the last, and
// to the main menu when challengeModeOnly is set.
TEST_F(PuzzleModeTest, CompletingAPuzzleOpensTheNext) {
    mode->handle(PuzzleMode::FIRST_PLAY);
    EXPECT_TRUE(mode->atLevelExit(0));
    EXPECT_EQ(mode->getProgress("PUZZLE_BASIC_MOVE"), 1);
    EXPECT_EQ(mode->getProgress("PUZZLE_BASIC_JUMP"), 0);
    EXPECT_EQ(mode->currentPuzzle, &PuzzleEnum::BASIC_JUMP());

    // setPuzzle does not ask whether the puzzle is open, so the test can jump to the last one,
    // whose next() is null.
    mode->setPuzzle(&PuzzleEnum::BASIC_BASH(), false);
    // Clears the menus that starting the puzzle may have opened, so that the titles below come
    // from the exit alone.
    mode->clearMenus();
    EXPECT_TRUE(mode->atLevelExit(0));
    EXPECT_EQ(mode->getProgress("PUZZLE_BASIC_BASH"), 1);
    EXPECT_EQ(titles(), std::vector<std::string>{"MENU_PUZZLE_COMPLETE_TITLE"});

    board.fixture.game.challengeModeOnly = true;
    mode->setPuzzle(&PuzzleEnum::BASIC_BASH(), false);
    mode->clearMenus();
    // Forgets the earlier calls, so the one found below was made by this exit.
    board.fixture.game.calls.clear();
    mode->atLevelExit(0);
    EXPECT_TRUE(titles().empty());
    EXPECT_NE(std::find(board.fixture.game.calls.begin(), board.fixture.game.calls.end(),
                        "handle " + std::to_string(static_cast<int>(ZerelGame::ZerelGameEvent::EXIT_TO_MAIN_MENU))),
              board.fixture.game.calls.end());
}

// Standing on the exit tile is not enough on this board: readyToExit still says no.
TEST_F(PuzzleModeTest, TheExitNeedsTheSpear) {
    mode->setPuzzle(&PuzzleEnum::BASIC_MOVE(), false);
    player().setAndMoveToTile(tile(4, 9));
    EXPECT_FALSE(mode->readyToExit());
}

// A lesson's board knows its demons from the start: in the first lesson (none) one touch on the exit the hand
// points at sets the warrior walking there.
TEST_F(PuzzleModeTest, OneTouchWalksWhenNoDemonSharesTheIsland) {
    mode->handle(PuzzleMode::FIRST_PLAY);
    Tile *exit = tile(4, 9);
    ASSERT_EQ(player().tutorialTargetTile, exit);
    EXPECT_FALSE(player().tileSharesIslandWithMonster(exit));
    player().setSelected(exit);
    // With no monster on the island the first selection needs no confirming, so activating it
    // queues the walk at once.
    EXPECT_FALSE(player().selectionRequiresConfirmation);
    player().activateSelected(false);
    ASSERT_FALSE(player().moveQueue.empty());
    // The end of the queue is the goal. The walk is only queued here; no step has been taken.
    EXPECT_EQ(player().moveQueue.back().get(), exit);
}

TEST_F(PuzzleModeTest, SaveKeepsThePuzzleAndRestoreRestartsIt) {
    // true marks a retry and adds a failure to the count, hence fails:1 in the saved text.
    mode->setPuzzle(&PuzzleEnum::BASIC_STAB(), true);
    mode->handle(PuzzleMode::TAPPY_TAPPED);
    EXPECT_EQ(test::savedText(*mode), "{puzzle:3,phase:0,fails:1}");
    vuz::Json json;

    vuz::JsonReader reader;
    auto restored = vuz::make<PuzzleMode>();
    // Numbers are ordinals, so 4 is BASIC_LUNGE. The failures come back as 3: restoring does not
    // count as one more.
    restored->read(json, reader.parse("{\"puzzle\":4,\"phase\":2,\"fails\":3}"));
    EXPECT_EQ(restored->currentPuzzle, &PuzzleEnum::BASIC_LUNGE());
    EXPECT_EQ(restored->timesFailedLevel, 3);
    // Ordinals run from 0 to 5, so 9 names no puzzle and the read throws.
    EXPECT_THROW(restored->read(json, reader.parse("{\"puzzle\":9,\"phase\":0,\"fails\":0}")),
                 vuz::SerializationException);
}

// The layout letters make the demons they name, also when a board is laid out with them.
TEST_F(PuzzleModeTest, TheLayoutLettersMakeTheirDemons) {
    using K = Demons::Kind;
    struct Case {
        char letter;
        K kind;
        bool sleeping;
    };
    // Case matters: 'S' and 's' are the same footman, asleep and awake.
    const Case cases[] = {{'S', K::FOOTMAN, true},
                          {'s', K::FOOTMAN, false},
                          {'a', K::ARCHER, false},
                          {'w', K::WIZARD, false},
                          {'d', K::DEMOLITIONIST, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(1, c.letter));
        auto demon = std::dynamic_pointer_cast<Monster>(mode->getEntity(c.letter));
        ASSERT_TRUE(demon);
        EXPECT_EQ(test::kindOf(*demon), c.kind);
        EXPECT_EQ(demon->hasStatus(Status::Type::SLEEPING), c.sleeping);
        // Only the demolitionist has its first ability's cooldown checked.
        if (c.kind == K::DEMOLITIONIST) {
            EXPECT_EQ(demon->mind->abilities.at(0)->maxCooldown, 9);
        }
    }
    EXPECT_EQ(mode->getEntity('x'), nullptr);
    // 'w' makes a wizard but 'W' makes nothing; an unknown letter gives null and does not throw.
    EXPECT_EQ(mode->getEntity('W'), nullptr);

    // Each entry is a letter with its r and s, so the wizard belongs on (4, 5) and the archer on
    // (2, 4).
    auto layout = LevelLayout::create911(test::Board::strings({{'$', 4, 1}, {'w', 4, 5}, {'a', 2, 4}}));
    board.world().level = Level::createAndSetLayout(&board.world(), layout.get());
    // The demon is found as the blocker of its tile, which shows that it was placed and not merely
    // made.
    auto wizard = std::dynamic_pointer_cast<Monster>(tile(4, 5)->getBlocker());
    ASSERT_TRUE(wizard);
    EXPECT_EQ(test::kindOf(*wizard), K::WIZARD);
    EXPECT_EQ(wizard->key, "WIZARD");
    EXPECT_EQ(wizard->mind->abilities.at(0)->key, "BEAM");
    EXPECT_EQ(test::kindOf(dynamic_cast<Monster &>(*tile(2, 4)->getBlocker())), K::ARCHER);
}
} // namespace
} // namespace zerel
