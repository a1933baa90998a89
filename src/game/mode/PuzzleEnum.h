#pragma once
// Internal to the tutorial (PuzzleMode names it as its own nested type): the six puzzles in their fixed
// order, each a hand-made board, the warrior's items it hides, its scripted steps and its texts. Made once on
// first use and never changed.

#include <cstdint>
#include <string>
#include <vector>

#include "game/mode/TutorialPhase.h"
#include "vuz/utils/Object.h"

namespace zerel {

class LevelLayout;

class PuzzleEnum : public vuz::Object {
public:
    using Phases = std::vector<vuz::Ref<TutorialPhase>>;

    // Flags of hidden items, added together.
    static constexpr int32_t HIDE_SHIELD = 1, HIDE_BOOTS = 2, HIDE_SPEAR = 4;

    static const PuzzleEnum &BASIC_MOVE();
    static const PuzzleEnum &BASIC_JUMP();
    static const PuzzleEnum &BASIC_INSPECT();
    static const PuzzleEnum &BASIC_STAB();
    static const PuzzleEnum &BASIC_LUNGE();
    static const PuzzleEnum &BASIC_BASH();
    // In ordinal order.
    static const std::vector<const PuzzleEnum *> &values();
    // By constant name; an argument error names an unknown one.
    static const PuzzleEnum &valueOf(const std::string &name);
    // By ordinal; null outside 0..5.
    static const PuzzleEnum *ofOrdinal(int32_t ordinal);

    PuzzleEnum(int32_t ordinal, std::string name, std::string progressKey, std::string nameKey, std::string hintKey,
               vuz::Ref<LevelLayout> layout, Phases phases, int32_t hideFlags);

    // The puzzle after this one; null after the last.
    const PuzzleEnum *next() const { return ofOrdinal(ordinal + 1); }
    std::string toString() const override { return name; }

    const int32_t ordinal;
    const std::string name;
    // Progress in the tutorial's store: absent (-1) locked, 0 open, 1 complete.
    const std::string progressKey;
    const std::string nameKey;
    // Shown when the warrior dies in the puzzle.
    const std::string hintKey;
    const vuz::Ref<LevelLayout> layout;
    const Phases phases;
    const int32_t hideFlags;
};

} // namespace zerel
