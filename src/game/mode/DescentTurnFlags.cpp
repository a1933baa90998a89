#include "game/mode/DescentTurnFlags.h"

#include "engine/Mode.h"
#include "engine/world/World.h"

namespace zerel {

DescentTurnFlags *DescentTurnFlags::current() {
    World *world = World::getInstance();
    return world ? dynamic_cast<DescentTurnFlags *>(world->mode.get()) : nullptr;
}

} // namespace zerel
