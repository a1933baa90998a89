#pragma once
// A bat: flies over water and lava, bites its neighbours, dies from any hit.

#include "engine/entity/Monster.h"

namespace zerel {

class Bat : public Monster {
public:
    static vuz::Ref<Bat> create(Tile *tile);
};

} // namespace zerel
