#pragma once
// A monster: the board counts it as one when it blocks a tile.

#include "engine/entity/Entity.h"

namespace zerel {

class Monster : public Entity {};

} // namespace zerel
