/*
 * Assembles a wolf from the shared monster parts and places it on the tile only once it is fully
 * set up.
 */
#include "game/monsters/Wolf.h"

#include "engine/ai/SmartMind.h"
#include "engine/component/Locomotion.h"
#include "engine/component/Mortality.h"
#include "game/abilities/MeleeAttack.h"
#include "game/monsters/Assembly.h"

namespace zerel {

vuz::Ref<Wolf> Wolf::create(Tile *tile) {
    auto wolf = vuz::make<Wolf>();
    wolf->key = "wolf";
    assembly::art(*wolf, "mon_wolf", 30);
    wolf->alignment = ALIGNMENT_ENEMY;
    SmartMind &mind = assembly::fitOut(*wolf, vuz::make<HumanLocomotion>(wolf.get()),
                                       vuz::make<GlassMortality>(wolf.get()), {vuz::make<MeleeAttack>(wolf.get())});
    // fitOut returns the mind, so these two settings can only follow it.
    mind.fastMover = true;
    mind.cowardice = -1.0f;
    wolf->setAndMoveToTile(tile);
    return wolf;
}

} // namespace zerel
