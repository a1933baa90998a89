/*
 * Runs a tree of actors under one root group: screen input becomes pooled events fired at actors,
 * and the tree is acted and then drawn through the viewport's camera. A touch down goes to the
 * actor hit, and listeners that accept it are recorded as touch focuses, which receive that
 * pointer's drags and touch up until released or cancelled. Keys and scrolling go to the focused
 * actor, or to the root without one. The input methods also store pointer positions, from which
 * act() works out enter and exit events.
 */
#include "vuz/scenes/scene2d/Stage.h"

#include <algorithm>
#include <optional>
#include <string>

#include "vuz/Application.h"
#include "vuz/Graphics.h"
#include "vuz/Input.h"
#include "vuz/Vuz.h"
#include "vuz/graphics/Camera.h"
#include "vuz/graphics/GL20.h"
#include "vuz/graphics/g2d/Batch.h"
#include "vuz/graphics/g2d/SpriteBatch.h"
#include "vuz/graphics/glutils/ShapeRenderer.h"
#include "vuz/math/Rectangle.h"
#include "vuz/scenes/scene2d/Action.h"
#include "vuz/scenes/scene2d/Group.h"
#include "vuz/scenes/scene2d/InputEvent.h"
#include "vuz/scenes/scene2d/SceneInternals.h"
#include "vuz/scenes/scene2d/ui/Table.h"
#include "vuz/scenes/scene2d/utils/FocusListener.h"
#include "vuz/scenes/viewport/Scaling.h"
#include "vuz/scenes/viewport/ScalingViewport.h"
#include "vuz/scenes/viewport/Viewport.h"
#include "vuz/utils/Pools.h"
#include "vuz/utils/reflect/Class.h"

VUZ_TYPE(vuz::Stage::TouchFocus) {
    type.nested().constructor();
}

