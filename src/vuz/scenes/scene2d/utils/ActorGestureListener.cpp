/*
 * Translates input events into gesture hooks. handle() passes stage coordinates to the detector,
 * which calls back into GestureForwarder; the forwarder converts them and calls the owner's hook.
 * The forwarder reads actor_ and event_ from its owner, so on a release or drag handle() sets both
 * before it calls the detector. Most conversions go through one static scratch vector, so a result
 * has to be used or copied before the next conversion.
 */
#include "vuz/scenes/scene2d/utils/ActorGestureListener.h"

#include "vuz/scenes/scene2d/Actor.h"
#include "vuz/scenes/scene2d/InputEvent.h"
#include "vuz/scenes/scene2d/SceneInternals.h"
#include "vuz/scenes/scene2d/Stage.h"

namespace vuz {

using scene_detail::refOf;

namespace {
// Shared by every gesture listener; the scene runs on the main thread only.
Vector2 &gestureTmpCoords() {
    static Vector2 coords;
    return coords;
}
// Kept apart from gestureTmpCoords(), because stageToLocalAmount() needs a second vector while its
// caller's amount still sits in the first.
Vector2 &tmpCoords2() {
    static Vector2 coords;
    return coords;
}
} // namespace

ActorGestureListener::ActorGestureListener() : ActorGestureListener(20, 0.4f, 1.1f, 2147483648.0f) {}

// The forwarder receives *this before construction has finished, which works because its
// constructor only stores the reference.
ActorGestureListener::ActorGestureListener(float halfTapSquareSize, float tapCountInterval, float longPressDuration,
                                           float maxFlingDelay)
    : detector_(make<GestureDetector>(halfTapSquareSize, tapCountInterval, longPressDuration, maxFlingDelay,
                                      make<GestureForwarder>(*this))) {}

bool ActorGestureListener::handle(Event &e) {
    auto *found = dynamic_cast<InputEvent *>(&e);
    if (!found) return false;
    InputEvent &event = *found;
    Actor *listenerActor = event.getListenerActor();
    switch (event.getType()) {
    case InputEvent::Type::touchDown: {
        // Set before the detector hears of the touch, since a long press that follows has no event
        // and relies on actor_ alone.
        actor_ = refOf(listenerActor);
        touchDownTarget_ = refOf(event.getTarget());
        // The detector measures in stage coordinates, so an actor that moves under the pointer
        // does not distort its distances.
        detector_->touchDown(event.getStageX(), event.getStageY(), event.getPointer(), event.getButton());
        listenerActor->stageToLocalCoordinates(gestureTmpCoords().set(event.getStageX(), event.getStageY()));
        touchDown(event, gestureTmpCoords().x, gestureTmpCoords().y, event.getPointer(), event.getButton());
        // Touch focus keeps this pointer's drags and release coming here after it leaves the
        // actor. shared_from_this() requires the listener to be held by a shared pointer.
        if (event.getTouchFocus() && event.getStage())
            event.getStage()->addTouchFocus(std::dynamic_pointer_cast<EventListener>(shared_from_this()), listenerActor,
                                            event.getTarget(), event.getPointer(), event.getButton());
        return true;
    }
    case InputEvent::Type::touchUp: {
        // A cancelled touch focus abandons the gesture: the detector is reset and the touchUp hook
        // is not called.
        if (event.isTouchFocusCancel()) {
            detector_->reset();
            return false;
        }
        event_ = &event;
        actor_ = refOf(listenerActor);
        // The detector goes first, so gesture hooks it calls from here run before the touchUp
        // hook.
        detector_->touchUp(event.getStageX(), event.getStageY(), event.getPointer(), event.getButton());
        // Converted only after the detector returns, because the forwarder's callbacks overwrite
        // the same scratch vector.
        listenerActor->stageToLocalCoordinates(gestureTmpCoords().set(event.getStageX(), event.getStageY()));
        touchUp(event, gestureTmpCoords().x, gestureTmpCoords().y, event.getPointer(), event.getButton());
        return true;
    }
    case InputEvent::Type::touchDragged:
        event_ = &event;
        actor_ = refOf(listenerActor);
        detector_->touchDragged(event.getStageX(), event.getStageY(), event.getPointer());
        return true;
    default:
        return false;
    }
}

void ActorGestureListener::touchDown(InputEvent &, float, float, int, int) {}
void ActorGestureListener::touchUp(InputEvent &, float, float, int, int) {}
void ActorGestureListener::tap(InputEvent &, float, float, int, int) {}
bool ActorGestureListener::longPress(Actor *, float, float) {
    return false;
}
void ActorGestureListener::fling(InputEvent &, float, float, int) {}
void ActorGestureListener::pan(InputEvent &, float, float, float, float) {}
void ActorGestureListener::panStop(InputEvent &, float, float, int, int) {}
void ActorGestureListener::zoom(InputEvent &, float, float) {}
void ActorGestureListener::pinch(InputEvent &, const Vector2 &, const Vector2 &, const Vector2 &, const Vector2 &) {}

bool ActorGestureListener::GestureForwarder::tap(float x, float y, int count, int button) {
    // The locked reference keeps the actor alive until the hook returns, even if the hook removes
    // it from the stage.
    Ref<Actor> actor = owner_.actor_.lock();
    if (!actor || !owner_.event_) return true;
    actor->stageToLocalCoordinates(gestureTmpCoords().set(x, y));
    owner_.tap(*owner_.event_, gestureTmpCoords().x, gestureTmpCoords().y, count, button);
    return true;
}

// Needs no event_, as no input event is being handled when the timer fires; the hook gets the
// actor instead, and its answer goes back to the detector.
bool ActorGestureListener::GestureForwarder::longPress(float x, float y) {
    Ref<Actor> actor = owner_.actor_.lock();
    if (!actor) return false;
    actor->stageToLocalCoordinates(gestureTmpCoords().set(x, y));
    return owner_.longPress(actor.get(), gestureTmpCoords().x, gestureTmpCoords().y);
}

bool ActorGestureListener::GestureForwarder::fling(float velocityX, float velocityY, int button) {
    Ref<Actor> actor = owner_.actor_.lock();
    if (!actor || !owner_.event_) return true;
    // A velocity is a direction and not a point, so the actor's position must not enter into it.
    stageToLocalAmount(*actor, gestureTmpCoords().set(velocityX, velocityY));
    owner_.fling(*owner_.event_, gestureTmpCoords().x, gestureTmpCoords().y, button);
    return true;
}

bool ActorGestureListener::GestureForwarder::pan(float x, float y, float deltaX, float deltaY) {
    Ref<Actor> actor = owner_.actor_.lock();
    if (!actor || !owner_.event_) return true;
    // The delta is converted first and copied out into the parameters, because converting the
    // position reuses the scratch vector.
    stageToLocalAmount(*actor, gestureTmpCoords().set(deltaX, deltaY));
    deltaX = gestureTmpCoords().x;
    deltaY = gestureTmpCoords().y;
    actor->stageToLocalCoordinates(gestureTmpCoords().set(x, y));
    owner_.pan(*owner_.event_, gestureTmpCoords().x, gestureTmpCoords().y, deltaX, deltaY);
    return true;
}

bool ActorGestureListener::GestureForwarder::panStop(float x, float y, int pointer, int button) {
    Ref<Actor> actor = owner_.actor_.lock();
    if (!actor || !owner_.event_) return true;
    actor->stageToLocalCoordinates(gestureTmpCoords().set(x, y));
    owner_.panStop(*owner_.event_, gestureTmpCoords().x, gestureTmpCoords().y, pointer, button);
    return true;
}

// Both distances are passed on as the detector reports them, without conversion, so no actor is
// needed.
bool ActorGestureListener::GestureForwarder::zoom(float initialDistance, float distance) {
    if (!owner_.event_) return true;
    owner_.zoom(*owner_.event_, initialDistance, distance);
    return true;
}

// Four points are needed at once, so each has its own member vector. The hook gets references to
// them, and the next pinch overwrites the values; a hook that keeps a point must copy it.
bool ActorGestureListener::GestureForwarder::pinch(const Vector2 &stageInitialPointer1,
                                                   const Vector2 &stageInitialPointer2, const Vector2 &stagePointer1,
                                                   const Vector2 &stagePointer2) {
    Ref<Actor> actor = owner_.actor_.lock();
    if (!actor || !owner_.event_) return true;
    actor->stageToLocalCoordinates(initialPointer1_.set(stageInitialPointer1));
    actor->stageToLocalCoordinates(initialPointer2_.set(stageInitialPointer2));
    actor->stageToLocalCoordinates(pointer1_.set(stagePointer1));
    actor->stageToLocalCoordinates(pointer2_.set(stagePointer2));
    owner_.pinch(*owner_.event_, initialPointer1_, initialPointer2_, pointer1_, pointer2_);
    return true;
}

// Converts the amount as if it were a point, then subtracts the converted stage origin, which
// cancels the position. With an unrotated actor at (100, 50) scaled by 2 about its corner, (10, 0)
// becomes (-45, -25), the origin becomes (-50, -25), and the result is (5, 0).
void ActorGestureListener::GestureForwarder::stageToLocalAmount(Actor &actor, Vector2 &amount) {
    actor.stageToLocalCoordinates(amount);
    amount.sub(actor.stageToLocalCoordinates(tmpCoords2().set(0, 0)));
}

} // namespace vuz
