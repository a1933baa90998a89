/*
 * Gives scene code one call per kind of action and returns a reference of the concrete type, so
 * further setters can still be called on the result. Control runs through action<T>(), which the
 * functions in Actions.cpp use directly or through another function. Composites take actions that
 * are already built, so a nested animation is put together from the inside out. The class keeps no
 * state of its own: the settings live in the returned objects, and reuse is left to the pools.
 */
#pragma once
// The factory of actions: each operation takes the action from the process-wide pool of its type and sets
// the parameters it names; none attaches the action. Left-out durations are 0, interpolations none. It brings
// every action type along, so that composing them needs this header only.
//
//     actor->addAction(Actions::sequence(Actions::fadeOut(0.25f), Actions::removeActor()));

#include <functional>
#include <initializer_list>

#include "vuz/scenes/scene2d/Action.h"
#include "vuz/scenes/scene2d/EventListener.h"
#include "vuz/scenes/scene2d/Touchable.h"
#include "vuz/scenes/scene2d/actions/AddAction.h"
#include "vuz/scenes/scene2d/actions/AddListenerAction.h"
#include "vuz/scenes/scene2d/actions/AfterAction.h"
#include "vuz/scenes/scene2d/actions/AlphaAction.h"
#include "vuz/scenes/scene2d/actions/ColorAction.h"
#include "vuz/scenes/scene2d/actions/DelayAction.h"
#include "vuz/scenes/scene2d/actions/LayoutAction.h"
#include "vuz/scenes/scene2d/actions/MoveByAction.h"
#include "vuz/scenes/scene2d/actions/MoveToAction.h"
#include "vuz/scenes/scene2d/actions/ParallelAction.h"
#include "vuz/scenes/scene2d/actions/RemoveAction.h"
#include "vuz/scenes/scene2d/actions/RemoveActorAction.h"
#include "vuz/scenes/scene2d/actions/RemoveListenerAction.h"
#include "vuz/scenes/scene2d/actions/RepeatAction.h"
#include "vuz/scenes/scene2d/actions/RotateByAction.h"
#include "vuz/scenes/scene2d/actions/RotateToAction.h"
#include "vuz/scenes/scene2d/actions/RunnableAction.h"
#include "vuz/scenes/scene2d/actions/ScaleByAction.h"
#include "vuz/scenes/scene2d/actions/ScaleToAction.h"
#include "vuz/scenes/scene2d/actions/SequenceAction.h"
#include "vuz/scenes/scene2d/actions/SizeByAction.h"
#include "vuz/scenes/scene2d/actions/SizeToAction.h"
#include "vuz/scenes/scene2d/actions/TimeScaleAction.h"
#include "vuz/scenes/scene2d/actions/TouchableAction.h"
#include "vuz/scenes/scene2d/actions/VisibleAction.h"
#include "vuz/utils/Pools.h"

namespace vuz {

// Forward declarations are enough for the signatures below, which use these types only by
// reference or inside a Ref; Actions.cpp includes the definitions.
class Color;
class Interpolation;

// Holds static functions only, and the deleted constructor rules out instances.
class Actions {
public:
    Actions() = delete;

    // A new or recycled action of exactly type T, linked to its pool.
    template <class T> static Ref<T> action() {
        Ref<Pool> pool = Pools::get(Class::of<T>());
        // The cast is not checked at run time. It relies on the pool looked up for T handing out
        // objects of exactly that type, so nothing else may be put into that pool.
        Ref<T> action = std::static_pointer_cast<T>(pool->obtain());
        // Set on each call, for new and recycled objects alike, so the action knows which pool it
        // belongs to.
        action->setPool(pool);
        return action;
    }

