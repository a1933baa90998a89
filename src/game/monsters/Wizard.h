#pragma once
// The wizard demon: keeps its distance and burns the warrior with a fire beam along one of the six directions,
// then cools down with its cooled-down look.

#include "game/monsters/TavrinoDemon.h"

namespace zerel {

class Wizard : public TavrinoDemon {
public:
    Wizard();
};

} // namespace zerel
