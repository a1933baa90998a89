/*
 * Refills health and energy, first telling the current descent, if there is one, when the warrior
 * takes it with health 1 and energy 0.
 */
#include "game/upgrades/Healing.h"

#include "engine/HUD/Resource.h"
#include "engine/common/C.h"
#include "engine/entity/Player.h"
#include "engine/graphics/ColoredTextureRegionDrawable.h"
#include "engine/managers/MM.h"
#include "engine/tile/Tile.h"
#include "engine/world/World.h"
#include "game/mode/DescentTurnFlags.h"

namespace zerel {

Healing::Healing() {
    key = "HEAL";
    repeatable = true;
}

void Healing::doEffect() {
    auto &player = *World::getNotNullInstance().player;
    // Asked before healing: taken at the brink, it completes the descent's restoration achievement.
    if (player.health->getValue() == 1 && player.energy->getValue() == 0)
        if (DescentTurnFlags *descent = DescentTurnFlags::current()) descent->onMaxRestoration();
    player.health->incToMax();
    player.energy->incToMax();
}

vuz::Ref<vuz::Drawable> Healing::getDrawable(bool forceEnabled) {
    // Worked out before the choice of art, so a world is needed even for the legacy picture, which
    // ignores the result, unless forceEnabled is set.
    bool disabled = !forceEnabled && isDisabled();
    if (!Tile::isSA_TILES()) return MM::INSTANCE().getDrawable("icon_resto", C::hColor(90));
    return MM::INSTANCE().getDrawable(disabled ? "ui_resto_disabled" : "ui_resto", C::white());
}

bool Healing::isDisabled() {
    auto &player = *World::getNotNullInstance().player;
    // One full resource is not enough: full health with energy 2 of 3 leaves it enabled.
    return player.health->isMax() && player.energy->isMax();
}

} // namespace zerel
