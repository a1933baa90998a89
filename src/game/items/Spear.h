#pragma once
// The warrior's spear; a tile knows when one lies on it.

#include "engine/entity/Entity.h"

namespace zerel {

class Spear : public Entity {};

} // namespace zerel
