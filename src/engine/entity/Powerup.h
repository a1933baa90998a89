#pragma once
// Marks an entity as a power-up, something the warrior picks up from the board; content extends it.

#include "engine/entity/Entity.h"

namespace zerel {

class Powerup : public Entity {};

} // namespace zerel
