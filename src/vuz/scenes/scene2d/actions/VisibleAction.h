#pragma once
// Shows or hides the target at once.

#include "vuz/scenes/scene2d/Action.h"

namespace vuz {

class VisibleAction : public Action {
public:
    VisibleAction() = default;

    bool act(float delta) override;
    bool isVisible() const { return visible_; }
    void setVisible(bool visible) { visible_ = visible; }

private:
    bool visible_ = false;
};

} // namespace vuz
