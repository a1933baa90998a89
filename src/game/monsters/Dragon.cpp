/*
 * Builds a flying dragon from the shared parts and puts it on its tile.
 */
#include "game/monsters/Dragon.h"

#include "engine/ai/SmartMind.h"
#include "engine/component/Locomotion.h"
#include "engine/component/Mortality.h"
#include "engine/graphics/TileSprite.h"
#include "game/monsters/Assembly.h"

namespace zerel {

vuz::Ref<Dragon> Dragon::create(Tile *tile) {
    auto dragon = vuz::make<Dragon>();
    dragon->key = "dragon";
    assembly::art(*dragon, "mon_dragon", 120);
    dragon->graphic->setAnimationMode(TileSprite::AnimationMode::PINGPONG_DWELL);
    dragon->alignment = ALIGNMENT_ENEMY;
    // The empty list leaves the mind without an ability, but fitOut still installs that mind; its
    // settings keep their defaults.
    assembly::fitOut(*dragon, vuz::make<BirdLocomotion>(dragon.get()), vuz::make<GlassMortality>(dragon.get()), {});
    dragon->setAndMoveToTile(tile);
    return dragon;
}

} // namespace zerel
