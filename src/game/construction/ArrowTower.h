#pragma once
// An allied tower that shoots arrows at enemies on the six neighbouring tiles.

#include "engine/entity/Entity.h"

namespace zerel {

class ArrowTower : public Entity {
public:
    static vuz::Ref<ArrowTower> create(Tile *tile);
};

} // namespace zerel
