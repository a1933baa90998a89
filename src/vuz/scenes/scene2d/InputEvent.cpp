/*
 * Recognises a cancelling touch up by its position, converts the stage position for an actor and
 * clears the fields that must not survive reuse.
 */
#include "vuz/scenes/scene2d/InputEvent.h"

#include <cstdint>

#include "vuz/math/Vector2.h"
#include "vuz/scenes/scene2d/Actor.h"
#include "vuz/utils/reflect/Class.h"

VUZ_TYPE(vuz::InputEvent) {
    type.base<vuz::Event>().constructor();
}

namespace vuz {

bool InputEvent::isTouchFocusCancel() const {
    // The magnitude is a power of two, so a float holds it exactly and the equality test is
    // dependable.
    constexpr float cancelled = static_cast<float>(INT32_MIN);
    return stageX_ == cancelled || stageY_ == cancelled;
}

Vector2 &InputEvent::toCoordinates(Actor &actor, Vector2 &actorCoords) const {
    actorCoords.set(stageX_, stageY_);
    actor.stageToLocalCoordinates(actorCoords);
    return actorCoords;
}

void InputEvent::reset() {
    Event::reset();
    relatedActor_ = nullptr;
    button_ = -1;
}

std::string InputEvent::toString() const {
    return std::string(enumName(type_));
}

} // namespace vuz
