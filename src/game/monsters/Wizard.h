#pragma once
// Wizard0

#include "game/monsters/TavrinoDemon.h"

namespace zerel {

class Wizard : public TavrinoDemon {
public:
    Wizard();
};

} // namespace zerel
