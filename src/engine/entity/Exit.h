#pragma once
// An exit out of the level: the tile remembers that one stands on it.

#include "engine/entity/Entity.h"

namespace zerel {

class Exit : public Entity {};

} // namespace zerel
