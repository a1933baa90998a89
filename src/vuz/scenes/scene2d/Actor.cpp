/*
 * Implements a node of the scene tree, with its actions, listeners and a position, size, origin,
 * scale and rotation relative to its parent. An event travels from the root down to the target
 * and, if it bubbles, back up, with notify calling the listeners at each stop. Coordinate
 * conversions chain single steps between an actor and its parent along the tree. Setters of
 * position, size, scale and rotation call hooks such as positionChanged only when a value differs.
 * Listener and action lists may be null until something is added, so readers check for that first.
 */
#include "vuz/scenes/scene2d/Actor.h"

#include <cmath>

#include "vuz/Graphics.h"
#include "vuz/Vuz.h"
#include "vuz/graphics/glutils/ShapeRenderer.h"
#include "vuz/math/Rectangle.h"
#include "vuz/math/Vector2.h"
#include "vuz/scenes/scene2d/Action.h"
#include "vuz/scenes/scene2d/Event.h"
#include "vuz/scenes/scene2d/Group.h"
#include "vuz/scenes/scene2d/SceneInternals.h"
#include "vuz/scenes/scene2d/Stage.h"
#include "vuz/scenes/scene2d/utils/ScissorStack.h"
#include "vuz/utils/Pools.h"
#include "vuz/utils/Text.h"
#include "vuz/utils/reflect/Class.h"

// The pooled list of ascendants that fire walks.
VUZ_TYPE(vuz::Array<vuz::Ref<vuz::Actor>>) {
    type.constructor();
}

