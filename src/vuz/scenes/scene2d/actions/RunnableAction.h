#pragma once
// Runs a task once, until restarted.

#include <functional>

#include "vuz/scenes/scene2d/Action.h"

namespace vuz {

class RunnableAction : public Action {
public:
    RunnableAction() = default;

    bool act(float delta) override;
    // Runs the task with the pool link held back, so the task may detach this action.
    void run();
    const std::function<void()> &getRunnable() const { return runnable_; }
    void setRunnable(std::function<void()> runnable) { runnable_ = std::move(runnable); }
    void restart() override { ran_ = false; }
    void reset() override;

private:
    std::function<void()> runnable_;
    bool ran_ = false;
};

} // namespace vuz
