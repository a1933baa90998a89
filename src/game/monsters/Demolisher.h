/*
 * A TavrinoDemon whose constructor arms it with a bomb attack.
 */
#pragma once
// Demolisher0

#include "game/monsters/TavrinoDemon.h"

namespace zerel {

class Demolisher : public TavrinoDemon {
public:
    Demolisher();
};

} // namespace zerel
