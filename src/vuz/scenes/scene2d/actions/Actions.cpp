/*
 * Builds each action in one pass: an object comes from Actions::action<T>(), its setters are
 * called, and it goes back to the caller. Actions with both a duration and an interpolation start
 * in the timed helper, while the instant and composite ones call action<T>() themselves.
 * Shorthands reuse a fuller function: fadeOut and fadeIn go through alpha, show and hide through
 * visible, forever through repeat. Defaulted arguments such as a null interpolation or target are
 * written like any other, so a recycled object takes on this call's values.
 */
#include "vuz/scenes/scene2d/actions/Actions.h"

#include "vuz/graphics/Color.h"
#include "vuz/math/Interpolation.h"

namespace vuz {

namespace {
// T must have setDuration and setInterpolation, which the compiler checks for each type used. The
// interpolation is taken by value and moved on; a null one is passed along as it is.
template <class T> Ref<T> timed(float duration, Ref<Interpolation> interpolation) {
    Ref<T> made = Actions::action<T>();
    made->setDuration(duration);
    made->setInterpolation(std::move(interpolation));
    return made;
}
} // namespace

Ref<MoveToAction> Actions::moveTo(float x, float y, float duration, Ref<Interpolation> interpolation) {
    Ref<MoveToAction> made = timed<MoveToAction>(duration, std::move(interpolation));
    made->setPosition(x, y);
    return made;
}

// The alignment goes to setPosition together with the point; moveTo uses the overload without one.
Ref<MoveToAction> Actions::moveToAligned(float x, float y, int alignment, float duration,
                                         Ref<Interpolation> interpolation) {
    Ref<MoveToAction> made = timed<MoveToAction>(duration, std::move(interpolation));
    made->setPosition(x, y, alignment);
    return made;
}

Ref<MoveByAction> Actions::moveBy(float amountX, float amountY, float duration, Ref<Interpolation> interpolation) {
    Ref<MoveByAction> made = timed<MoveByAction>(duration, std::move(interpolation));
    made->setAmount(amountX, amountY);
    return made;
}

Ref<SizeToAction> Actions::sizeTo(float x, float y, float duration, Ref<Interpolation> interpolation) {
    Ref<SizeToAction> made = timed<SizeToAction>(duration, std::move(interpolation));
    made->setSize(x, y);
    return made;
}

Ref<SizeByAction> Actions::sizeBy(float amountX, float amountY, float duration, Ref<Interpolation> interpolation) {
    Ref<SizeByAction> made = timed<SizeByAction>(duration, std::move(interpolation));
    made->setAmount(amountX, amountY);
    return made;
}

Ref<ScaleToAction> Actions::scaleTo(float x, float y, float duration, Ref<Interpolation> interpolation) {
    Ref<ScaleToAction> made = timed<ScaleToAction>(duration, std::move(interpolation));
    made->setScale(x, y);
    return made;
}

Ref<ScaleByAction> Actions::scaleBy(float amountX, float amountY, float duration, Ref<Interpolation> interpolation) {
    Ref<ScaleByAction> made = timed<ScaleByAction>(duration, std::move(interpolation));
    made->setAmount(amountX, amountY);
    return made;
}

Ref<RotateToAction> Actions::rotateTo(float rotation, float duration, Ref<Interpolation> interpolation) {
    Ref<RotateToAction> made = timed<RotateToAction>(duration, std::move(interpolation));
    made->setRotation(rotation);
    return made;
}

Ref<RotateByAction> Actions::rotateBy(float rotationAmount, float duration, Ref<Interpolation> interpolation) {
    Ref<RotateByAction> made = timed<RotateByAction>(duration, std::move(interpolation));
    made->setAmount(rotationAmount);
    return made;
}

Ref<ColorAction> Actions::color(const Color &color, float duration, Ref<Interpolation> interpolation) {
    Ref<ColorAction> made = timed<ColorAction>(duration, std::move(interpolation));
    made->setEndColor(color);
    return made;
}

// The start value is not set here: AlphaAction reads it from the colour when it begins, so the
// fade starts at whatever alpha the actor has by then. From 0.2 to an end of 1, an update at
// percent 0.5 gives 0.2 + 0.8 * 0.5 = 0.6.
Ref<AlphaAction> Actions::alpha(float a, float duration, Ref<Interpolation> interpolation) {
    Ref<AlphaAction> made = timed<AlphaAction>(duration, std::move(interpolation));
    made->setAlpha(a);
    return made;
}

// From alpha 0.8, percent 0.25 gives 0.8 - 0.8 * 0.25 = 0.6, and percent 1 sets exactly 0.
// AlphaAction writes nothing but alpha, so hiding or removing the actor takes a further action.
Ref<AlphaAction> Actions::fadeOut(float duration, Ref<Interpolation> interpolation) {
    return alpha(0, duration, std::move(interpolation));
}

// An actor already at alpha 1 shows no change, because start and end are then equal.
Ref<AlphaAction> Actions::fadeIn(float duration, Ref<Interpolation> interpolation) {
    return alpha(1, duration, std::move(interpolation));
}

Ref<VisibleAction> Actions::show() {
    return visible(true);
}
Ref<VisibleAction> Actions::hide() {
    return visible(false);
}

Ref<VisibleAction> Actions::visible(bool visible) {
    Ref<VisibleAction> made = action<VisibleAction>();
    made->setVisible(visible);
    return made;
}

Ref<TouchableAction> Actions::touchable(Touchable touchable) {
    Ref<TouchableAction> made = action<TouchableAction>();
    made->setTouchable(touchable);
    return made;
}

Ref<RemoveActorAction> Actions::removeActor() {
    return action<RemoveActorAction>();
}

Ref<RemoveActorAction> Actions::removeActor(Actor *removeActor) {
    Ref<RemoveActorAction> made = action<RemoveActorAction>();
    made->setTarget(removeActor);
    return made;
}

// The callable is moved into the action to run later, so whatever it captures by reference must
// still exist then.
Ref<RunnableAction> Actions::run(std::function<void()> runnable) {
    Ref<RunnableAction> made = action<RunnableAction>();
    made->setRunnable(std::move(runnable));
    return made;
}

Ref<LayoutAction> Actions::layout(bool enabled) {
    Ref<LayoutAction> made = action<LayoutAction>();
    made->setLayoutEnabled(enabled);
    return made;
}

Ref<AddListenerAction> Actions::addListener(const Ref<EventListener> &listener, bool capture, Actor *targetActor) {
    Ref<AddListenerAction> made = action<AddListenerAction>();
    // Null leaves the choice of target open, but AddListenerAction::act uses its target without a
    // check, so one must be set before it acts.
    made->setTarget(targetActor);
    made->setListener(listener);
    made->setCapture(capture);
    return made;
}

Ref<RemoveListenerAction> Actions::removeListener(const Ref<EventListener> &listener, bool capture,
                                                  Actor *targetActor) {
    Ref<RemoveListenerAction> made = action<RemoveListenerAction>();
    made->setTarget(targetActor);
    made->setListener(listener);
    made->setCapture(capture);
    return made;
}

Ref<AddAction> Actions::addAction(const Ref<Action> &addedAction, Actor *targetActor) {
    Ref<AddAction> made = action<AddAction>();
    made->setTarget(targetActor);
    // AddAction passes this same object to the target, not a clone of it.
    made->setAction(addedAction);
    return made;
}

Ref<RemoveAction> Actions::removeAction(const Ref<Action> &removedAction, Actor *targetActor) {
    Ref<RemoveAction> made = action<RemoveAction>();
    made->setTarget(targetActor);
    made->setAction(removedAction);
    return made;
}

Ref<DelayAction> Actions::delay(float duration, const Ref<Action> &delayedAction) {
    Ref<DelayAction> made = action<DelayAction>();
    made->setDuration(duration);
    made->setAction(delayedAction);
    return made;
}

Ref<TimeScaleAction> Actions::timeScale(float scale, const Ref<Action> &scaledAction) {
    Ref<TimeScaleAction> made = action<TimeScaleAction>();
    made->setScale(scale);
    made->setAction(scaledAction);
    return made;
}

Ref<SequenceAction> Actions::sequence(std::initializer_list<Ref<Action>> actions) {
    Ref<SequenceAction> made = action<SequenceAction>();
    // Children are added in list order. An empty list gives a sequence without children, to be
    // filled through addAction.
    for (const Ref<Action> &child : actions)
        made->addAction(child);
    return made;
}

Ref<ParallelAction> Actions::parallel(std::initializer_list<Ref<Action>> actions) {
    Ref<ParallelAction> made = action<ParallelAction>();
    for (const Ref<Action> &child : actions)
        made->addAction(child);
    return made;
}

Ref<RepeatAction> Actions::repeat(int count, const Ref<Action> &repeatedAction) {
    Ref<RepeatAction> made = action<RepeatAction>();
    made->setCount(count);
    made->setAction(repeatedAction);
    return made;
}

Ref<RepeatAction> Actions::forever(const Ref<Action> &repeatedAction) {
    return repeat(RepeatAction::FOREVER, repeatedAction);
}

// The actions to wait for are collected when the target is set, not here. If the actor holds a
// move and a fade at that moment, both must leave it before afterAction acts; one added later is
// not waited for. With a null afterAction it only waits.
Ref<AfterAction> Actions::after(const Ref<Action> &afterAction) {
    Ref<AfterAction> made = action<AfterAction>();
    made->setAction(afterAction);
    return made;
}

} // namespace vuz
