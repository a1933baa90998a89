/*
 * Ties an action to its actor and hands it back to its pool when the actor is taken away.
 */
#include "vuz/scenes/scene2d/Action.h"

#include "vuz/scenes/scene2d/Actor.h"
#include "vuz/scenes/scene2d/SceneInternals.h"
#include "vuz/utils/reflect/Class.h"

namespace vuz {

// Out of line, so that every action type's destructor calls one copy.
Action::~Action() = default;

void Action::setActor(Actor *actor) {
    actor_ = actor;
    if (!target_) setTarget(actor);
    if (!actor && pool_) {
        // The local reference keeps the pool alive through free, whose reset of the action clears
        // pool_.
        Ref<Pool> pool = pool_;
        pool->free(scene_detail::refOf(this));
        pool_ = nullptr;
    }
}

void Action::reset() {
    actor_ = nullptr;
    pool_ = nullptr;
    target_ = nullptr;
    restart();
}

std::string Action::toString() const {
    std::string name = Class::of(*this)->getSimpleName();
    // A type named MoveToAction gives "MoveTo".
    constexpr std::string_view suffix = "Action";
    if (name.size() >= suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
        name.resize(name.size() - suffix.size());
    return name;
}

} // namespace vuz
