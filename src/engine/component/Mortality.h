#pragma once
// What damage does to an entity; a tile shows blood and bigger fire where a blocker has one.

#include "engine/component/Component.h"

namespace zerel {

class Mortality : public Component {};

} // namespace zerel
