/*
 * Builds the waiting upgrade, switches waiting on for the player when it is taken, and then offers
 * the hint that explains it.
 */
#include "game/upgrades/Wait.h"

#include "engine/Hint.h"
#include "engine/common/C.h"
#include "engine/entity/Player.h"
#include "engine/graphics/ColoredTextureRegionDrawable.h"
#include "engine/managers/MM.h"
#include "engine/tile/Tile.h"
#include "engine/world/World.h"

namespace zerel {

namespace {
// The inline member is defined in the header included above, so its own initialisation comes first
// and cannot wipe out this assignment.
const bool waitHintMade = (Wait::GET_WAIT_HINT = vuz::make<Hint>("GET_WAIT"), true);
} // namespace

vuz::Ref<Wait> Wait::create() {
    auto wait = vuz::make<Wait>();
    wait->key = "WAIT";
    wait->minDepth = 5;
    wait->initialCount = 1;
    return wait;
}

void Wait::doEffect() {
    // Needs a running world with a player; the flag is set, not toggled, so repeating it changes
    // nothing.
    World::getNotNullInstance().player->canWait = true;
    if (GET_WAIT_HINT) GET_WAIT_HINT->showIfUnseen(true);
}

vuz::Ref<vuz::Drawable> Wait::getDrawable(bool forceEnabled) {
    if (Tile::isSA_TILES()) return Choice::getDrawable(forceEnabled);
    return MM::INSTANCE().getDrawable("icon_wait", C::white());
}

} // namespace zerel
