#pragma once
// Builds something on a neighbouring tile in sight; each kind of construction supplies what it builds.

#include <string>

#include "engine/ability/Ability.h"

namespace zerel {

class Create : public Ability {
public:
    Create(Entity *user, const std::string &key);

    bool doUseOnTile(Tile *target) override;
    // The built entity, placed on the tile.
    virtual vuz::Ref<Entity> construct(Tile *target) = 0;
};

} // namespace zerel
