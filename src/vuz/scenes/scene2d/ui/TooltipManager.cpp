/*
 * Times tooltips with two timer tasks that share one current delay. Entering an actor, or touching
 * it, stores its tooltip weakly as the pending one and runs or schedules the show task, which puts
 * the tooltip's container on the stage of the actor it was placed for. Showing lowers the delay so
 * that the next tooltip follows quickly. Hiding starts the fade-out and schedules the reset task,
 * which restores the initial delay unless another tooltip is shown first.
 */
#include "vuz/scenes/scene2d/ui/TooltipManager.h"

#include <algorithm>

#include "vuz/Vuz.h"
#include "vuz/math/Interpolation.h"
#include "vuz/scenes/scene2d/Stage.h"
#include "vuz/scenes/scene2d/actions/Actions.h"
#include "vuz/scenes/scene2d/actions/AlphaAction.h"
#include "vuz/scenes/scene2d/actions/ParallelAction.h"
#include "vuz/scenes/scene2d/actions/RemoveActorAction.h"
#include "vuz/scenes/scene2d/actions/ScaleToAction.h"
#include "vuz/scenes/scene2d/actions/SequenceAction.h"
#include "vuz/scenes/scene2d/ui/Tooltip.h"

namespace vuz {

namespace {

// The files service is kept as the mark of the application the manager was made under;
// getInstance() compares it by address.
struct Instance {
    Ref<TooltipManager> manager;
    Files *files = nullptr;
};

// Never destroyed: at exit the timer its tasks were scheduled on may be gone already.
Instance &instance() {
    static Instance *instance = new Instance;
    return *instance;
}

} // namespace

void TooltipManager::ShowTask::run() {
    // The delay may have outlasted the tooltip, its placement or its target's stay on a stage; in
    // each case nothing is shown and the delay stays as it is.
    Ref<Tooltip> tooltip = manager_.showTooltip_.lock();
    if (!tooltip) return;
    Ref<Actor> target = tooltip->getTargetActor();
    if (!target) return;
    Stage *stage = target->getStage();
    if (!stage) return;
    const Ref<Tooltip::TooltipContainer> &container = tooltip->getContainer();
    stage->addActor(container);
    container->toFront();
    manager_.shown_.push_back(tooltip);
    // A fade-out begun by hideAction() may still be running and ends by removing the container, so
    // it has to go before the new animation starts.
    container->clearActions();
    // Must precede the change of time_ below, because showAction() picks its duration from it:
    // with the default settings the first tooltip takes 0.5 seconds, the next 0.15.
    manager_.showAction(*tooltip);
    if (!tooltip->isInstant()) {
        manager_.time_ = manager_.subsequentTime;
        manager_.resetTask_->cancel();
    }
}

void TooltipManager::ResetTask::run() {
    manager_.time_ = manager_.initialTime;
}

TooltipManager::TooltipManager() : resetTask_(make<ResetTask>(*this)), showTask_(make<ShowTask>(*this)) {}

TooltipManager::~TooltipManager() {
    // The timer may hold the tasks past the manager; they must not run on it.
    resetTask_->cancel();
    showTask_->cancel();
}

void TooltipManager::touchDown(Tooltip &tooltip) {
    showTask_->cancel();
    if (tooltip.getContainer()->remove()) resetTask_->cancel();
    // Run directly, so the schedule below already uses the initial delay.
    resetTask_->run();
    if (enabled || tooltip.isAlways()) {
        showTooltip_ = std::static_pointer_cast<Tooltip>(tooltip.shared_from_this());
        Timer::schedule(showTask_, time_);
    }
}

void TooltipManager::enter(Tooltip &tooltip) {
    showTooltip_ = std::static_pointer_cast<Tooltip>(tooltip.shared_from_this());
    showTask_->cancel();
    if (enabled || tooltip.isAlways()) {
        if (time_ == 0 || tooltip.isInstant())
            showTask_->run();
        else
            Timer::schedule(showTask_, time_);
    }
}

void TooltipManager::hide(Tooltip &tooltip) {
    showTooltip_.reset();
    showTask_->cancel();
    if (tooltip.getContainer()->hasParent()) {
        std::erase_if(shown_, [&](const std::weak_ptr<Tooltip> &shown) { return shown.lock().get() == &tooltip; });
        hideAction(tooltip);
        // Restarts the countdown: with the default 1.5 seconds, a tooltip entered one second after
        // this hide still appears at once.
        resetTask_->cancel();
        Timer::schedule(resetTask_, resetTime);
    }
}

void TooltipManager::showAction(Tooltip &tooltip) {
    float actionTime = animations ? (time_ > 0 ? 0.5f : 0.15f) : 0.1f;
    const Ref<Tooltip::TooltipContainer> &container = tooltip.getContainer();
    container->setTransform(true);
    container->getColor().a = 0.2f;
    container->setScale(0.05f);
    const Ref<Interpolation> &fade = Interpolation::fade();
    container->addAction(
        Actions::parallel(Actions::fadeIn(actionTime, fade), Actions::scaleTo(1, 1, actionTime, fade)));
}

void TooltipManager::hideAction(Tooltip &tooltip) {
    const Ref<Interpolation> &fade = Interpolation::fade();
    // In sequence, so the container leaves the stage after the fade has been seen.
    tooltip.getContainer()->addAction(Actions::sequence(
        Actions::parallel(Actions::alpha(0.2f, 0.2f, fade), Actions::scaleTo(0.05f, 0.05f, 0.2f, fade)),
        Actions::removeActor()));
}

void TooltipManager::hideAll() {
    resetTask_->cancel();
    showTask_->cancel();
    time_ = initialTime;
    showTooltip_.reset();
    // Iterates over a copy, since hiding a tooltip can lead back to hide(), which erases from
    // shown_.
    std::vector<std::weak_ptr<Tooltip>> shown = shown_;
    for (const std::weak_ptr<Tooltip> &each : shown)
        if (Ref<Tooltip> tooltip = each.lock()) tooltip->hide();
    shown_.clear();
}

void TooltipManager::instant() {
    time_ = 0;
    // Shows the pending tooltip right away; the cancel after it keeps an already scheduled run
    // from showing it a second time.
    showTask_->run();
    showTask_->cancel();
}

Ref<TooltipManager> TooltipManager::getInstance() {
    Instance &current = instance();
    Files *files = Vuz::files;
    if (!current.manager || current.files != files) {
        current.files = files;
        current.manager = make<TooltipManager>();
    }
    return current.manager;
}

void TooltipManager::resetInstance() {
    instance() = Instance();
}

} // namespace vuz
