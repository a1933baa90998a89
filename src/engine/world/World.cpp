#include "engine/world/World.h"

#include "engine/Mode.h"
#include "engine/world/Level.h"
#include "vuz/utils/Exceptions.h"

namespace zerel {

World::World() {
    instance_ = this;
}

World::~World() {
    if (instance_ == this) instance_ = nullptr;
}

World &World::getNotNullInstance() {
    if (!instance_) throw vuz::StateException("world does not exist");
    return *instance_;
}

} // namespace zerel
