/*
 * Configures a directional ray and deals its damage: start walks the tiles it is given and hurts
 * the user's opponents there.
 */
#include "game/abilities/Beam.h"

#include "engine/ability/Effect.h"
#include "engine/entity/Entity.h"
#include "engine/tile/Tile.h"

namespace zerel {

Beam::Beam(Entity *owner) : Ability(owner) {
    key = KEY;
    onStartSFXString = "beam";
    effect = vuz::make<Effect::BeamEffect>();
    maxRange = 5;
    minRange = 1;
    targetingType = TargetingType::DIR;
    passesBlockers = true;
    aoeType = AOEType::RAY_FROM_USER;
    aoeRange = maxRange;
    damageType = DamageType::FIRE;
    maxCooldown = 2;
}

void Beam::start(const TileList &tiles) {
    for (auto &tile : tiles) {
        // A copy: a burnt entity may leave its tile.
        std::vector<vuz::Ref<Entity>> standing = tile->getEntities();
        // Only the exactly negated alignment counts: for a user at 1, entities at -1 are hurt and
        // those at 0 are spared.
        for (auto &entity : standing)
            if (entity->alignment == -user->alignment) entity->damage(1, user);
    }
}

} // namespace zerel
