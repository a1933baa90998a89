#pragma once
// A projectile flying to its target; it counts as standing on its destination from the moment it is made,
// though the tile never holds it.

#include <string>

#include "engine/entity/Entity.h"

namespace zerel {

class Bullet : public Entity {
public:
    // Drawn on the projectile layer with the art "proj_" + name.
    Bullet(vuz::Ref<Ability> creator, const std::string &name, const vuz::Color &color, Tile *dest);
    Tile *getTile() override { return dest; }

    // The ability that fired it.
    vuz::Ref<Ability> creator;
    Tile *dest;
    vuz::Ref<Ability> onDeathAbility;
};

} // namespace zerel
