/*
 * A TavrinoDemon whose constructor arms it with a melee attack.
 */
#pragma once
// Swordman0

#include "game/monsters/TavrinoDemon.h"

namespace zerel {

class Swordman : public TavrinoDemon {
public:
    Swordman();
};

} // namespace zerel
