/*
 * Takes the stored listener off the target's capture or ordinary listeners, as the flag says, in
 * one act.
 */
#include "vuz/scenes/scene2d/actions/RemoveListenerAction.h"

#include "vuz/scenes/scene2d/Actor.h"
#include "vuz/utils/reflect/Class.h"

VUZ_TYPE(vuz::RemoveListenerAction) {
    type.constructor();
}

namespace vuz {

bool RemoveListenerAction::act(float) {
    if (capture_)
        target_->removeCaptureListener(listener_);
    else
        target_->removeListener(listener_);
    return true;
}

void RemoveListenerAction::reset() {
    Action::reset();
    // The capture flag is not touched here.
    listener_ = nullptr;
}

} // namespace vuz
