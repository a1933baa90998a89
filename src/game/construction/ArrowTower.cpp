/*
 * Builds a tower with an arrow shot of its own, then leaves fitting out and placing to
 * towers::raise.
 */
#include "game/construction/ArrowTower.h"

#include "engine/ability/Shoot.h"
#include "engine/common/C.h"
#include "game/construction/Towers.h"

namespace zerel {

vuz::Ref<ArrowTower> ArrowTower::create(Tile *tile) {
    auto tower = vuz::make<ArrowTower>();
    towers::raise(*tower, vuz::make<Shoot>(tower.get(), "arrow", C::hColor(30), 1, 1), tile);
    return tower;
}

} // namespace zerel
