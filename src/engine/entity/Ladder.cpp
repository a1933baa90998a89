/*
 * Gives the exit its floor body, its art and one automatic interaction that asks the mode to leave
 * the level.
 */
#include "engine/entity/Ladder.h"

#include "engine/Mode.h"
#include "engine/common/C.h"
#include "engine/common/L.h"
#include "engine/component/Body.h"
#include "engine/graphics/TileSprite.h"
#include "engine/managers/MM.h"
#include "engine/tile/Terrain.h"
#include "engine/tile/Tile.h"
#include "engine/world/World.h"

namespace zerel {

bool Ladder::UseLadder::activate(vuz::Object *, Entity *) {
    // The mode alone decides; a refusal plays no sound and is passed on as false.
    bool leaving = World::getNotNullInstance().mode->atLevelExit(0);
    if (leaving) MM::INSTANCE().playSound("descend");
    return leaving;
}

Ladder::Ladder() {
    key = "LADDER";
}

void Ladder::constructed() {
    Entity::constructed();
    body = vuz::make<TerrainBody>(this, Terrain::FLOOR());
    auto use = vuz::make<UseLadder>();
    use->owner = this;
    interactions.add(use);
    // Also gives the ladder its first sprite, through setLocked.
    setLocked(false);
}

std::string Ladder::getDisplayName() {
    return MM::format(Tile::isSA_TILES() ? "ENTITY_LADDER_ALT_NAME" : "ENTITY_LADDER_NAME");
}

std::string Ladder::getInfo() {
    return MM::format(locked ? "ENTITY_LADDER_ALT_DESC" : "ENTITY_LADDER_DESC");
}

vuz::Color Ladder::getColor() {
    return C::vGrey(0.6f);
}

void Ladder::setLocked(bool value) {
    L::debug(this, std::string("setLocked=") + (value ? "true" : "false"));
    locked = value;
    // With SA_TILES a locked ladder keeps the open picture, so only the text from getInfo tells
    // the two apart.
    bool lockedArt = value && !Tile::isSA_TILES();
    graphic->set(std::string(lockedArt ? "dung_ladderdown_locked" : "dung_ladderdown"), C::white());
}

} // namespace zerel
