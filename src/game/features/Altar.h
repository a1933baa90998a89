#pragma once
// An altar of the descent; a tile knows when one blocks it.

#include "engine/entity/Entity.h"

namespace zerel {

class Altar : public Entity {};

} // namespace zerel
