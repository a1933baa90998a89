#pragma once
// Waits a duration, then runs the wrapped action (if any) starting with the time left over in that frame.

#include "vuz/scenes/scene2d/actions/DelegateAction.h"

namespace vuz {

class DelayAction : public DelegateAction {
public:
    DelayAction() = default;
    explicit DelayAction(float duration) : duration_(duration) {}

    // Ends the wait at the next act.
    void finish() { time_ = duration_; }
    float getTime() const { return time_; }
    void setTime(float time) { time_ = time; }
    float getDuration() const { return duration_; }
    void setDuration(float duration) { duration_ = duration; }
    void restart() override;

protected:
    bool delegate(float delta) override;

private:
    float duration_ = 0;
    float time_ = 0;
};

} // namespace vuz
