/*
 * Pairs a new tower with its own fire beam and has towers::raise equip and place it.
 */
#include "game/construction/BeamTower.h"

#include "game/abilities/Beam.h"
#include "game/construction/Towers.h"

namespace zerel {

vuz::Ref<BeamTower> BeamTower::create(Tile *tile) {
    auto tower = vuz::make<BeamTower>();
    towers::raise(*tower, vuz::make<Beam>(tower.get()), tile);
    return tower;
}

} // namespace zerel
