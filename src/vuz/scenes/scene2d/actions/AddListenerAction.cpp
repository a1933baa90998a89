/*
 * Finishes in one act call. Its reset drops the listener but leaves capture_ as it was, so reuse
 * needs setCapture again.
 */
#include "vuz/scenes/scene2d/actions/AddListenerAction.h"

#include "vuz/scenes/scene2d/Actor.h"
#include "vuz/utils/reflect/Class.h"

VUZ_TYPE(vuz::AddListenerAction) {
    type.constructor();
}

namespace vuz {

bool AddListenerAction::act(float) {
    if (capture_)
        target_->addCaptureListener(listener_);
    else
        target_->addListener(listener_);
    return true;
}

void AddListenerAction::reset() {
    Action::reset();
    listener_ = nullptr;
}

} // namespace vuz
