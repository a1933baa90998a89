#pragma once
// Runs the wrapped action to completion a number of times, restarting it in between, or until finished.

#include "vuz/scenes/scene2d/actions/DelegateAction.h"

namespace vuz {

class RepeatAction : public DelegateAction {
public:
    static constexpr int32_t FOREVER = -1;

    RepeatAction() = default;

    // Ends the repeat when the wrapped action next completes.
    void finish() { finished_ = true; }
    void setCount(int32_t count) { repeatCount_ = count; }
    int32_t getCount() const { return repeatCount_; }
    void restart() override;

protected:
    bool delegate(float delta) override;

private:
    int32_t repeatCount_ = 0;
    int32_t executedCount_ = 0;
    bool finished_ = false;
};

} // namespace vuz
