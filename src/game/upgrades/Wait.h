#pragma once
// Waiting: the warrior may pass a turn by tapping his own tile. Offered from depth 5.

#include "game/upgrades/Choice.h"

namespace zerel {

class Hint;

class Wait : public Choice {
public:
    // Explains waiting the first time it is taken ("GET_WAIT"); made as the program starts.
    static inline vuz::Ref<Hint> GET_WAIT_HINT;

    static vuz::Ref<Wait> create();
    void doEffect() override;
    // The general choice's skull marks in the current art, "icon_wait" in the legacy art.
    vuz::Ref<vuz::Drawable> getDrawable(bool forceEnabled) override;
};

} // namespace zerel
