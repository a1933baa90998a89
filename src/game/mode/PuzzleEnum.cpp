/*
 * Builds the fixed table of six tutorial puzzles and looks them up by name, ordinal or constant.
 * The table is made on the first call of puzzles() and kept until the program ends, so the
 * references and raw pointers handed out stay valid and a puzzle can be recognised by its address.
 * A puzzle's position in the table must equal its ordinal, because the named accessors go by
 * position while next() and the saved game go by ordinal.
 */
#include "game/mode/PuzzleEnum.h"

#include "engine/world/LevelLayout.h"
#include "vuz/utils/Exceptions.h"

namespace zerel {

namespace {

using vuz::make;
using vuz::Ref;

// Shorthands for the table below. Each call makes a new phase, so a delay or text set on one step
// leaves the others alone.
Ref<TutorialPhase> slot(int32_t index) {
    return make<TargetSlotPhase>(index);
}
Ref<TutorialPhase> tile(int32_t r, int32_t s) {
    return make<TargetTilePhase>(r, s);
}
Ref<TutorialPhase> moveTo(int32_t r, int32_t s) {
    return make<MoveToTilePhase>(r, s);
}

// Boards column by column (r = 0 to 8): ' ' floor, '~' lava, '$' start, '^' exit, letters demons.
std::vector<Ref<PuzzleEnum>> buildPuzzles() {
    std::vector<Ref<PuzzleEnum>> all;
    // Hide flags 7 = 1 + 2 + 4 take away shield, boots and spear. The only step points at (4, 9),
    // the '^' at position 9, counted from 0, of the string for r = 4.
    all.push_back(
        make<PuzzleEnum>(0, "BASIC_MOVE", "PUZZLE_BASIC_MOVE", "MENU_PUZZLE_MOVE", "",
                         LevelLayout::create911({"~~~~   ", "~~~~    ", "  ~~     ", "   ~~     ", " $ ~~~   ^ ",
                                                 "   ~~  ~  ", "      ~~~", "~    ~~~", "~~~~~~~"}),
                         PuzzleEnum::Phases{moveTo(4, 9)}, 7));
    // Flags 5 = 1 + 4 hide shield and spear but leave the boots. The step on (4, 3) is the first
    // floor behind the lava at (4, 2), with the start at (4, 1).
    all.push_back(
        make<PuzzleEnum>(1, "BASIC_JUMP", "PUZZLE_BASIC_JUMP", "MENU_PUZZLE_JUMP", "NOT POSSIBLE",
                         LevelLayout::create911({"~~~~~~~", " ~~~~~~~", "  ~~ ~~~ ", "  ~   ~~  ", " $~   ~~ ^ ",
                                                 "  ~   ~~  ", " ~~~  ~  ", "~~~~~~~ ", "~~~~~~~"}),
                         PuzzleEnum::Phases{slot(1), tile(4, 3), moveTo(6, 6)}, 5));
    // Steps run in order and some wait for failures: with none only the first shows, after one the
    // second can follow, and the last two need two.
    all.push_back(
        make<PuzzleEnum>(2, "BASIC_INSPECT", "PUZZLE_BASIC_INSPECT", "MENU_PUZZLE_INSPECT", "MENU_PUZZLE_INSPECT_HINT",
                         LevelLayout::create911({"   ~~~~", "    ~a~~", "    ~~~~~", "     ~~~~~", " $       ^~",
                                                 "       ~~~", "      ~~~", "~~    ~~", "~~~   ~"}),
                         PuzzleEnum::Phases{tile(1, 6)->delay(false), moveTo(7, 3)->afterDeaths(1),
                                            moveTo(4, 7)->afterDeaths(2), slot(1)->afterDeaths(2)},
                         5));
    all.push_back(
        make<PuzzleEnum>(3, "BASIC_STAB", "PUZZLE_BASIC_STAB", "MENU_PUZZLE_STAB", "NOT POSSIBLE",
                         LevelLayout::create911({"  ~~   ", "  ~~~   ", "   ~~~~  ", "   ~~~~S  ", " $S ~    ^ ",
                                                 "    S ~S  ", "  ~~ ~~  ", "  ~~~~  ", "  ~~~  "}),
                         PuzzleEnum::Phases{moveTo(5, 1)->completionText("MENU_PUZZLE_STAB_INFO_DONE"), moveTo(5, 3),
                                            slot(1)->completionText("MENU_PUZZLE_STAB_INFO_HOW")->delay(true)},
                         5));
    // Flag 1 hides only the shield. The steps lead to (4, 2), then past the sleeping demon at (4,
    // 3) to the floor at (4, 4).
    all.push_back(
        make<PuzzleEnum>(4, "BASIC_LUNGE", "PUZZLE_BASIC_LUNGE", "MENU_PUZZLE_LUNGE", "MENU_PUZZLE_LUNGE_HINT",
                         LevelLayout::create911({" ~~~~~~", "  ~~  ~~", "       ~~", "    S     ", " $ S S   ^ ",
                                                 "          ", "    ~~   ", "  ~~~   ", "~~~~~~ "}),
                         PuzzleEnum::Phases{moveTo(4, 2)->completionText("MENU_PUZZLE_LUNGE_INFO"), slot(1),
                                            tile(4, 4)->completionText("MENU_PUZZLE_LUNGE_INFO_LEAP"), slot(2),
                                            tile(3, 4)->completionText("MENU_PUZZLE_LUNGE_INFO_NO_SPEAR")->delay(true)},
                         1));
    // Flags 6 = 2 + 4 leave the shield. The first target, (4, 2), is a sleeping demon with lava
    // right behind it at (4, 3).
    all.push_back(make<PuzzleEnum>(
        5, "BASIC_BASH", "PUZZLE_BASIC_BASH", "MENU_PUZZLE_BASH", "MENU_PUZZLE_BASH_HINT",
        LevelLayout::create911({"   ~~~ ", "    ~~  ", "    ~~~  ", "    ~~~~  ", " $S~   S ^ ", " ~~~~~~~  ",
                                "~~~~~~~~ ", "~   ~d~~", "    ~~~"}),
        PuzzleEnum::Phases{slot(0), tile(4, 2)->delay(false), moveTo(4, 4), slot(0), tile(4, 5)->delay(false)}, 6));
    return all;
}

const std::vector<Ref<PuzzleEnum>> &puzzles() {
    static const std::vector<Ref<PuzzleEnum>> all = buildPuzzles();
    return all;
}

} // namespace

PuzzleEnum::PuzzleEnum(int32_t ordinal, std::string name, std::string progressKey, std::string nameKey,
                       std::string hintKey, vuz::Ref<LevelLayout> layout, Phases phases, int32_t hideFlags)
    : ordinal(ordinal), name(std::move(name)), progressKey(std::move(progressKey)), nameKey(std::move(nameKey)),
      hintKey(std::move(hintKey)), layout(std::move(layout)), phases(std::move(phases)), hideFlags(hideFlags) {}

const PuzzleEnum &PuzzleEnum::BASIC_MOVE() {
    return *puzzles()[0];
}
const PuzzleEnum &PuzzleEnum::BASIC_JUMP() {
    return *puzzles()[1];
}
const PuzzleEnum &PuzzleEnum::BASIC_INSPECT() {
    return *puzzles()[2];
}
const PuzzleEnum &PuzzleEnum::BASIC_STAB() {
    return *puzzles()[3];
}
const PuzzleEnum &PuzzleEnum::BASIC_LUNGE() {
    return *puzzles()[4];
}
const PuzzleEnum &PuzzleEnum::BASIC_BASH() {
    return *puzzles()[5];
}

// Borrowed pointers into the table. Calling puzzles() while this list is being built completes the
// table first, so it is also destroyed after the list.
const std::vector<const PuzzleEnum *> &PuzzleEnum::values() {
    static const std::vector<const PuzzleEnum *> all = [] {
        std::vector<const PuzzleEnum *> out;
        for (auto &puzzle : puzzles())
            out.push_back(puzzle.get());
        return out;
    }();
    return all;
}

// Compares exactly, so "basic_move" in lower case throws.
const PuzzleEnum &PuzzleEnum::valueOf(const std::string &name) {
    for (auto *puzzle : values())
        if (puzzle->name == name) return *puzzle;
    throw vuz::ArgumentException("No enum constant PuzzleMode.PuzzleEnum." + name);
}

// The upper bound also ends the sequence: next() on the last puzzle asks for 6 and gets null,
// which PuzzleMode takes as the end of the tutorial.
const PuzzleEnum *PuzzleEnum::ofOrdinal(int32_t ordinal) {
    if (ordinal < 0 || ordinal >= static_cast<int32_t>(values().size())) return nullptr;
    return values()[ordinal];
}

} // namespace zerel
