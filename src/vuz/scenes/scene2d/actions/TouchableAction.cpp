/*
 * Writes the stored touch mode to the target and completes in the same act, whatever the delta.
 */
#include "vuz/scenes/scene2d/actions/TouchableAction.h"

#include "vuz/scenes/scene2d/Actor.h"
#include "vuz/utils/reflect/Class.h"

VUZ_TYPE(vuz::TouchableAction) {
    type.constructor();
}

namespace vuz {

bool TouchableAction::act(float) {
    target_->setTouchable(touchable_);
    return true;
}

} // namespace vuz
