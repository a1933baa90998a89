#pragma once
// Restoration: health and energy back to full; offered at every altar of the descent.

#include "game/upgrades/Choice.h"

namespace zerel {

class Healing : public Choice {
public:
    Healing();
    int32_t getSortOrder() override { return 0; }
    void doEffect() override;
    // "ui_resto" (greyed when disabled) in the current art, "icon_resto" in the legacy art.
    vuz::Ref<vuz::Drawable> getDrawable(bool forceEnabled) override;
    // Nothing to restore: health and energy are both full.
    bool isDisabled() override;
};

} // namespace zerel
