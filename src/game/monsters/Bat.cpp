/*
 * Builds a bat from the shared parts: bird locomotion, glass mortality and one melee attack.
 */
#include "game/monsters/Bat.h"

#include "engine/ai/SmartMind.h"
#include "engine/component/Locomotion.h"
#include "engine/component/Mortality.h"
#include "engine/graphics/TileSprite.h"
#include "game/abilities/MeleeAttack.h"
#include "game/monsters/Assembly.h"

namespace zerel {

vuz::Ref<Bat> Bat::create(Tile *tile) {
    auto bat = vuz::make<Bat>();
    bat->key = "bat";
    assembly::art(*bat, "mon_bat", 240);
    bat->graphic->setAnimationMode(TileSprite::AnimationMode::PINGPONG_DWELL);
    bat->alignment = ALIGNMENT_ENEMY;
    SmartMind &mind = assembly::fitOut(*bat, vuz::make<BirdLocomotion>(bat.get()), vuz::make<GlassMortality>(bat.get()),
                                       {vuz::make<MeleeAttack>(bat.get())});
    mind.preferedRange = 1;
    // Placed last, so the tile receives a bat that already has its body, locomotion and mind.
    bat->setAndMoveToTile(tile);
    return bat;
}

} // namespace zerel
