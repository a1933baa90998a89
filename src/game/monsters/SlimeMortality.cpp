/*
 * Keeps a slime's life in one size counter and turns damage into shrinking or death.
 */
#include "game/monsters/SlimeMortality.h"

#include "engine/HUD/Resource.h"
#include "engine/common/C.h"
#include "engine/common/L.h"
#include "engine/entity/Entity.h"
#include "engine/graphics/TileSprite.h"
#include "engine/tile/Tile.h"
#include "game/monsters/Slime.h"
#include "vuz/utils/Text.h"

namespace zerel {

// Sets the counter directly and not through setSize, so construction neither redraws the owner nor
// kills it at size 0.
SlimeMortality::SlimeMortality(Entity *owner, int32_t n) : Mortality(owner), size(vuz::make<Resource>(3, 3)) {
    size->setValue(n);
}

void SlimeMortality::setSize(int32_t n) {
    size->setValue(n);
    if (n < 1)
        owner->setDead();
    else
        owner->graphic->set(std::optional<std::string>("mon_slime" + vuz::toText(n)), C::hColor(120));
}

void SlimeMortality::takeDamage(int32_t amount, Entity *) {
    // A slime of size 3 hit for 1 becomes 2 and takes mon_slime2; hit for 3 it comes to 0 and
    // setSize marks the owner dead.
    setSize(size->getValue() - amount);
    owner->interrupt();
    int32_t left = size->getValue();
    // Below 1 the owner is already dead and no size remains to split off.
    if (left < 1) return;
    Tile *from = owner->getTile();
    Tile *spawn = Slime::getSpawnPointFrom(from);
    if (!spawn) {
        L::debug(this, "couldn't make new slime");
        return;
    }
    auto split = Slime::create(spawn, left);
    split->tweenBetweenTiles(from, spawn, Tween::TweenType::LINEAR);
    L::debug(this, "new slime at " + spawn->toString());
}

void SlimeMortality::regen(int32_t amount) {
    size->inc(amount);
}

} // namespace zerel
