#pragma once
// A kill-streak reward: its mark goes on the warrior's streak resource on the bar, not on an item slot.

#include "game/upgrades/PassiveChoice.h"

namespace zerel {

class Kill3Choice : public PassiveChoice {
public:
    using PassiveChoice::PassiveChoice;
    // Only in the current art.
    bool isIconDrawn() override;
    // The streak resource shows the icon, whatever the option.
    void updateHUD() override;
};

} // namespace zerel
