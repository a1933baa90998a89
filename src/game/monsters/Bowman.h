#pragma once
// Bowman0

#include "game/monsters/TavrinoDemon.h"

namespace zerel {

class Bowman : public TavrinoDemon {
public:
    Bowman();
};

} // namespace zerel
