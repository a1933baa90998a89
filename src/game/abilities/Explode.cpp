#include "game/abilities/Explode.h"

#include "engine/common/L.h"
#include "engine/entity/AnimatedEffect.h"
#include "engine/entity/Entity.h"
#include "engine/entity/Monster.h"
#include "engine/entity/Player.h"
#include "engine/graphics/TileSprite.h"
#include "engine/tile/Tile.h"
#include "game/mode/DescentTurnFlags.h"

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
    // A bomb the warrior knocked (he is its creator) counts its demolitionists for the descent.
    bool warriorsBomb = dynamic_cast<Player *>(user->creator.lock().get()) != nullptr;
    for (auto &entity : getAffectedEntities(target)) {
        entity->damage(1, user);
        if (warriorsBomb && dynamic_cast<Monster *>(entity.get()) && entity->key == "DEMOLITIONIST")
            if (DescentTurnFlags *descent = DescentTurnFlags::current()) descent->onBashBombKill();
    }
    if (Tile::isSA_TILES()) vuz::make<AnimatedEffect::ExplosionEffect>(*target);
    user->setDead();
    user->graphic->active = false;
    return true;
}

} // namespace zerel
