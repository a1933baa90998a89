/*
 * Checks the tutorial's puzzles first as plain data, then as boards. The early tests compare
 * names, keys, order and step counts with a table and go through the layout text letter by letter.
 * A later one builds a level from each layout and resolves the steps' tiles against it, which
 * needs a mode that can turn letters into entities. The last two look at the settings of single
 * steps and at when a step counts as complete. No puzzle is played through here.
 */
#include "game/mode/PuzzleEnum.h"

#include <gtest/gtest.h>

#include "engine/tile/Terrain.h"
#include "engine/tile/Tile.h"
#include "engine/world/Level.h"
#include "engine/world/LevelLayout.h"
#include "support/game/Board.h"

namespace zerel {
namespace {

// Pins the order as well as the contents: a saved tutorial names its puzzle by number, 3 being
// BASIC_STAB, so moving an entry would change what an old save means.
TEST(PuzzleEnumTest, TheSixPuzzlesInOrder) {
    struct Row {
        const char *name, *progressKey, *nameKey, *hintKey;
        int hideFlags;
        size_t phases;
    };
    const Row rows[] = {
        {"BASIC_MOVE", "PUZZLE_BASIC_MOVE", "MENU_PUZZLE_MOVE", "", 7, 1},
        {"BASIC_JUMP", "PUZZLE_BASIC_JUMP", "MENU_PUZZLE_JUMP", "NOT POSSIBLE", 5, 3},
        {"BASIC_INSPECT", "PUZZLE_BASIC_INSPECT", "MENU_PUZZLE_INSPECT", "MENU_PUZZLE_INSPECT_HINT", 5, 4},
        {"BASIC_STAB", "PUZZLE_BASIC_STAB", "MENU_PUZZLE_STAB", "NOT POSSIBLE", 5, 3},
        {"BASIC_LUNGE", "PUZZLE_BASIC_LUNGE", "MENU_PUZZLE_LUNGE", "MENU_PUZZLE_LUNGE_HINT", 1, 5},
        {"BASIC_BASH", "PUZZLE_BASIC_BASH", "MENU_PUZZLE_BASH", "MENU_PUZZLE_BASH_HINT", 6, 5},
    };
    // Guards the indexing below, which goes up to values()[5].
    ASSERT_EQ(PuzzleEnum::values().size(), 6u);
    for (int i = 0; i < 6; i++) {
        SCOPED_TRACE(rows[i].name);
        const PuzzleEnum &puzzle = *PuzzleEnum::values()[i];
        EXPECT_EQ(puzzle.ordinal, i);
        EXPECT_EQ(puzzle.name, rows[i].name);
        // Compares addresses: valueOf must return the very object listed in values(), since
        // puzzles are compared by pointer elsewhere.
        EXPECT_EQ(&PuzzleEnum::valueOf(rows[i].name), &puzzle);
        EXPECT_EQ(puzzle.progressKey, rows[i].progressKey);
        EXPECT_EQ(puzzle.nameKey, rows[i].nameKey);
        EXPECT_EQ(puzzle.hintKey, rows[i].hintKey);
        EXPECT_EQ(puzzle.hideFlags, rows[i].hideFlags);
        EXPECT_EQ(puzzle.phases.size(), rows[i].phases);
        // Each puzzle leads to the one after it; at i = 5 there is none and next() gives null.
        EXPECT_EQ(puzzle.next(), i < 5 ? PuzzleEnum::values()[i + 1] : nullptr);
    }
    EXPECT_EQ(PuzzleEnum::BASIC_MOVE().next(), &PuzzleEnum::BASIC_JUMP());
    EXPECT_EQ(PuzzleEnum::BASIC_BASH().next(), nullptr);
    // An unknown name throws; there is no fallback puzzle.
    EXPECT_THROW(PuzzleEnum::valueOf("BASIC_SWIM"), vuz::ArgumentException);
}

// Reads only the layout text, so a mistyped board shows up here before any level is built from it.
TEST(PuzzleEnumTest, EveryBoardIsWhole) {
    for (auto *puzzle : PuzzleEnum::values()) {
        SCOPED_TRACE(puzzle->name);
        // Must hold before the loop, which indexes the columns from 0 to 8.
        ASSERT_EQ(puzzle->layout->columns.size(), 9u);
        int cells = 0, starts = 0, exits = 0;
        for (size_t r = 0; r < 9; r++) {
            const std::string &column = puzzle->layout->columns[r];
            // The columns differ in length, so each is held against its own entry in LENGTHS.
            EXPECT_EQ(static_cast<int>(column.size()), LevelLayout::LENGTHS[r]);
            cells += static_cast<int>(column.size());
            for (char c : column) {
                starts += c == '$';
                exits += c == '^';
                // Narrower than what PuzzleMode can make: it also knows 's' and 'w', but no puzzle
                // board uses them.
                EXPECT_NE(std::string(" ~$^Sad").find(c), std::string::npos) << c;
            }
        }
        EXPECT_EQ(cells, 79);
        EXPECT_EQ(starts, 1);
        EXPECT_EQ(exits, 1);
    }
}

// Built on a real level: the start and exit sit where the steps expect them, and every highlighted tile is
// ground the warrior can stand on.
// The puzzles' letters stand for demons; any will do for the board's shape.
class PuzzleLetterMode : public test::FakeMode {
public:
    // Ignores the letter, so this test does not depend on which demon a letter stands for.
    vuz::Ref<Entity> getEntity(char) override { return test::monster(); }
};

TEST(PuzzleEnumTest, StepsPointAtFloorOfTheBoard) {
    test::Board board;
    auto mode = vuz::make<PuzzleLetterMode>();
    // Set before any level is built, because the letters of a layout become entities through the
    // world's mode.
    board.world().mode = mode;
    for (auto *puzzle : PuzzleEnum::values()) {
        SCOPED_TRACE(puzzle->name);
        // A new level for each puzzle; the tiles below must be looked up in this one, not in the
        // level before it.
        auto level = board.fixture.buildLevel(puzzle->layout.get());
        ASSERT_TRUE(level->startTile);
        ASSERT_TRUE(level->exitTile);
        EXPECT_EQ(level->startTile.get(), level->getTileAtRS(4, 1).get());
        EXPECT_EQ(level->exitTile.get(), level->getTileAtRS(4, 9).get());
        for (auto &phase : puzzle->phases) {
            // Steps that point at something other than a tile, such as a TargetSlotPhase, give
            // null and are skipped.
            auto *target = dynamic_cast<TargetTilePhase *>(phase.get());
            if (!target) continue;
            SCOPED_TRACE(std::to_string(target->r) + "," + std::to_string(target->s));
            // The step stores only r and s, and must find its tile in the level now in the world.
            EXPECT_EQ(target->getTargetTile(), level->getTileAtRS(target->r, target->s).get());
            EXPECT_NE(&target->getTargetTile()->getTerrain(), &Terrain::LAVA());
        }
    }
}

// showAfterNumberOfDeaths holds a step's pointer back until the player has failed that often. With
// 0, 1, 2, 2 the first try shows step 0 alone, one death adds step 1, and a second adds steps 2
// and 3.
TEST(PuzzleEnumTest, StepSettings) {
    auto &inspect = PuzzleEnum::BASIC_INSPECT().phases;
    EXPECT_FALSE(inspect[0]->delayCompletion);
    EXPECT_EQ(inspect[0]->showAfterNumberOfDeaths, 0);
    EXPECT_TRUE(inspect[1]->delayCompletion);
    EXPECT_EQ(inspect[1]->showAfterNumberOfDeaths, 1);
    EXPECT_EQ(inspect[2]->showAfterNumberOfDeaths, 2);
    EXPECT_EQ(inspect[3]->showAfterNumberOfDeaths, 2);
    EXPECT_FALSE(inspect[3]->delayCompletion);
    auto &stab = PuzzleEnum::BASIC_STAB().phases;
    EXPECT_EQ(stab[0]->completionTextKey, "MENU_PUZZLE_STAB_INFO_DONE");
    // No text at all, which is distinct from an empty key.
    EXPECT_EQ(stab[1]->completionTextKey, std::nullopt);
    EXPECT_EQ(stab[2]->completionTextKey, "MENU_PUZZLE_STAB_INFO_HOW");
    EXPECT_TRUE(stab[2]->delayCompletion);
    auto *slot = dynamic_cast<TargetSlotPhase *>(PuzzleEnum::BASIC_LUNGE().phases[3].get());
    ASSERT_TRUE(slot);
    EXPECT_EQ(slot->slotIndex, 2);
}

// Uses steps made on the spot, belonging to no puzzle; they find the warrior through the world.
TEST(PuzzleEnumTest, AMoveStepEndsWhenTheWarriorStandsOnItsTile) {
    test::Board board;
    MoveToTilePhase phase(4, 5);
    board.place(board.player, 4, 4);
    EXPECT_FALSE(phase.isPhaseComplete());
    board.player->setAndMoveToTile(board.at(4, 5));
    EXPECT_TRUE(phase.isPhaseComplete());
    // The warrior stands on (4, 5), yet a plain TargetTilePhase for (4, 4) is complete: only
    // MoveToTilePhase asks where he is.
    EXPECT_TRUE(TargetTilePhase(4, 4).isPhaseComplete());
}

} // namespace
} // namespace zerel
