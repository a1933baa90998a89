#pragma once
// The descent's per-turn flags that the warrior's spear and sandals raise. The descent's mode carries them (it
// derives from this), so the content sets them without knowing that mode; other ways to play have none.

namespace zerel {

class Mode;

class DescentTurnFlags {
public:
    virtual ~DescentTurnFlags() = default;

    // The running world's mode as the descent's flags, or null in another way to play or without a world.
    static DescentTurnFlags *current();

    // A lunge hit a monster; an archer, for the second.
    bool lungedThisTurn = false;
    bool archerLungedThisTurn = false;
    // The warrior landed a leap.
    bool playerLeapedThisTurn = false;
};

} // namespace zerel
