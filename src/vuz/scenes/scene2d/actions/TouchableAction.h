#pragma once
// Sets the target's hit-testing mode at once.

#include "vuz/scenes/scene2d/Action.h"
#include "vuz/scenes/scene2d/Touchable.h"

namespace vuz {

class TouchableAction : public Action {
public:
    TouchableAction() = default;

    bool act(float delta) override;
    Touchable getTouchable() const { return touchable_; }
    void setTouchable(Touchable touchable) { touchable_ = touchable; }

private:
    Touchable touchable_ = Touchable::enabled;
};

} // namespace vuz
