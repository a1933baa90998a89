/*
 * Listens to pointer events on an actor, places a container beside the pointer and leaves showing
 * and hiding to the manager. enter() positions the container before handing over, mouseMoved()
 * keeps it following until it has a parent, and exit() hides it. Once targeted, the container also
 * removes itself when its target is gone or off the stage.
 */
#include "vuz/scenes/scene2d/ui/Tooltip.h"

#include <climits>

#include "vuz/Input.h"
#include "vuz/Vuz.h"
#include "vuz/math/Vector2.h"
#include "vuz/scenes/scene2d/InputEvent.h"
#include "vuz/scenes/scene2d/SceneInternals.h"
#include "vuz/scenes/scene2d/Stage.h"
#include "vuz/scenes/scene2d/ui/TooltipManager.h"

namespace vuz {

void Tooltip::TooltipContainer::act(float delta) {
    Container::act(delta);
    // Without this flag, a container never given a target would look like one whose target has
    // expired.
    if (!targeted_) return;
    Ref<Actor> target = target_.lock();
    if (!target || !target->getStage()) remove();
}

void Tooltip::TooltipContainer::setTarget(Actor &target) {
    target_ = scene_detail::refOf(&target);
    targeted_ = true;
}

Tooltip::Tooltip(const Ref<Actor> &content) : Tooltip(content, TooltipManager::getInstance()) {}

Tooltip::Tooltip(const Ref<Actor> &content, Ref<TooltipManager> manager)
    : manager_(std::move(manager)), container_(make<TooltipContainer>(content)) {
    container_->setTouchable(Touchable::disabled);
}

bool Tooltip::touchDown(InputEvent &, float, float, int, int) {
    if (instant_) {
        container_->toFront();
        return false;
    }
    manager_->touchDown(*this);
    return false;
}

bool Tooltip::mouseMoved(InputEvent &event, float x, float y) {
    if (container_->hasParent()) return false;
    setContainerPosition(*event.getListenerActor(), x, y);
    return true;
}

void Tooltip::enter(InputEvent &event, float x, float y, int pointer, Actor *fromActor) {
    if (pointer != -1) return;
    if (touchIndependent_ && Vuz::input && Vuz::input->isTouched()) return;
    Actor *actor = event.getListenerActor();
    // Coming back from a child of the actor is not a new entry.
    if (fromActor && fromActor->isDescendantOf(actor)) return;
    setContainerPosition(*actor, x, y);
    manager_->enter(*this);
}

void Tooltip::exit(InputEvent &event, float, float, int, Actor *toActor) {
    if (toActor && toActor->isDescendantOf(event.getListenerActor())) return;
    hide();
}

void Tooltip::hide() {
    manager_->hide(*this);
}

void Tooltip::setContainerPosition(Actor &actor, float x, float y) {
    container_->setTarget(actor);
    Stage *stage = actor.getStage();
    if (!stage) return;

    // Layout at the maximum width settles the content's width, which is then fixed so that pack()
    // computes the height for it.
    container_->setSize(manager_->maxWidth, static_cast<float>(INT_MAX));
    container_->validate();
    if (const Ref<Actor> &content = container_->getActor()) container_->width(content->getWidth());
    container_->pack();

    float offsetX = manager_->offsetX, offsetY = manager_->offsetY, dist = manager_->edgeDistance;
    float width = container_->getWidth(), height = container_->getHeight();
    Vector2 point(x + offsetX, y - offsetY - height);
    actor.localToStageCoordinates(point);
    // Too low, so it flips above the pointer: with y 20, offsetY 10, height 30 and an actor at the
    // stage origin, -20 becomes 30.
    if (point.y < dist) actor.localToStageCoordinates(point.set(x + offsetX, y + offsetY));
    if (point.x < dist) point.x = dist;
    // Runs after the left clamp, so the right edge wins when both cannot fit.
    if (point.x + width > stage->getWidth() - dist) point.x = stage->getWidth() - dist - width;
    if (point.y + height > stage->getHeight() - dist) point.y = stage->getHeight() - dist - height;
    container_->setPosition(point.x, point.y);

    // Scaling grows from and shrinks towards the target's centre.
    Vector2 center(actor.getWidth() / 2, actor.getHeight() / 2);
    // Needs the final position, as the origin is relative to the container.
    actor.localToStageCoordinates(center).sub(container_->getX(), container_->getY());
    container_->setOrigin(center.x, center.y);
}

} // namespace vuz
