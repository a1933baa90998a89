#pragma once
// The warrior.

#include "engine/entity/Entity.h"

namespace zerel {

class Player : public Entity {};

} // namespace zerel