namespace vuz {

using scene_detail::refOf;
using scene_detail::SnapshotWalk;

namespace {

// An event from its pool, handed back however the delivery ends.
template <class T> class PooledEvent {
public:
    PooledEvent() : event_(Pools::obtain<T>()) {}
    ~PooledEvent() { Pools::free(event_); }
    // A copy would hand the same event back to the pool twice.
    PooledEvent(const PooledEvent &) = delete;
    PooledEvent &operator=(const PooledEvent &) = delete;
    T *operator->() const { return event_.get(); }
    T &operator*() const { return *event_; }

private:
    Ref<T> event_;
};

// The same value that InputEvent::isTouchFocusCancel tests for; the two must change together, or a
// cancelling touch up would pass for a real one.
constexpr float TOUCH_FOCUS_CANCEL = static_cast<float>(INT32_MIN);

// Checked before the stage makes its own batch, so that a refused viewport leaves no GL objects behind.
Ref<Viewport> requireViewport(Ref<Viewport> viewport) {
    if (!viewport) throw ArgumentException("viewport cannot be null.");
    return viewport;
}

} // namespace

// Dropping the references keeps a reset record from holding on to actors or a listener. The
// pointer and button can stay, since addTouchFocus sets all five fields.
void Stage::TouchFocus::reset() {
    listener = nullptr;
    listenerActor = nullptr;
    target = nullptr;
}

// Vuz::graphics must be set by now, as its present size becomes the world size.
Stage::Stage()
    : Stage(make<ScalingViewport>(Scaling::stretch, static_cast<float>(Vuz::graphics->getWidth()),
                                  static_cast<float>(Vuz::graphics->getHeight()))) {}

// Braces: the viewport is checked before the batch is made.
Stage::Stage(Ref<Viewport> viewport) : Stage{requireViewport(std::move(viewport)), make<SpriteBatch>()} {
    // Set in the body because a delegating constructor cannot initialise members itself. dispose()
    // reads it to leave a batch supplied by the caller alone.
    ownsBatch_ = true;
}

Stage::Stage(Ref<Viewport> viewport, Ref<Batch> batch) {
    // Checked here as well, since a caller can use this constructor directly.
    viewport_ = requireViewport(std::move(viewport));
    if (!batch) throw ArgumentException("batch cannot be null.");
    batch_ = std::move(batch);
    root_ = make<Group>();
    // The root has no parent group to hand it a stage link, so the link is set by hand, here and
    // in setRoot.
    root_->setStage(this);
    viewport_->update(Vuz::graphics->getWidth(), Vuz::graphics->getHeight(), true);
}

Stage::~Stage() {
    // Actors that outlive the stage forget it.
    root_->setStage(nullptr);
}

// Guards the indexing of the per-pointer arrays. Valid values are 0 to MAX_POINTERS - 1, so -1,
// which stands for the mouse, is refused.
void Stage::checkPointer(int pointer) {
    if (pointer < 0 || pointer >= MAX_POINTERS)
        throw IndexException("Index " + std::to_string(pointer) + " out of bounds for length " +
                             std::to_string(MAX_POINTERS));
}

// Fires at the touchable actor under the point, or at the root when nothing is hit and the root
// itself is touchable. Touch focus is taken while the event is being delivered, by listeners that
// call addTouchFocus. Returns whether the event was handled.
bool Stage::touchDown(int screenX, int screenY, int pointer, int button) {
    // Outside the viewport nothing is recorded, whatever the pointer.
    if (!isInsideViewport(screenX, screenY)) return false;
    checkPointer(pointer);
    // The flag and position are kept for act(), which fires the enter event at its next call
    // rather than here.
    pointerTouched_[pointer] = true;
    pointerScreenX_[pointer] = screenX;
    pointerScreenY_[pointer] = screenY;
    screenToStageCoordinates(tempCoords_.set(static_cast<float>(screenX), static_cast<float>(screenY)));

    PooledEvent<InputEvent> event;
    event->setType(InputEvent::Type::touchDown);
    event->setStage(this);
    event->setStageX(tempCoords_.x);
    event->setStageY(tempCoords_.y);
    event->setPointer(pointer);
    event->setButton(button);
    // Every touch down may take focus again, whatever a listener made of the pooled event's flag before.
    event->setTouchFocus(true);

    // Held by a reference, so a listener that removes the actor from the tree cannot destroy it
    // during the delivery.
    if (Ref<Actor> target = refOf(hit(tempCoords_.x, tempCoords_.y, true)))
        target->fire(*event);
    else if (root_->getTouchable() == Touchable::enabled)
        root_->fire(*event);
    return event->isHandled();
}

// Sends the drag to the focuses of this pointer without a hit test, so an actor goes on receiving
// drags after the pointer has left it. The positions are stored even when there is no focus,
// because act() needs them.
bool Stage::touchDragged(int screenX, int screenY, int pointer) {
    checkPointer(pointer);
    pointerScreenX_[pointer] = screenX;
    pointerScreenY_[pointer] = screenY;
    // A drag moves the mouse position too, so that act() and scrolled() work from the latest
    // place.
    mouseScreenX_ = screenX;
    mouseScreenY_ = screenY;
    if (touchFocuses_.size == 0) return false;

    screenToStageCoordinates(tempCoords_.set(static_cast<float>(screenX), static_cast<float>(screenY)));
    PooledEvent<InputEvent> event;
    event->setType(InputEvent::Type::touchDragged);
    event->setStage(this);
    event->setStageX(tempCoords_.x);
    event->setStageY(tempCoords_.y);
    event->setPointer(pointer);

    // Listeners may add or cancel focuses during the pass. The snapshot keeps the indexes steady,
    // and a focus added meanwhile is not visited.
    SnapshotWalk<Ref<TouchFocus>> focuses(touchFocuses_);
    for (int32_t i = 0; i < focuses.size(); i++) {
        const Ref<TouchFocus> &focus = focuses[i];
        if (focus->pointer != pointer) continue;
        if (!touchFocuses_.contains(focus, true)) continue; // removed by an earlier listener of this pass
        event->setTarget(focus->target.get());
        event->setListenerActor(focus->listenerActor.get());
        // The listener is called directly instead of through fire(), so its result has to be put
        // on the event here.
        if (focus->listener->handle(*event)) event->handle();
    }
    return event->isHandled();
}

// Ends the focuses that match both pointer and button: if pointer 0 has focuses for buttons 0 and
// 1, releasing button 1 ends only the second, and the first still gets drags. There is no viewport
// test, so a release outside it ends them too.
bool Stage::touchUp(int screenX, int screenY, int pointer, int button) {
    checkPointer(pointer);
    pointerTouched_[pointer] = false;
    pointerScreenX_[pointer] = screenX;
    pointerScreenY_[pointer] = screenY;
    if (touchFocuses_.size == 0) return false;

    screenToStageCoordinates(tempCoords_.set(static_cast<float>(screenX), static_cast<float>(screenY)));
    PooledEvent<InputEvent> event;
    event->setType(InputEvent::Type::touchUp);
    event->setStage(this);
    event->setStageX(tempCoords_.x);
    event->setStageY(tempCoords_.y);
    event->setPointer(pointer);
    event->setButton(button);

    SnapshotWalk<Ref<TouchFocus>> focuses(touchFocuses_);
    for (int32_t i = 0; i < focuses.size(); i++) {
        const Ref<TouchFocus> &focus = focuses[i];
        if (focus->pointer != pointer || focus->button != button) continue;
        // Removed before the listener is called, so a cancel made from inside that listener no
        // longer finds the record and cannot send it a second touch up.
        if (!touchFocuses_.removeValue(focus, true)) continue; // already gone
        event->setTarget(focus->target.get());
        event->setListenerActor(focus->listenerActor.get());
        if (focus->listener->handle(*event)) event->handle();
        Pools::free(focus);
    }
    return event->isHandled();
}

// The position is stored before the viewport test, since act() and scrolled() use it wherever it
// lies; the event itself is sent only for points inside.
bool Stage::mouseMoved(int screenX, int screenY) {
    mouseScreenX_ = screenX;
    mouseScreenY_ = screenY;
    if (!isInsideViewport(screenX, screenY)) return false;

    screenToStageCoordinates(tempCoords_.set(static_cast<float>(screenX), static_cast<float>(screenY)));
    PooledEvent<InputEvent> event;
    event->setStage(this);
    event->setType(InputEvent::Type::mouseMoved);
    event->setStageX(tempCoords_.x);
    event->setStageY(tempCoords_.y);

    Ref<Actor> target = refOf(hit(tempCoords_.x, tempCoords_.y, true));
    // Unlike in touchDown, the root receives the event whatever its own touchable setting.
    if (!target) target = root_;
    target->fire(*event);
    return event->isHandled();
}

// Scroll input brings no position, so the last one stored by mouseMoved or touchDragged is used.
// It is converted now, so it follows the camera as it stands at this moment.
bool Stage::scrolled(float amountX, float amountY) {
    // A reference of its own keeps the target alive if a listener changes the scroll focus during
    // the delivery.
    Ref<Actor> target = scrollFocus_ ? scrollFocus_ : Ref<Actor>(root_);
    screenToStageCoordinates(tempCoords_.set(static_cast<float>(mouseScreenX_), static_cast<float>(mouseScreenY_)));

    PooledEvent<InputEvent> event;
    event->setStage(this);
    event->setType(InputEvent::Type::scrolled);
    event->setScrollAmountX(amountX);
    event->setScrollAmountY(amountY);
    event->setStageX(tempCoords_.x);
    event->setStageY(tempCoords_.y);
    target->fire(*event);
    return event->isHandled();
}

// Without a keyboard focus the event goes to the root, so listeners added through the stage still
// see keys when nothing is focused.
bool Stage::keyDown(int keyCode) {
    Ref<Actor> target = keyboardFocus_ ? keyboardFocus_ : Ref<Actor>(root_);
    PooledEvent<InputEvent> event;
    event->setStage(this);
    event->setType(InputEvent::Type::keyDown);
    event->setKeyCode(keyCode);
    target->fire(*event);
    return event->isHandled();
}

// The target is looked up afresh: if the focus moved while the key was held, the key up reaches a
// different actor from the key down.
bool Stage::keyUp(int keyCode) {
    Ref<Actor> target = keyboardFocus_ ? keyboardFocus_ : Ref<Actor>(root_);
    PooledEvent<InputEvent> event;
    event->setStage(this);
    event->setType(InputEvent::Type::keyUp);
    event->setKeyCode(keyCode);
    target->fire(*event);
    return event->isHandled();
}

bool Stage::keyTyped(char16_t character) {
    Ref<Actor> target = keyboardFocus_ ? keyboardFocus_ : Ref<Actor>(root_);
    PooledEvent<InputEvent> event;
    event->setStage(this);
    event->setType(InputEvent::Type::keyTyped);
    event->setCharacter(character);
    target->fire(*event);
    return event->isHandled();
}

// Limits the step to 1/30 of a second: after a stall of 0.5 seconds the scene advances by about
// 0.033 instead of leaping ahead.
void Stage::act() {
    act(std::min(Vuz::graphics->getDeltaTime(), 1 / 30.0f));
}

// Brings the enter and exit state of the pointers up to date, then acts the tree. The hit test is
// repeated on each call, so an actor that moves under a resting finger gets its enter event
// without new input.
void Stage::act(float delta) {
    for (int pointer = 0; pointer < MAX_POINTERS; pointer++) {
        // A copy of the reference, because the slot in the array is cleared before the last exit
        // is delivered.
        Ref<Actor> overLast = pointerOverActors_[pointer];
        if (pointerTouched_[pointer]) {
            pointerOverActors_[pointer] =
                fireEnterAndExit(overLast.get(), pointerScreenX_[pointer], pointerScreenY_[pointer], pointer);
        } else if (overLast) {
            // The pointer has lifted: the actor it was over gets its last exit.
            pointerOverActors_[pointer] = nullptr;
            // touchUp stored the position when it cleared the touched flag, so the exit happens
            // where the pointer was lifted.
            screenToStageCoordinates(tempCoords_.set(static_cast<float>(pointerScreenX_[pointer]),
                                                     static_cast<float>(pointerScreenY_[pointer])));
            PooledEvent<InputEvent> event;
            event->setType(InputEvent::Type::exit);
            event->setStage(this);
            event->setStageX(tempCoords_.x);
            event->setStageY(tempCoords_.y);
            event->setRelatedActor(overLast.get());
            event->setPointer(pointer);
            overLast->fire(*event);
        }
    }

    // With no application set, the type falls back to iOS and the mouse pass is skipped. On the
    // three platforms below the mouse is tracked as pointer -1, apart from the touch pointers.
    Application::ApplicationType type = Vuz::app ? Vuz::app->getType() : Application::ApplicationType::iOS;
    if (type == Application::ApplicationType::Desktop || type == Application::ApplicationType::Embedded ||
        type == Application::ApplicationType::WebGL)
        mouseOverActor_ = fireEnterAndExit(mouseOverActor_.get(), mouseScreenX_, mouseScreenY_, -1);

    // A local reference, so that an action calling setRoot cannot destroy the group that is still
    // acting.
    Ref<Group> root = root_;
    root->act(delta);
}

// Finds the actor at the position and, when it is not overLast, fires exit at the old actor and
// then enter at the new one. Moving from an actor to empty space fires only the exit, with a null
// related actor, and returns null. The caller stores the result for its next call.
Ref<Actor> Stage::fireEnterAndExit(Actor *overLast, int screenX, int screenY, int pointer) {
    screenToStageCoordinates(tempCoords_.set(static_cast<float>(screenX), static_cast<float>(screenY)));
    Ref<Actor> over = refOf(hit(tempCoords_.x, tempCoords_.y, true));
    // Still over the same actor, or still over nothing, so there is no event to send.
    if (over.get() == overLast) return over;
    // Keeps the old actor alive beyond its own exit listeners, because the enter event names it as
    // the related actor.
    Ref<Actor> last = refOf(overLast);
    if (last) {
        PooledEvent<InputEvent> event;
        event->setStage(this);
        event->setStageX(tempCoords_.x);
        event->setStageY(tempCoords_.y);
        event->setPointer(pointer);
        event->setType(InputEvent::Type::exit);
        event->setRelatedActor(over.get());
        last->fire(*event);
    }
    if (over) {
        PooledEvent<InputEvent> event;
        event->setStage(this);
        event->setStageX(tempCoords_.x);
        event->setStageY(tempCoords_.y);
        event->setPointer(pointer);
        event->setType(InputEvent::Type::enter);
        event->setRelatedActor(overLast);
        over->fire(*event);
    }
    return over;
}

void Stage::draw() {
    Camera &camera = viewport_->getCamera();
    // Done before the visibility test, so the camera is up to date even when nothing is drawn.
    camera.update();
    if (!root_->isVisible()) return;
    Batch &batch = *batch_;
    batch.setProjectionMatrix(camera.combined);
    batch.begin();
    root_->draw(batch, 1);
    batch.end();
    if (debug) drawDebug();
}

namespace {
// Clears the debug flags of the tree except the subtree of the actor kept.
void disableDebug(Actor &actor, const Actor *except) {
    if (&actor == except) return;
    actor.setDebug(false);
    if (auto *group = dynamic_cast<Group *>(&actor)) {
        SnapshotArray<Ref<Actor>> &children = group->getChildren();
        for (int32_t i = 0; i < children.size; i++)
            disableDebug(*children.items[i], except);
    }
}
} // namespace

// Marks either the whole tree or one actor chosen by the mouse (the one hit, its parent or the
// nearest table), then draws the debug outlines. The mouse switches take precedence; debugAll_
// then widens the mark to the chosen group's subtree.
void Stage::drawDebug() {
    if (!debugShapes_) {
        // Made on first use, so a stage that is never debugged creates no shape renderer.
        debugShapes_ = make<ShapeRenderer>();
        debugShapes_->setAutoShapeType(true);
    }
    if (debugUnderMouse_ || debugParentUnderMouse_ || debugTableUnderMouse_ != TableDebug::none) {
        screenToStageCoordinates(
            tempCoords_.set(static_cast<float>(Vuz::input->getX()), static_cast<float>(Vuz::input->getY())));
        Actor *actor = hit(tempCoords_.x, tempCoords_.y, true);
        // In the mouse modes nothing under the pointer means no outlines at all this frame,
        // including those of actors marked by hand.
        if (!actor) return;
        if (debugParentUnderMouse_ && actor->hasParent()) actor = actor->getParent();
        if (debugTableUnderMouse_ == TableDebug::none) {
            actor->setDebug(true);
        } else {
            // Starts with the actor hit, which may be a table itself, and climbs until one is
            // found or the root has been passed.
            while (actor && !dynamic_cast<Table *>(actor))
                actor = actor->getParent();
            if (!actor) return;
            static_cast<Table *>(actor)->debug(debugTableUnderMouse_);
        }
        if (auto *group = dynamic_cast<Group *>(actor); group && debugAll_) group->debugAll();
        // Repeated for each frame, so an actor marked earlier loses its flag once the mouse moves
        // elsewhere. Ancestors of the chosen actor lose theirs too, but visible child groups still
        // pass the drawing down.
        disableDebug(*root_, actor);
    } else if (debugAll_) {
        root_->debugAll();
    }

    Vuz::gl->glEnable(GL20::GL_BLEND);
    debugShapes_->setProjectionMatrix(viewport_->getCamera().combined);
    debugShapes_->begin();
    root_->drawDebug(*debugShapes_);
    debugShapes_->end();
    // Leaves blending off whatever its state was before, so drawing code that follows must enable
    // it when needed.
    Vuz::gl->glDisable(GL20::GL_BLEND);
}

// Makes the listener receive this pointer's drags and the touch up of this button. Equal records
// are not merged: the same call made twice delivers each drag twice.
void Stage::addTouchFocus(const Ref<EventListener> &listener, Actor *listenerActor, Actor *target, int pointer,
                          int button) {
    Ref<TouchFocus> focus = Pools::obtain<TouchFocus>();
    // The record shares ownership of both actors, so they stay alive while it does, even after
    // leaving the tree.
    focus->listenerActor = refOf(listenerActor);
    focus->target = refOf(target);
    focus->listener = listener;
    focus->pointer = pointer;
    focus->button = button;
    touchFocuses_.add(focus);
}

// Drops the records in which all five values match. Unlike the cancel methods, it sends the
// listener no touch up.
void Stage::removeTouchFocus(const Ref<EventListener> &listener, Actor *listenerActor, Actor *target, int pointer,
                             int button) {
    // Backwards, so a removal does not shift the records still to be checked: with matches at 1
    // and 3, taking out 3 leaves the other at 1.
    for (int32_t i = touchFocuses_.size - 1; i >= 0; i--) {
        Ref<TouchFocus> focus = touchFocuses_.items[i];
        if (focus->listener == listener && focus->listenerActor.get() == listenerActor &&
            focus->target.get() == target && focus->pointer == pointer && focus->button == button) {
            touchFocuses_.removeIndex(i);
            Pools::free(focus);
        }
    }
}

namespace {
// Dresses the event as a touch up at the sentinel position, so listeners end a press in their
// usual hook and can tell the case apart with isTouchFocusCancel.
void prepareCancel(InputEvent &event, Stage *stage) {
    event.setStage(stage);
    event.setType(InputEvent::Type::touchUp);
    event.setStageX(TOUCH_FOCUS_CANCEL);
    event.setStageY(TOUCH_FOCUS_CANCEL);
}
} // namespace

// Matches the listener actor itself; focuses held by its children are left in place.
void Stage::cancelTouchFocus(Actor *listenerActor) {
    // The event is only taken from its pool once a record matches.
    std::optional<PooledEvent<InputEvent>> event;
    SnapshotWalk<Ref<TouchFocus>> focuses(touchFocuses_);
    for (int32_t i = 0; i < focuses.size(); i++) {
        const Ref<TouchFocus> &focus = focuses[i];
        if (focus->listenerActor.get() != listenerActor) continue;
        if (!touchFocuses_.removeValue(focus, true)) continue; // cancelled already, during this pass
        if (!event) {
            event.emplace();
            prepareCancel(**event, this);
        }
        InputEvent &cancel = **event;
        // One event serves all the matches, so these four fields are set again for each record.
        cancel.setTarget(focus->target.get());
        cancel.setListenerActor(focus->listenerActor.get());
        cancel.setPointer(focus->pointer);
        cancel.setButton(focus->button);
        focus->listener->handle(cancel);
        // Not pooled: a pass over the focus list that is still running may read the record.
    }
}

// A record is spared only when both listener and actor match: the same listener attached to a
// second actor is still cancelled there.
void Stage::cancelTouchFocusExcept(const EventListener *exceptListener, const Actor *exceptActor) {
    PooledEvent<InputEvent> event;
    prepareCancel(*event, this);
    SnapshotWalk<Ref<TouchFocus>> focuses(touchFocuses_);
    for (int32_t i = 0; i < focuses.size(); i++) {
        const Ref<TouchFocus> &focus = focuses[i];
        if (focus->listener.get() == exceptListener && focus->listenerActor.get() == exceptActor) continue;
        if (!touchFocuses_.removeValue(focus, true)) continue; // cancelled already, during this pass
        event->setTarget(focus->target.get());
        event->setListenerActor(focus->listenerActor.get());
        event->setPointer(focus->pointer);
        event->setButton(focus->button);
        focus->listener->handle(*event);
        // Not pooled: a pass over the focus list that is still running may read the record.
    }
}

void Stage::addActor(const Ref<Actor> &actor) {
    root_->addActor(actor);
}
void Stage::addAction(const Ref<Action> &action) {
    root_->addAction(action);
}
// This is the root's own list, not a copy. Changing it directly bypasses the add and remove
// operations of Group, and with them childrenChanged.
SnapshotArray<Ref<Actor>> &Stage::getActors() {
    return root_->getChildren();
}
// Stage listeners are simply the root's listeners, so they stay with the old group when setRoot
// puts another in its place.
bool Stage::addListener(const Ref<EventListener> &listener) {
    return root_->addListener(listener);
}
bool Stage::removeListener(const Ref<EventListener> &listener) {
    return root_->removeListener(listener);
}
bool Stage::addCaptureListener(const Ref<EventListener> &listener) {
    return root_->addCaptureListener(listener);
}
bool Stage::removeCaptureListener(const Ref<EventListener> &listener) {
    return root_->removeCaptureListener(listener);
}

// Focus goes first, while the actors are still in the tree and their listeners can hear of the
// loss.
void Stage::clear() {
    unfocusAll();
    root_->clear();
}

// The group must not be null. It leaves its former parent first, so that it does not stay a child
// there while being the root here.
void Stage::setRoot(const Ref<Group> &root) {
    if (Group *parent = root->getParent()) parent->removeActor(root.get(), false);
    root_ = root;
    root->setParent(nullptr);
    root->setStage(this);
}

// A listener may cancel the loss of scroll or keyboard focus. The results are not looked at, so
// either can still be set afterwards.
void Stage::unfocusAll() {
    setScrollFocus(nullptr);
    setKeyboardFocus(nullptr);
    cancelTouchFocus();
}

// Touch focus is cancelled for this actor alone, while scroll and keyboard focus are also given up
// when a descendant holds them.
void Stage::unfocus(Actor *actor) {
    cancelTouchFocus(actor);
    if (scrollFocus_ && scrollFocus_->isDescendantOf(actor)) setScrollFocus(nullptr);
    if (keyboardFocus_ && keyboardFocus_->isDescendantOf(actor)) setKeyboardFocus(nullptr);
}

bool Stage::setKeyboardFocus(Actor *actor) {
    return setFocus(keyboardFocus_, actor, true);
}

bool Stage::setScrollFocus(Actor *actor) {
    return setFocus(scrollFocus_, actor, false);
}

// Moves a focus with the consent of both sides: the old holder is told of the loss and may cancel,
// then the new one is told of the gain and may cancel. Returns false if either did. Asking for the
// present holder returns true without any event.
bool Stage::setFocus(Ref<Actor> &focus, Actor *actor, bool keyboard) {
    if (focus.get() == actor) return true;
    PooledEvent<FocusListener::FocusEvent> event;
    event->setStage(this);
    event->setType(keyboard ? FocusListener::FocusEvent::Type::keyboard : FocusListener::FocusEvent::Type::scroll);
    // The parameter refers to the stage's own member, which is overwritten below, so both actors
    // are held separately until the exchange is over.
    Ref<Actor> oldFocus = focus;
    Ref<Actor> newFocus = refOf(actor);
    if (oldFocus) {
        event->setFocused(false);
        event->setRelatedActor(actor);
        oldFocus->fire(*event);
    }
    bool success = !event->isCancelled();
    if (success) {
        // Set before the gain is announced, so the new actor's listeners already find it in place.
        focus = newFocus;
        if (newFocus) {
            event->setFocused(true);
            event->setRelatedActor(oldFocus.get());
            newFocus->fire(*event);
            success = !event->isCancelled();
            // Puts the old holder back without sending it another event.
            if (!success) focus = oldFocus;
        }
    }
    return success;
}

float Stage::getWidth() const {
    return viewport_->getWorldWidth();
}
float Stage::getHeight() const {
    return viewport_->getWorldHeight();
}
Camera &Stage::getCamera() const {
    return viewport_->getCamera();
}

// Converts in place, leaving the point in tempCoords_ in the root's own coordinates: with a plain
// root at (10, 0), stage point (15, 5) leaves (5, 5). The arguments are copies, so passing
// tempCoords_.x and y is fine.
Actor *Stage::hit(float stageX, float stageY, bool touchable) {
    root_->parentToLocalCoordinates(tempCoords_.set(stageX, stageY));
    return root_->hit(tempCoords_.x, tempCoords_.y, touchable);
}

Vector2 &Stage::screenToStageCoordinates(Vector2 &screenCoords) const {
    return viewport_->unproject(screenCoords);
}

Vector2 &Stage::stageToScreenCoordinates(Vector2 &stageCoords) const {
    viewport_->project(stageCoords);
    // The projected y counts from the bottom and screen y from the top: at a height of 600, a
    // projected 100 becomes 500.
    stageCoords.y = static_cast<float>(Vuz::graphics->getHeight()) - stageCoords.y;
    return stageCoords;
}

Vector2 &Stage::toScreenCoordinates(Vector2 &coords, const Matrix4 &transformMatrix) const {
    return viewport_->toScreenCoordinates(coords, transformMatrix);
}

void Stage::calculateScissors(const Rectangle &localRect, Rectangle &scissorRect) const {
    // Takes the transform of whichever renderer is at work, since the debug pass draws through
    // debugShapes_ and the normal pass through the batch.
    const Matrix4 &transform =
        debugShapes_ && debugShapes_->isDrawing() ? debugShapes_->getTransformMatrix() : batch_->getTransformMatrix();
    viewport_->calculateScissors(transform, localRect, scissorRect);
}

bool Stage::isInsideViewport(int screenX, int screenY) const {
    int x0 = viewport_->getScreenX();
    int x1 = x0 + viewport_->getScreenWidth();
    int y0 = viewport_->getScreenY();
    int y1 = y0 + viewport_->getScreenHeight();
    // Viewport bounds count rows from the bottom. With a height of 600, screenY 0 becomes 599 and
    // 599 becomes 0; the - 1 keeps both within range.
    int flippedY = Vuz::graphics->getHeight() - 1 - screenY;
    // The upper bounds are exclusive: a viewport at 0 with a width of 800 contains 799 but not
    // 800.
    return screenX >= x0 && screenX < x1 && flippedY >= y0 && flippedY < y1;
}

// Changes one switch through the reference. Turning it off clears the debug flags of the whole
// tree, those set by hand included; switches that are still on mark their actors again at the next
// drawDebug().
void Stage::setDebugSwitch(bool &debugSwitch, bool enabled) {
    if (debugSwitch == enabled) return;
    debugSwitch = enabled;
    if (enabled)
        debug = true;
    else
        root_->setDebug(false, true);
}

void Stage::setDebugAll(bool debugAll) {
    setDebugSwitch(debugAll_, debugAll);
}
void Stage::setDebugUnderMouse(bool debugUnderMouse) {
    setDebugSwitch(debugUnderMouse_, debugUnderMouse);
}
void Stage::setDebugParentUnderMouse(bool debugParentUnderMouse) {
    setDebugSwitch(debugParentUnderMouse_, debugParentUnderMouse);
}
// Follows the steps of setDebugSwitch, which takes a bool and so cannot hold a table mode.
void Stage::setDebugTableUnderMouse(TableDebug debugTableUnderMouse) {
    if (debugTableUnderMouse_ == debugTableUnderMouse) return;
    debugTableUnderMouse_ = debugTableUnderMouse;
    if (debugTableUnderMouse != TableDebug::none)
        debug = true;
    else
        root_->setDebug(false, true);
}
void Stage::setDebugTableUnderMouse(bool debugTableUnderMouse) {
    setDebugTableUnderMouse(debugTableUnderMouse ? TableDebug::all : TableDebug::none);
}

// Clears first, so focus and cancel events are delivered before the drawing objects go. A batch
// supplied by the caller remains the caller's to dispose, and the shape renderer exists only if
// drawDebug() made one.
void Stage::dispose() {
    clear();
    if (ownsBatch_) batch_->dispose();
    if (debugShapes_) debugShapes_->dispose();
}

} // namespace vuz
