#pragma once
// Adds a listener to the target's capture or normal listeners at once.

#include "vuz/scenes/scene2d/Action.h"
#include "vuz/scenes/scene2d/EventListener.h"

namespace vuz {

class AddListenerAction : public Action {
public:
    AddListenerAction() = default;

    bool act(float delta) override;
    const Ref<EventListener> &getListener() const { return listener_; }
    void setListener(Ref<EventListener> listener) { listener_ = std::move(listener); }
    bool getCapture() const { return capture_; }
    void setCapture(bool capture) { capture_ = capture; }
    void reset() override;

private:
    Ref<EventListener> listener_;
    bool capture_ = false;
};

} // namespace vuz
