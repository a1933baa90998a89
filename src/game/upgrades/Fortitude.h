#pragma once
// Fortitude in three steps: one, two or three more maximum health, gained at once as well.

#include "game/upgrades/Choice.h"

namespace zerel {

class Fortitude : public Choice {
public:
    Fortitude();
    int32_t getSortOrder() override { return 1; }
    void doEffect() override;
    // "ui_fort" (greyed when disabled) in the current art, "icon_fortitude" in the legacy art.
    vuz::Ref<vuz::Drawable> getDrawable(bool forceEnabled) override;

    // The fortitude picture, shared with the fleece's regeneration.
    static vuz::Ref<vuz::Drawable> fortitudeDrawable(bool disabled);
    // The warrior's health maximum and value rise by amount.
    static void strengthen(int32_t amount);
};

class Fortitude2 : public Choice {
public:
    Fortitude2();
    int32_t getSortOrder() override { return 1; }
    void doEffect() override { Fortitude::strengthen(2); }
    vuz::Ref<vuz::Drawable> getDrawable(bool forceEnabled) override {
        return Fortitude::fortitudeDrawable(!forceEnabled && isDisabled());
    }
};

class Fortitude3 : public Choice {
public:
    Fortitude3();
    int32_t getSortOrder() override { return 1; }
    void doEffect() override { Fortitude::strengthen(3); }
    vuz::Ref<vuz::Drawable> getDrawable(bool forceEnabled) override {
        return Fortitude::fortitudeDrawable(!forceEnabled && isDisabled());
    }
};

} // namespace zerel
