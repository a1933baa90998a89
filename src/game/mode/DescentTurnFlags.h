#pragma once
// The descent's per-turn flags that the warrior's spear and sandals raise, and the hooks through which the
// content reports to the descent's bookkeeping. The descent's mode carries them (it derives from this), so the
// content reaches them without knowing that mode; other ways to play have none.

namespace zerel {

class Choice;
class Mode;

class DescentTurnFlags {
public:
    virtual ~DescentTurnFlags() = default;

    // The running world's mode as the descent's flags, or null in another way to play or without a world.
    static DescentTurnFlags *current();

    // A choice was taken (after its effect, before its HUD icon): the descent pays its cost and records the
    // prayer. Nothing here; the descent overrides it.
    virtual void onChoiceMade(Choice &) {}
    // A bomb the warrior knocked blew up a demolitionist: the bash-bomb achievement ("ACH_BOMB_KILLS") advances
    // by one.
    virtual void onBashBombKill();
    // Restoration was taken at 1 health and no energy: the restoration achievement ("ACH_MAX_RESTO")
    // completes.
    virtual void onMaxRestoration();

    // A lunge hit a monster; an archer, for the second.
    bool lungedThisTurn = false;
    bool archerLungedThisTurn = false;
    // The warrior landed a leap.
    bool playerLeapedThisTurn = false;
};

} // namespace zerel
