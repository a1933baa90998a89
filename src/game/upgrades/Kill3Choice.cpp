/*
 * Shows a streak reward by writing its icon name onto the player's streak resource and then
 * refreshing the bar.
 */
#include "game/upgrades/Kill3Choice.h"

#include "engine/HUD/Resource.h"
#include "engine/entity/Player.h"
#include "engine/tile/Tile.h"
#include "engine/world/World.h"

namespace zerel {

bool Kill3Choice::isIconDrawn() {
    return Choice::isIconDrawn() && Tile::isSA_TILES();
}

void Kill3Choice::updateHUD() {
    auto &player = *World::getNotNullInstance().player;
    // Written even without an icon, replacing an earlier reward's mark.
    player.consecutiveKillTurns->iconName = icon.value_or("");
    player.updateResourceBar();
}

} // namespace zerel
