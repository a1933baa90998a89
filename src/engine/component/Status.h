#pragma once
// A timed condition of an entity, at most one per type, counted down at the end of each monsters' turn.

#include "engine/component/Component.h"

namespace zerel {

class Status : public Component {
public:
    enum class Type { STUNNED, SLEEPING, SHIELD, INVULN, BLEEDING, PRAYABLE, DUMMY };
};

} // namespace zerel