namespace vuz {

using scene_detail::refOf;

namespace {

using Ascendants = Array<Ref<Actor>>;

// Hands the ascendant list back to its pool however fire is left.
struct PooledAscendants {
    Ref<Ascendants> list = Pools::obtain<Ascendants>();
    ~PooledAscendants() {
        // Emptied before it goes back, so that the pooled list keeps no actors alive.
        list->clear();
        Pools::free(list);
    }
};

// Ends a listener list's walk however the listeners leave it, so that removals made meanwhile take effect.
struct ListenerWalk {
    DelayedRemovalArray<Ref<EventListener>> &list;
    explicit ListenerWalk(DelayedRemovalArray<Ref<EventListener>> &list) : list(list) { list.begin(); }
    ~ListenerWalk() { list.end(); }
};

constexpr float degreesToRadians = 0.017453292f;

// Asks for a frame because actions usually change what is shown. Without a stage or graphics, or
// with the stage's setting off, it does nothing.
void requestRendering(const Stage *stage) {
    if (stage && stage->getActionsRequestRendering() && Vuz::graphics) Vuz::graphics->requestRendering();
}

} // namespace

template class Array<Ref<Action>>;
template class Array<Ref<EventListener>>;
template class DelayedRemovalArray<Ref<EventListener>>;

Actor::~Actor() = default;

// Turning a Group pointer into an Actor pointer needs the full Group class, which is included
// here.
Actor *Actor::parentActor() const {
    return parent_;
}

void Actor::draw(Batch &, float) {}

void Actor::act(float delta) {
    if (!actions_ || actions_->size == 0) return;
    // Never replaced once made, so the reference holds while actions add and remove others.
    Array<Ref<Action>> &actions = *actions_;
    requestRendering(stage_);
    try {
        // The size is read anew each time round, so an action appended by another one's act
        // already runs in this call.
        for (int32_t i = 0; i < actions.size; i++) {
            // Held here, so an action detached during its own act stays alive until the act returns.
            Ref<Action> action = actions.items[i];
            // An act that empties the list, for instance through clearActions, leaves nothing to
            // take out, which the size check catches.
            if (action->act(delta) && i < actions.size) {
                // The act may have moved its own entry: if B in [A, B, C] removes A, B is found at
                // 0 instead of 1.
                int32_t actionIndex = actions.items[i] == action ? i : actions.indexOf(action, true);
                if (actionIndex != -1) {
                    actions.removeIndex(actionIndex);
                    // Comes after the removal, since detaching may hand the action to its pool,
                    // and the list must not still hold it then.
                    action->setActor(nullptr);
                    // The following action has slid into this slot, so the index steps back to
                    // meet it.
                    i--;
                }
            }
        }
    } catch (...) {
        // Adds the actor's name to the failure and passes the original exception along as its
        // cause.
        throw RuntimeException(errorPrefix(), std::current_exception());
    }
}

// Returns whether the event was cancelled. Each stop is followed by a check, so a stopped event
// reaches no further actor, though the listeners of the current one have all been called.
bool Actor::fire(Event &event) {
    if (!event.getStage()) event.setStage(stage_);
    event.setTarget(this);
    // Listeners may take this actor or its ascendants out of the tree; the event still reaches them all.
    Ref<Actor> self = refOf(this);
    PooledAscendants ascendants;
    // Nearest parent first: for root > group > actor the list is [group, root]. The capture pass
    // therefore reads it backwards and the bubbling pass forwards.
    for (Actor *parent = parentActor(); parent; parent = parent->parentActor())
        ascendants.list->add(refOf(parent));
    Ascendants &list = *ascendants.list;

    for (int32_t i = list.size - 1; i >= 0; i--) {
        list.items[i]->notify(event, true);
        if (event.isStopped()) return event.isCancelled();
    }
    // The target itself is notified twice, first its capture listeners and then its normal ones.
    notify(event, true);
    if (event.isStopped()) return event.isCancelled();
    notify(event, false);
    // An event that does not bubble ends at the target, but its ascendants have already seen it in
    // the capture pass.
    if (!event.getBubbles() || event.isStopped()) return event.isCancelled();
    for (int32_t i = 0, n = list.size; i < n; i++) {
        list.items[i]->notify(event, false);
        if (event.isStopped()) return event.isCancelled();
    }
    return event.isCancelled();
}

bool Actor::notify(Event &event, bool capture) {
    if (!event.getTarget()) throw ArgumentException("The event target cannot be null.");
    const auto &slot = capture ? captureListeners_ : listeners_;
    if (!slot || slot->size == 0) return event.isCancelled();
    DelayedRemovalArray<Ref<EventListener>> &listeners = *slot;

    event.setListenerActor(this);
    event.setCapture(capture);
    if (!event.getStage()) event.setStage(stage_);

    try {
        ListenerWalk walk(listeners);
        // The count is fixed at the start, so a listener added during the walk first hears the
        // next event. A listener that returns true marks the event as handled without ending the
        // walk.
        for (int32_t i = 0, n = listeners.size; i < n; i++)
            if (listeners.items[i]->handle(event)) event.handle();
    } catch (...) {
        throw RuntimeException(errorPrefix(), std::current_exception());
    }
    return event.isCancelled();
}

// Takes local coordinates. The right and top edges are outside: with a width of 100, x = 0 hits
// and x = 100 does not, so two adjoining actors never both claim the shared edge.
Actor *Actor::hit(float x, float y, bool touchable) {
    if (touchable && touchable_ != Touchable::enabled) return nullptr;
    if (!isVisible()) return nullptr;
    return x >= 0 && x < width_ && y >= 0 && y < height_ ? this : nullptr;
}

bool Actor::remove() {
    if (!parent_) return false;
    Ref<Actor> self = refOf(this); // the parent may hold the last reference
    return parent_->removeActor(this, true);
}

void Actor::setStage(Stage *stage) {
    stage_ = stage;
}

// The walk starts at the actor itself, so an actor counts as its own descendant; isAscendantOf
// treats it the same way.
bool Actor::isDescendantOf(const Actor *actor) const {
    if (!actor) throw ArgumentException("actor cannot be null.");
    for (const Actor *parent = this; parent; parent = parent->parentActor())
        if (parent == actor) return true;
    return false;
}

bool Actor::isAscendantOf(const Actor *actor) const {
    if (!actor) throw ArgumentException("actor cannot be null.");
    for (const Actor *descendant = actor; descendant; descendant = descendant->parentActor())
        if (descendant == this) return true;
    return false;
}

// Includes the actor's own visibility, not just that of its ascendants.
bool Actor::ascendantsVisible() const {
    for (const Actor *actor = this; actor; actor = actor->parentActor())
        if (!actor->isVisible()) return false;
    return true;
}

namespace {
void requireListener(const Ref<EventListener> &listener) {
    if (!listener) throw ArgumentException("listener cannot be null.");
}
bool addOnce(DelayedRemovalArray<Ref<EventListener>> &list, const Ref<EventListener> &listener) {
    requireListener(listener);
    // Adding the same listener again leaves a single entry and returns false.
    if (list.contains(listener, true)) return false;
    list.add(listener);
    return true;
}
bool removeFrom(DelayedRemovalArray<Ref<EventListener>> *list, const Ref<EventListener> &listener) {
    requireListener(listener);
    // A null list means that no listener was ever added, so there is nothing to remove.
    return list && list->removeValue(listener, true);
}
} // namespace

bool Actor::addListener(const Ref<EventListener> &listener) {
    // Checked before made() runs, so that a null listener does not leave an empty list behind.
    requireListener(listener);
    return addOnce(made(listeners_), listener);
}
bool Actor::removeListener(const Ref<EventListener> &listener) {
    return removeFrom(listeners_.get(), listener);
}
bool Actor::addCaptureListener(const Ref<EventListener> &listener) {
    requireListener(listener);
    return addOnce(made(captureListeners_), listener);
}
bool Actor::removeCaptureListener(const Ref<EventListener> &listener) {
    return removeFrom(captureListeners_.get(), listener);
}

void Actor::clearListeners() {
    if (listeners_) listeners_->clear();
    if (captureListeners_) captureListeners_->clear();
}

void Actor::addAction(const Ref<Action> &action) {
    // Gives the action its target as well, unless it has one already.
    action->setActor(this);
    made(actions_).add(action);
    requestRendering(stage_);
}

void Actor::removeAction(const Ref<Action> &action) {
    if (!action || !actions_) return;
    // Detaches only an action that was in this list; one held by another actor keeps its actor and
    // its pool link.
    if (actions_->removeValue(action, true)) action->setActor(nullptr);
}

void Actor::clearActions() {
    if (!actions_) return;
    Array<Ref<Action>> &actions = *actions_;
    // The list still holds its references while the actions are detached and is emptied only
    // afterwards.
    for (int32_t i = actions.size - 1; i >= 0; i--)
        actions.items[i]->setActor(nullptr);
    actions.clear();
}

void Actor::clear() {
    clearActions();
    clearListeners();
}

bool Actor::hasKeyboardFocus() const {
    return stage_ && stage_->getKeyboardFocus() == this;
}
bool Actor::hasScrollFocus() const {
    return stage_ && stage_->getScrollFocus() == this;
}

bool Actor::isTouchFocusTarget() const {
    if (!stage_) return false;
    const SnapshotArray<Ref<Stage::TouchFocus>> &focuses = stage_->getTouchFocuses();
    for (int32_t i = 0; i < focuses.size; i++)
        if (focuses.items[i]->target.get() == this) return true;
    return false;
}

bool Actor::isTouchFocusListener() const {
    if (!stage_) return false;
    const SnapshotArray<Ref<Stage::TouchFocus>> &focuses = stage_->getTouchFocuses();
    for (int32_t i = 0; i < focuses.size; i++)
        if (focuses.items[i]->listenerActor.get() == this) return true;
    return false;
}

// Bit 16 adds the full width, bit 8 adds nothing, and neither gives the middle. With x = 10 and
// width 40 that is 50, 10 and 30. If both are set, 16 wins.
float Actor::getX(int alignment) const {
    float x = x_;
    if ((alignment & 16) != 0)
        x += width_;
    else if ((alignment & 8) == 0)
        x += width_ / 2;
    return x;
}

// Works like getX, with bit 2 adding the full height and bit 4 adding nothing.
float Actor::getY(int alignment) const {
    float y = y_;
    if ((alignment & 2) != 0)
        y += height_;
    else if ((alignment & 4) == 0)
        y += height_ / 2;
    return y;
}

void Actor::setX(float x) {
    if (x_ != x) {
        x_ = x;
        positionChanged();
    }
}

// The inverse of getX with the same alignment: placing 50 with bit 16 and a width of 40 stores 10.
void Actor::setX(float x, int alignment) {
    if ((alignment & 16) != 0)
        x -= width_;
    else if ((alignment & 8) == 0)
        x -= width_ / 2;
    setX(x);
}

void Actor::setY(float y) {
    if (y_ != y) {
        y_ = y;
        positionChanged();
    }
}

void Actor::setY(float y, int alignment) {
    if ((alignment & 2) != 0)
        y -= height_;
    else if ((alignment & 4) == 0)
        y -= height_ / 2;
    setY(y);
}

void Actor::setPosition(float x, float y) {
    if (x_ != x || y_ != y) {
        x_ = x;
        y_ = y;
        positionChanged();
    }
}

// Both offsets are taken off before the one call to setPosition, so positionChanged runs at most
// once.
void Actor::setPosition(float x, float y, int alignment) {
    if ((alignment & 16) != 0)
        x -= width_;
    else if ((alignment & 8) == 0)
        x -= width_ / 2;
    if ((alignment & 2) != 0)
        y -= height_;
    else if ((alignment & 4) == 0)
        y -= height_ / 2;
    setPosition(x, y);
}

void Actor::moveBy(float x, float y) {
    if (x != 0 || y != 0) {
        x_ += x;
        y_ += y;
        positionChanged();
    }
}

void Actor::setWidth(float width) {
    if (width_ != width) {
        width_ = width;
        sizeChanged();
    }
}

void Actor::setHeight(float height) {
    if (height_ != height) {
        height_ = height;
        sizeChanged();
    }
}

void Actor::setSize(float width, float height) {
    if (width_ != width || height_ != height) {
        width_ = width;
        height_ = height;
        sizeChanged();
    }
}

void Actor::sizeBy(float size) {
    if (size != 0) {
        width_ += size;
        height_ += size;
        sizeChanged();
    }
}

void Actor::sizeBy(float width, float height) {
    if (width != 0 || height != 0) {
        width_ += width;
        height_ += height;
        sizeChanged();
    }
}

// Position and size are reported separately. When both change, positionChanged runs first and
// still sees the old size.
void Actor::setBounds(float x, float y, float width, float height) {
    if (x_ != x || y_ != y) {
        x_ = x;
        y_ = y;
        positionChanged();
    }
    if (width_ != width || height_ != height) {
        width_ = width;
        height_ = height;
        sizeChanged();
    }
}

// Computed from the present size and stored as plain numbers, so call it again after a resize if
// the origin should follow. Here bit 8 is tested before 16 and bit 4 before 2, the reverse of getX
// and getY.
void Actor::setOrigin(int alignment) {
    if ((alignment & 8) != 0)
        originX_ = 0;
    else if ((alignment & 16) != 0)
        originX_ = width_;
    else
        originX_ = width_ / 2;
    if ((alignment & 4) != 0)
        originY_ = 0;
    else if ((alignment & 2) != 0)
        originY_ = height_;
    else
        originY_ = height_ / 2;
}

void Actor::setScaleX(float scaleX) {
    if (scaleX_ != scaleX) {
        scaleX_ = scaleX;
        transformChanged();
        scaleChanged();
    }
}

void Actor::setScaleY(float scaleY) {
    if (scaleY_ != scaleY) {
        scaleY_ = scaleY;
        transformChanged();
        scaleChanged();
    }
}

void Actor::setScale(float scaleXY) {
    setScale(scaleXY, scaleXY);
}

// Stores both factors before the hooks run, so they are called once and see a consistent pair.
void Actor::setScale(float scaleX, float scaleY) {
    if (scaleX_ != scaleX || scaleY_ != scaleY) {
        scaleX_ = scaleX;
        scaleY_ = scaleY;
        transformChanged();
        scaleChanged();
    }
}

void Actor::scaleBy(float scale) {
    scaleBy(scale, scale);
}

// Adds to the factors instead of multiplying them: a scale of 1 changed by 0.5 becomes 1.5, and by
// 0.5 again becomes 2.
void Actor::scaleBy(float scaleX, float scaleY) {
    if (scaleX != 0 || scaleY != 0) {
        scaleX_ += scaleX;
        scaleY_ += scaleY;
        transformChanged();
        scaleChanged();
    }
}

void Actor::setRotation(float degrees) {
    if (rotation_ != degrees) {
        rotation_ = degrees;
        transformChanged();
        rotationChanged();
    }
}

void Actor::rotateBy(float amountInDegrees) {
    if (amountInDegrees != 0) {
        // Keeps the angle within one turn: 350 plus 20 gives 10. The sign is kept, so -10 minus 20
        // stays -30. setRotation stores its angle without such wrapping.
        rotation_ = std::fmod(rotation_ + amountInDegrees, 360.0f);
        transformChanged();
        rotationChanged();
    }
}

bool Actor::toFront() {
    // The largest int is cut down to the last index by setZIndex.
    return setZIndex(2147483647);
}
bool Actor::toBack() {
    return setZIndex(0);
}

// Returns true only if the actor moved. The index is the final place among the children: in [A, B,
// C], giving A index 1 removes it and inserts it again, making [B, A, C].
bool Actor::setZIndex(int index) {
    if (index < 0) throw ArgumentException("ZIndex cannot be < 0.");
    Group *parent = parent_;
    if (!parent) return false;
    SnapshotArray<Ref<Actor>> &children = parent->getChildren();
    if (children.size < 2) return false;
    index = std::min(index, children.size - 1);
    if (children.items[index].get() == this) return false;
    // Keeps the actor alive between leaving the list and going back in, when the list may have
    // held the last reference.
    Ref<Actor> self = refOf(this);
    if (!children.removeValue(self, true)) return false;
    children.insert(index, self);
    return true;
}

int Actor::getZIndex() const {
    if (!parent_) return -1;
    const SnapshotArray<Ref<Actor>> &children = parent_->getChildren();
    for (int32_t i = 0; i < children.size; i++)
        if (children.items[i].get() == this) return i;
    return -1;
}

bool Actor::clipBegin() {
    return clipBegin(x_, y_, width_, height_);
}

// With an empty area or no stage nothing is pushed and the result is false. Call clipEnd only
// after a true result, or it pops an area that belongs to someone else.
bool Actor::clipBegin(float x, float y, float width, float height) {
    if (width <= 0 || height <= 0) return false;
    if (!stage_) return false;
    Rectangle tableBounds(x, y, width, height);
    Rectangle scissorBounds;
    stage_->calculateScissors(tableBounds, scissorBounds);
    return ScissorStack::pushScissors(scissorBounds);
}

void Actor::clipEnd() {
    ScissorStack::popScissors();
}

// Changes the given vector in place and returns it, as the other conversions do. Without a stage
// it comes back unchanged.
Vector2 &Actor::screenToLocalCoordinates(Vector2 &screenCoords) const {
    if (!stage_) return screenCoords;
    return stageToLocalCoordinates(stage_->screenToStageCoordinates(screenCoords));
}

Vector2 &Actor::stageToLocalCoordinates(Vector2 &stageCoords) const {
    // The recursion converts from the root downwards. With a group at x = 100 and this actor at 10
    // inside it, stage x = 115 becomes 15 and then 5.
    if (parent_) parentActor()->stageToLocalCoordinates(stageCoords);
    parentToLocalCoordinates(stageCoords);
    return stageCoords;
}

// Undoes localToParentCoordinates, with shortcuts that avoid the sine and cosine for unrotated
// actors. With x = 10, origin 5 and scale 2, parent x = 25 gives (25 - 10 - 5) / 2 + 5 = 10.
Vector2 &Actor::parentToLocalCoordinates(Vector2 &parentCoords) const {
    float rotation = rotation_;
    float scaleX = scaleX_, scaleY = scaleY_;
    float childX = x_, childY = y_;
    if (rotation == 0) {
        if (scaleX == 1 && scaleY == 1) {
            parentCoords.x -= childX;
            parentCoords.y -= childY;
        } else {
            float originX = originX_, originY = originY_;
            parentCoords.x = (parentCoords.x - childX - originX) / scaleX + originX;
            parentCoords.y = (parentCoords.y - childY - originY) / scaleY + originY;
        }
    } else {
        float radians = rotation * degreesToRadians;
        float cos = static_cast<float>(std::cos(static_cast<double>(radians)));
        float sin = static_cast<float>(std::sin(static_cast<double>(radians)));
        float originX = originX_, originY = originY_;
        float tox = parentCoords.x - childX - originX;
        float toy = parentCoords.y - childY - originY;
        // The turn is undone before the scale because localToParentCoordinates scales first and
        // then rotates.
        parentCoords.x = (tox * cos + toy * sin) / scaleX + originX;
        parentCoords.y = (tox * -sin + toy * cos) / scaleY + originY;
    }
    return parentCoords;
}

Vector2 &Actor::localToScreenCoordinates(Vector2 &localCoords) const {
    if (!stage_) return localCoords;
    return stage_->stageToScreenCoordinates(localToAscendantCoordinates(nullptr, localCoords));
}

Vector2 &Actor::localToStageCoordinates(Vector2 &localCoords) const {
    return localToAscendantCoordinates(nullptr, localCoords);
}

Vector2 &Actor::localToParentCoordinates(Vector2 &localCoords) const {
    // Negated so that the formula below, written as in parentToLocalCoordinates, turns the other
    // way: at 90 degrees an offset of (1, 0) from the origin becomes (0, 1).
    float rotation = -rotation_;
    float scaleX = scaleX_, scaleY = scaleY_;
    float x = x_, y = y_;
    if (rotation == 0) {
        if (scaleX == 1 && scaleY == 1) {
            localCoords.x += x;
            localCoords.y += y;
        } else {
            float originX = originX_, originY = originY_;
            localCoords.x = (localCoords.x - originX) * scaleX + originX + x;
            localCoords.y = (localCoords.y - originY) * scaleY + originY + y;
        }
    } else {
        float radians = rotation * degreesToRadians;
        float cos = static_cast<float>(std::cos(static_cast<double>(radians)));
        float sin = static_cast<float>(std::sin(static_cast<double>(radians)));
        float originX = originX_, originY = originY_;
        float tox = (localCoords.x - originX) * scaleX;
        float toy = (localCoords.y - originY) * scaleY;
        localCoords.x = (tox * cos + toy * sin) + originX + x;
        localCoords.y = (tox * -sin + toy * cos) + originY + y;
    }
    return localCoords;
}

// The result is in the ascendant's own coordinates. With null, or an actor that is not above this
// one, the walk goes on through the root and gives stage coordinates.
Vector2 &Actor::localToAscendantCoordinates(const Actor *ascendant, Vector2 &localCoords) const {
    const Actor *actor = this;
    do {
        actor->localToParentCoordinates(localCoords);
        actor = actor->parentActor();
        if (actor == ascendant) break;
    } while (actor);
    return localCoords;
}

// Goes up to the root and down the other branch, so the result has meaning only if both actors
// share a root.
Vector2 &Actor::localToActorCoordinates(const Actor &actor, Vector2 &localCoords) const {
    localToStageCoordinates(localCoords);
    return actor.stageToLocalCoordinates(localCoords);
}

void Actor::drawDebug(ShapeRenderer &shapes) {
    drawDebugBounds(shapes);
}

void Actor::drawDebugBounds(ShapeRenderer &shapes) {
    if (!debug_) return;
    shapes.set(ShapeRenderer::ShapeType::Line);
    if (stage_) shapes.setColor(stage_->getDebugColor());
    // Position, origin, scale and rotation are passed as stored, so the outline is drawn in the
    // parent's coordinates.
    shapes.rect(x_, y_, originX_, originY_, width_, height_, scaleX_, scaleY_, rotation_);
}

void Actor::setDebug(bool enabled) {
    debug_ = enabled;
    // Turning debugging off for one actor leaves the shared flag set, since other actors may still
    // rely on it.
    if (enabled) Stage::debug = true;
}

Actor &Actor::debug() {
    setDebug(true);
    return *this;
}

// An unnamed actor is shown by its simple type name.
std::string Actor::toString() const {
    if (!name_.empty()) return name_;
    return Class::of(*this)->getSimpleName();
}

std::string Actor::errorPrefix() const {
    std::u16string text = toUtf16(toString());
    // The limit counts UTF-16 units, not bytes, and keeps a very long name from swamping the error
    // message.
    if (text.size() > 128) text.resize(128);
    return "Actor: " + toUtf8(text);
}

} // namespace vuz
