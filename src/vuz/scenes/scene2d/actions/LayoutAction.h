#pragma once
// Switches the layout of the target, which must take part in the layout protocol, on or off.

#include "vuz/scenes/scene2d/Action.h"

namespace vuz {

class LayoutAction : public Action {
public:
    LayoutAction() = default;

    bool act(float delta) override;
    bool isEnabled() const { return enabled_; }
    void setLayoutEnabled(bool enabled) { enabled_ = enabled; }
    // Refuses an actor that is not a Layout with VuzRuntimeException "Actor must implement layout: " and its
    // text form.
    void setTarget(Actor *target) override;

private:
    bool enabled_ = false;
};

} // namespace vuz
