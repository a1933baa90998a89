#include "game/abilities/Explode.h"

#include "engine/common/L.h"
#include "engine/entity/AnimatedEffect.h"
#include "engine/entity/Entity.h"
#include "engine/graphics/TileSprite.h"
#include "engine/tile/Tile.h"

namespace zerel {

Explode::Explode(Entity *bomb) : Ability(bomb) {
    key = "Explode";
    onStartSFXString = "explosion";
    maxRange = 0;
    aoeType = AOEType::CIRCLE;
    aoeRange = 1;
    // The legacy art marks the blast with fire; the current art shows the explosion animation instead.
    damageType = Tile::isSA_TILES() ? DamageType::NONE : DamageType::FIRE;
    immediateEffect = true;
    L::debug(this, "created with user = " + (bomb ? bomb->toString() : std::string("null")));
}

bool Explode::doUse(Tile *target) {
    for (auto &entity : getAffectedEntities(target))
        entity->damage(1, user);
    if (Tile::isSA_TILES()) vuz::make<AnimatedEffect::ExplosionEffect>(*target);
    user->setDead();
    user->graphic->active = false;
    return true;
}

} // namespace zerel
