#pragma once
// An exit out of the level, which may be locked; the tile remembers that one stands on it.

#include "engine/entity/Entity.h"

namespace zerel {

class Exit : public Entity {
public:
    virtual bool isLocked() { return locked; }
    bool locked = false;
};

} // namespace zerel
