#pragma once
// An allied tower that casts the fire beam at enemies along the six lines.

#include "engine/entity/Entity.h"

namespace zerel {

class BeamTower : public Entity {
public:
    static vuz::Ref<BeamTower> create(Tile *tile);
};

} // namespace zerel
