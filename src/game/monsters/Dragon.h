#pragma once
// A dragon: flies over water and lava and only moves; it carries no attack.

#include "engine/entity/Monster.h"

namespace zerel {

class Dragon : public Monster {
public:
    static vuz::Ref<Dragon> create(Tile *tile);
};

} // namespace zerel
