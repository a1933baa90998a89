#pragma once
// A wolf: walks fast (a bonus turn after moving) and bites, boldly.

#include "engine/entity/Monster.h"

namespace zerel {

class Wolf : public Monster {
public:
    static vuz::Ref<Wolf> create(Tile *tile);
};

} // namespace zerel
