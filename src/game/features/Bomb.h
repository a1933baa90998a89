#pragma once
// A bomb; a blocking bomb does not stop a beam.

#include "engine/entity/Entity.h"

namespace zerel {

class Bomb : public Entity {};

} // namespace zerel
