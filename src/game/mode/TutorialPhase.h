#pragma once
// Internal to the tutorial (PuzzleMode names these as its own nested types): one scripted step of a puzzle.
// A step highlights an item slot or a tile for the player to tap, may wait until the warrior stands
// somewhere, and may show a text when it ends. Steps are shared by every attempt, so they hold no state of
// an attempt; the setters return the step itself so a step is built in one expression.

#include <cstdint>
#include <optional>
#include <string>

#include "vuz/utils/Object.h"

namespace zerel {

class Tile;

class TutorialPhase : public vuz::Object {
public:
    // Highlights what the player should tap next; nothing in the base.
    virtual void setup() {}
    virtual bool isPhaseComplete() { return true; }
    // Set up only once the player failed the puzzle this often.
    virtual vuz::Ref<TutorialPhase> afterDeaths(int32_t n);
    virtual vuz::Ref<TutorialPhase> completionText(const std::string &key);
    // With delay the tap only arms the step; it ends after a player turn once isPhaseComplete holds.
    virtual vuz::Ref<TutorialPhase> delay(bool d);

    std::optional<std::string> completionTextKey;
    int32_t showAfterNumberOfDeaths = 0;
    bool delayCompletion = false;
};

// Highlights an item slot of the HUD: 0 the buckler, 1 the sandals, 2 the spear.
class TargetSlotPhase : public TutorialPhase {
public:
    explicit TargetSlotPhase(int32_t slotIndex) : slotIndex(slotIndex) {}
    void setup() override;
    const int32_t slotIndex;
};

// Highlights a tile of the running level; its step waits for the end of the turn unless told otherwise.
class TargetTilePhase : public TutorialPhase {
public:
    TargetTilePhase(int32_t r, int32_t s) : r(r), s(s) { delayCompletion = true; }
    void setup() override;
    virtual Tile *getTargetTile();
    const int32_t r, s;
};

// A highlighted tile the warrior must end a turn on.
class MoveToTilePhase : public TargetTilePhase {
public:
    using TargetTilePhase::TargetTilePhase;
    bool isPhaseComplete() override;
};

} // namespace zerel
