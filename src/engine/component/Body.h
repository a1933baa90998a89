#pragma once
// An entity's physical presence; some bodies stand in for the ground they are on.

#include "engine/component/Component.h"

namespace zerel {

class Body : public Component {
public:
    // In the legacy art such a body is drawn without the tile's base beneath it.
    virtual bool replacesTerrain() { return false; }
};

} // namespace zerel
