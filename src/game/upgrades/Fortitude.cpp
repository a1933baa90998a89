/*
 * Raises the warrior's health for all three fortitude kinds through strengthen, which needs a
 * running world, and chooses the picture they share.
 */
#include "game/upgrades/Fortitude.h"

#include "engine/HUD/Resource.h"
#include "engine/common/C.h"
#include "engine/entity/Player.h"
#include "engine/graphics/ColoredTextureRegionDrawable.h"
#include "engine/managers/MM.h"
#include "engine/tile/Tile.h"
#include "engine/world/World.h"

namespace zerel {

Fortitude::Fortitude() {
    key = "FORTITUDE";
    repeatable = true;
}

Fortitude2::Fortitude2() {
    key = "FORTITUDE2";
}

Fortitude3::Fortitude3() {
    key = "FORTITUDE3";
}

void Fortitude::doEffect() {
    strengthen(1);
}

vuz::Ref<vuz::Drawable> Fortitude::getDrawable(bool forceEnabled) {
    return fortitudeDrawable(!forceEnabled && isDisabled());
}

vuz::Ref<vuz::Drawable> Fortitude::fortitudeDrawable(bool disabled) {
    // The legacy picture looks the same whether disabled or not.
    if (!Tile::isSA_TILES()) return MM::INSTANCE().getDrawable("icon_fortitude", C::hColor(0));
    return MM::INSTANCE().getDrawable(disabled ? "ui_fort_disabled" : "ui_fort", C::white());
}

void Fortitude::strengthen(int32_t amount) {
    auto &health = World::getNotNullInstance().player->health;
    // Maximum first, so the value has room to rise: 3 of 3 with amount 2 becomes 3 of 5, then 5 of
    // 5.
    health->incMax(amount);
    health->inc(amount);
}

} // namespace zerel
