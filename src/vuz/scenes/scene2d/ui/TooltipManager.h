#pragma once
// Decides when tooltips appear and disappear, one per application: the first tooltip after an initial delay,
// further ones at once until a reset delay passes with none shown, each with a fade and scale animation. Its
// delays are timer tasks (on the engine's clock) that run on the main thread.

#include <climits>
#include <memory>
#include <vector>

#include "vuz/utils/Object.h"
#include "vuz/utils/Timer.h"

namespace vuz {

class Tooltip;

class TooltipManager : public Object {
public:
    // Shows the tooltip waiting to be shown.
    class ShowTask : public Timer::Task {
    public:
        explicit ShowTask(TooltipManager &manager) : manager_(manager) {}
        void run() override;

    private:
        TooltipManager &manager_;
    };
    // Puts the delay back to the initial one.
    class ResetTask : public Timer::Task {
    public:
        explicit ResetTask(TooltipManager &manager) : manager_(manager) {}
        void run() override;

    private:
        TooltipManager &manager_;
    };

    // Settings: seconds before the first tooltip, before further ones while they follow quickly, and after a
    // hide until the first delay applies again; whether tooltips show and animate long; the width content is
    // laid out in; the placement relative to the pointer and the least distance from the stage's edges.
    float initialTime = 2, subsequentTime = 0, resetTime = 1.5f;
    bool enabled = true;
    bool animations = true;
    float maxWidth = static_cast<float>(INT_MAX);
    float offsetX = 15, offsetY = 19;
    float edgeDistance = 7;

    // Needs a running application (for its timer tasks).
    TooltipManager();
    ~TooltipManager() override;

    // The tooltip's events, from its listener.
    virtual void touchDown(Tooltip &tooltip);
    virtual void enter(Tooltip &tooltip);
    virtual void hide(Tooltip &tooltip);
    // Animations of a container shown and hidden.
    virtual void showAction(Tooltip &tooltip);
    virtual void hideAction(Tooltip &tooltip);
    // Hides every shown tooltip and goes back to the initial delay.
    virtual void hideAll();
    // Shows the pending tooltip now and further ones without delay.
    virtual void instant();
    // The current delay.
    float getTime() const { return time_; }

    // The manager of the running application: a new one when none exists or the application's files service
    // is no longer the one it was made under.
    static Ref<TooltipManager> getInstance();
    // Forgets the process-wide manager, for tests.
    static void resetInstance();

private:
    float time_ = initialTime;
    // Weak: shown tooltips belong to their actors' listener lists.
    std::vector<std::weak_ptr<Tooltip>> shown_;
    std::weak_ptr<Tooltip> showTooltip_;
    Ref<ResetTask> resetTask_;
    Ref<ShowTask> showTask_;
};

} // namespace vuz
