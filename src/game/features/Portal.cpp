/*
 * Puts an animated portal on the board that runs its interaction without a menu choice. The
 * interaction sends the mode its portal event and hands back the answer, so what a portal means is
 * decided there; the challenge mode crowns the warrior and ends the run as won.
 */
#include "game/features/Portal.h"

#include "engine/Mode.h"
#include "engine/common/C.h"
#include "engine/component/Body.h"
#include "engine/graphics/TileSprite.h"
#include "engine/tile/Terrain.h"
#include "engine/tile/Tile.h"
#include "engine/world/World.h"

namespace zerel {

bool Portal::UsePortal::activate(vuz::Object *, Entity *) {
    return World::getNotNullInstance().mode->handle(AT_PORTAL);
}

Portal::Portal() {
    key = "PORTAL";
}

void Portal::constructed() {
    Exit::constructed();
    // Like the ladder it is walked onto.
    body = vuz::make<TerrainBody>(this, Terrain::FLOOR());
    graphic->set(std::string("dung_portal"), C::hColor(270));
    graphic->setAnimationMode(TileSprite::AnimationMode::LOOP, Tile::isSA_TILES() ? 0.2f : 0.1f);
    auto use = vuz::make<UsePortal>();
    use->owner = this;
    interactions.add(use);
}

} // namespace zerel