    // Changes of a property over a duration
    static Ref<MoveToAction> moveTo(float x, float y, float duration = 0, Ref<Interpolation> interpolation = nullptr);
    static Ref<MoveToAction> moveToAligned(float x, float y, int alignment, float duration = 0,
                                           Ref<Interpolation> interpolation = nullptr);
    static Ref<MoveByAction> moveBy(float amountX, float amountY, float duration = 0,
                                    Ref<Interpolation> interpolation = nullptr);
    static Ref<SizeToAction> sizeTo(float x, float y, float duration = 0, Ref<Interpolation> interpolation = nullptr);
    static Ref<SizeByAction> sizeBy(float amountX, float amountY, float duration = 0,
                                    Ref<Interpolation> interpolation = nullptr);
    static Ref<ScaleToAction> scaleTo(float x, float y, float duration = 0, Ref<Interpolation> interpolation = nullptr);
    static Ref<ScaleByAction> scaleBy(float amountX, float amountY, float duration = 0,
                                      Ref<Interpolation> interpolation = nullptr);
    static Ref<RotateToAction> rotateTo(float rotation, float duration = 0, Ref<Interpolation> interpolation = nullptr);
    static Ref<RotateByAction> rotateBy(float rotationAmount, float duration = 0,
                                        Ref<Interpolation> interpolation = nullptr);
    // The end colour is copied.
    static Ref<ColorAction> color(const Color &color, float duration = 0, Ref<Interpolation> interpolation = nullptr);
    static Ref<AlphaAction> alpha(float a, float duration = 0, Ref<Interpolation> interpolation = nullptr);
    // Unlike alpha, the two fades have no default duration, so the caller must state one.
    static Ref<AlphaAction> fadeOut(float duration, Ref<Interpolation> interpolation = nullptr);
    static Ref<AlphaAction> fadeIn(float duration, Ref<Interpolation> interpolation = nullptr);

    // Instant actions
    static Ref<VisibleAction> show();
    static Ref<VisibleAction> hide();
    static Ref<VisibleAction> visible(bool visible);
    static Ref<TouchableAction> touchable(Touchable touchable);
    static Ref<RemoveActorAction> removeActor();
    static Ref<RemoveActorAction> removeActor(Actor *removeActor);
    static Ref<RunnableAction> run(std::function<void()> runnable);
    static Ref<LayoutAction> layout(bool enabled);
    // The target may be left out here and set later, for instance through targeting, but it must
    // be there when the action acts.
    static Ref<AddListenerAction> addListener(const Ref<EventListener> &listener, bool capture,
                                              Actor *targetActor = nullptr);
    static Ref<RemoveListenerAction> removeListener(const Ref<EventListener> &listener, bool capture,
                                                    Actor *targetActor = nullptr);
    static Ref<AddAction> addAction(const Ref<Action> &action, Actor *targetActor = nullptr);
    static Ref<RemoveAction> removeAction(const Ref<Action> &action, Actor *targetActor = nullptr);

    // Composites
    static Ref<DelayAction> delay(float duration, const Ref<Action> &delayedAction = nullptr);
    static Ref<TimeScaleAction> timeScale(float scale, const Ref<Action> &scaledAction);
    static Ref<SequenceAction> sequence(std::initializer_list<Ref<Action>> actions = {});
    // Lets callers list actions of different types without braces, as in sequence(fade, remove).
    // Each argument is cast to Ref<Action>, and the braced list then selects the overload above,
    // because a pack cannot be deduced from braces. A call without arguments also goes to that
    // overload, since a non-template is preferred when both match.
    template <class... A> static Ref<SequenceAction> sequence(const Ref<A> &...actions) {
        return sequence({std::static_pointer_cast<Action>(actions)...});
    }
    static Ref<ParallelAction> parallel(std::initializer_list<Ref<Action>> actions = {});
    // Converts and forwards in the same way as the variadic sequence.
    template <class... A> static Ref<ParallelAction> parallel(const Ref<A> &...actions) {
        return parallel({std::static_pointer_cast<Action>(actions)...});
    }
    static Ref<RepeatAction> repeat(int count, const Ref<Action> &repeatedAction);
    static Ref<RepeatAction> forever(const Ref<Action> &repeatedAction);
    // Set the target before the action joins the target's own list; otherwise AfterAction would
    // collect itself among the actions it waits for.
    static Ref<AfterAction> after(const Ref<Action> &action);

    // Sets the action's target and returns the action.
    template <class T> static Ref<T> targeting(Actor *target, const Ref<T> &action) {
        // The same object comes back with its concrete type, so the call can stand directly inside
        // sequence or parallel. The action must not be null, as it is dereferenced at once.
        action->setTarget(target);
        return action;
    }
};

} // namespace vuz
