/*
 * Keeps an ordered list of child actors and passes updates, drawing, debug outlines, hit tests and
 * stage changes down to them. List order is drawing order, so hit tests walk it backwards to meet
 * the topmost child first. When transform_ is set, children are drawn under the matrix from
 * computeTransform; otherwise drawMoved shifts their positions while they draw. The adding methods
 * take an actor from its old parent, list it and finish in adopt.
 */
#include "vuz/scenes/scene2d/Group.h"

#include "vuz/graphics/g2d/Batch.h"
#include "vuz/graphics/glutils/ShapeRenderer.h"
#include "vuz/math/Rectangle.h"
#include "vuz/math/Vector2.h"
#include "vuz/scenes/scene2d/SceneInternals.h"
#include "vuz/scenes/scene2d/Stage.h"

namespace vuz {

using scene_detail::SnapshotWalk;

namespace {

#if defined(__GNUC__) && !defined(__clang__)
// GCC names the function a virtual call would reach (the address of a bound member function), so a child that
// keeps Actor's own hit test can be tested inline rather than through a call; elsewhere every child is called.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpmf-conversions"
using HitFunction = Actor *(*)(Actor *, float, float, bool);
HitFunction hitFunctionOf(Actor &actor) {
    return (HitFunction)(actor.*(&Actor::hit));
}
#pragma GCC diagnostic pop
bool keepsActorHit(Actor &actor) {
    // Taken once from a plain Actor; a subclass that inherits hit without overriding it yields the
    // same address, an override another.
    static const HitFunction own = hitFunctionOf(*make<Actor>());
    return hitFunctionOf(actor) == own;
}
#else
bool keepsActorHit(Actor &) {
    return false;
}
#endif

} // namespace

template class Array<Ref<Actor>>;
template class SnapshotArray<Ref<Actor>>;

Group::~Group() {
    // Children that outlive the group forget it.
    for (int32_t i = 0; i < children_.size; i++) {
        children_.items[i]->parent_ = nullptr;
        children_.items[i]->setStage(nullptr);
    }
}

void Group::act(float delta) {
    Actor::act(delta);
    SnapshotWalk<Ref<Actor>> children(children_);
    for (int32_t i = 0; i < children.size(); i++)
        children[i]->act(delta);
}

void Group::draw(Batch &batch, float parentAlpha) {
    if (transform_) applyTransform(batch, computeTransform());
    drawChildren(batch, parentAlpha);
    if (transform_) resetTransform(batch);
}

void Group::drawChildren(Batch &batch, float parentAlpha) {
    parentAlpha *= getColor().a;
    SnapshotWalk<Ref<Actor>> children(children_);
    const Rectangle *cullingArea = cullingArea_;
    float cullLeft = 0, cullRight = 0, cullBottom = 0, cullTop = 0;
    if (cullingArea) {
        cullLeft = cullingArea->x;
        cullRight = cullLeft + cullingArea->width;
        cullBottom = cullingArea->y;
        cullTop = cullBottom + cullingArea->height;
    }
    // Compares the child's unturned, unscaled bounds in the group's coordinates. Touching edges
    // count as inside: if the area spans x 0 to 100, a child at x 100 still passes and one at 101
    // is culled.
    auto culled = [&](const Actor &child) {
        return cullingArea && !(child.x_ <= cullRight && child.y_ <= cullTop && child.x_ + child.width_ >= cullLeft &&
                                child.y_ + child.height_ >= cullBottom);
    };
    if (transform_) {
        for (int32_t i = 0; i < children.size(); i++) {
            Actor &child = *children[i];
            if (!child.isVisible() || culled(child)) continue;
            child.draw(batch, parentAlpha);
        }
        return;
    }
    // The culling test sees the child's real position, since drawMoved asks it before adding the
    // offset.
    drawMoved(
        children, [&](Actor &child) { return child.isVisible() && !culled(child); },
        [&](Actor &child) { child.draw(batch, parentAlpha); });
}

template <class Drawn, class Draw>
void Group::drawMoved(const scene_detail::SnapshotWalk<Ref<Actor>> &children, Drawn drawn, Draw draw) {
    // No transform of its own: the children are drawn moved by the group's position, and the group itself
    // stands at the origin meanwhile, so nested groups without transform add up their offsets. Positions are
    // written directly: nobody hears of these moves.
    float offsetX = getX(), offsetY = getY();
    x_ = 0;
    y_ = 0;
    // Puts the group's position back on every way out, an exception from a child's draw included.
    struct Restore {
        Group &group;
        float x, y;
        ~Restore() {
            group.x_ = x;
            group.y_ = y;
        }
    } restore{*this, offsetX, offsetY};
    for (int32_t i = 0; i < children.size(); i++) {
        Actor &child = *children[i];
        if (!drawn(child)) continue;
        // With the group at (10, 20), a child at (3, 4) is drawn at (13, 24). If that child is a
        // group without transform, it takes (13, 24) as its offset, and its own child at (1, 1)
        // lands at (14, 25).
        float cx = child.x_, cy = child.y_;
        child.x_ = cx + offsetX;
        child.y_ = cy + offsetY;
        draw(child);
        child.x_ = cx;
        child.y_ = cy;
    }
}

const Matrix4 &Group::computeTransform() {
    float originX = getOriginX(), originY = getOriginY();
    // Adding the origin here and taking it off below makes it the fixed point of turning and
    // scaling. At position (10, 20) with origin (5, 5) and scale 2, local (5, 5) maps to (15, 25)
    // and local (0, 0) to (5, 15).
    worldTransform_.setToTrnRotScl(getX() + originX, getY() + originY, getRotation(), getScaleX(), getScaleY());
    if (originX != 0 || originY != 0) worldTransform_.translate(-originX, -originY);

    // The nearest transforming ascendant has already computed its transform in this pass.
    Group *parentGroup = getParent();
    // Groups without transform can be skipped because drawMoved has already added their offsets to
    // this group's position.
    while (parentGroup && !parentGroup->transform_)
        parentGroup = parentGroup->getParent();
    if (parentGroup) worldTransform_.preMul(parentGroup->worldTransform_);

    computedTransform_.set(worldTransform_);
    return computedTransform_;
}

void Group::applyTransform(Batch &batch, const Matrix4 &transform) {
    // One slot per group, shared by the batch and shape versions: each apply needs its reset
    // before the next apply on the same group, or the outer matrix is lost.
    oldTransform_.set(batch.getTransformMatrix());
    batch.setTransformMatrix(transform);
}

void Group::resetTransform(Batch &batch) {
    batch.setTransformMatrix(oldTransform_);
}

void Group::drawDebug(ShapeRenderer &shapes) {
    // Drawn before the transform goes on, since the group's bounds are given in its parent's
    // coordinates.
    drawDebugBounds(shapes);
    if (transform_) applyTransform(shapes, computeTransform());
    drawDebugChildren(shapes);
    if (transform_) resetTransform(shapes);
}

void Group::drawDebugChildren(ShapeRenderer &shapes) {
    SnapshotWalk<Ref<Actor>> children(children_);
    // Groups are visited even with their own debug flag off, as a descendant may have its flag
    // set.
    auto visited = [](Actor &child) {
        return child.isVisible() && (child.getDebug() || dynamic_cast<Group *>(&child) != nullptr);
    };
    if (transform_) {
        for (int32_t i = 0; i < children.size(); i++)
            if (visited(*children[i])) children[i]->drawDebug(shapes);
        shapes.flush();
        return;
    }
    drawMoved(children, visited, [&](Actor &child) { child.drawDebug(shapes); });
}

void Group::applyTransform(ShapeRenderer &shapes, const Matrix4 &transform) {
    oldTransform_.set(shapes.getTransformMatrix());
    shapes.setTransformMatrix(transform);
    shapes.flush();
}

void Group::resetTransform(ShapeRenderer &shapes) {
    shapes.setTransformMatrix(oldTransform_);
}

// A disabled group hides its whole subtree when touchable is asked for, an invisible one in either
// case. The group's own test comes last, so a child lying outside the group's bounds can still be
// hit.
Actor *Group::hit(float x, float y, bool touchable) {
    if (touchable && getTouchable() == Touchable::disabled) return nullptr;
    if (!isVisible()) return nullptr;
    for (int32_t i = children_.size - 1; i >= 0; i--) {
        Actor &child = *children_.items[i].get();
        Actor *hit;
        if (child.plain_) {
            // Only offset: the same arithmetic as the full conversion, without its call. A child that keeps
            // Actor's own test is tested here as well.
            float childX = x - child.x_, childY = y - child.y_;
            if (child.hitsByBounds_) {
                // Left and bottom edges are inside, right and top are not: a child at x 10 with
                // width 20 can be hit at x 10 (childX 0) but not at 30 (childX 20). Keep this in
                // step with Actor::hit, which it stands in for.
                if (childX >= 0 && childX < child.width_ && childY >= 0 && childY < child.height_ &&
                    (!touchable || child.touchable_ == Touchable::enabled) && child.visible_)
                    return &child;
                continue;
            }
            hit = child.hit(childX, childY, touchable);
        } else {
            Vector2 point(x, y);
            child.parentToLocalCoordinates(point);
            hit = child.hit(point.x, point.y, touchable);
        }
        if (hit) return hit;
    }
    return Actor::hit(x, y, touchable);
}

void Group::adopt(const Ref<Actor> &actor) {
    // Its type is settled by now: a Ref is only ever made of a finished object.
    actor->hitsByBounds_ = keepsActorHit(*actor);
    // The actor is already in children_, and both links are set, by the time childrenChanged runs.
    // The stage is null while the group is on none.
    actor->setParent(this);
    actor->setStage(getStage());
    childrenChanged();
}

void Group::addActor(const Ref<Actor> &actor) {
    if (Group *parent = actor->getParent()) {
        // An actor already in this group keeps its place; adding it again does not bring it to the
        // front.
        if (parent == this) return;
        parent->removeActor(actor.get(), false);
    }
    children_.add(actor);
    adopt(actor);
}

void Group::addActorAt(int index, const Ref<Actor> &actor) {
    if (Group *parent = actor->getParent()) {
        if (parent == this) return;
        parent->removeActor(actor.get(), false);
    }
    // An index at or past the end appends: with three children, 3 and 10 both give the last place.
    if (index >= children_.size)
        children_.add(actor);
    else
        children_.insert(index, actor);
    adopt(actor);
}

namespace {
int32_t indexOfChild(const SnapshotArray<Ref<Actor>> &children, const Actor *actor) {
    for (int32_t i = 0; i < children.size; i++)
        if (children.items[i].get() == actor) return i;
    return -1;
}
} // namespace

void Group::addActorBefore(const Actor *actorBefore, const Ref<Actor> &actor) {
    if (Group *parent = actor->getParent()) {
        if (parent == this) return;
        parent->removeActor(actor.get(), false);
    }
    children_.insert(indexOfChild(children_, actorBefore), actor);
    adopt(actor);
}

void Group::addActorAfter(const Actor *actorAfter, const Ref<Actor> &actor) {
    if (Group *parent = actor->getParent()) {
        if (parent == this) return;
        parent->removeActor(actor.get(), false);
    }
    int32_t index = indexOfChild(children_, actorAfter);
    // When actorAfter is not a child its index is -1, and the new actor goes to the end.
    if (index == children_.size || index == -1)
        children_.add(actor);
    else
        children_.insert(index + 1, actor);
    adopt(actor);
}

bool Group::removeActor(const Actor *actor, bool unfocus) {
    int32_t index = indexOfChild(children_, actor);
    if (index == -1) return false;
    removeActorAt(index, unfocus);
    return true;
}

void Group::unfocusOnStage(Actor &actor) {
    if (Stage *stage = getStage()) stage->unfocus(&actor);
}

Ref<Actor> Group::removeActorAt(int index, bool unfocus) {
    // This reference keeps the actor alive once the list has let go of it, through the steps below
    // and out to the caller.
    Ref<Actor> actor = children_.removeIndex(index);
    // Unfocusing comes first, while the actor still has its parent and stage links.
    if (unfocus) unfocusOnStage(*actor);
    actor->setParent(nullptr);
    actor->setStage(nullptr);
    childrenChanged();
    return actor;
}

void Group::clearChildren(bool unfocus) {
    {
        SnapshotWalk<Ref<Actor>> children(children_);
        for (int32_t i = 0; i < children.size(); i++) {
            Actor &child = *children[i];
            if (unfocus) unfocusOnStage(child);
            child.setStage(nullptr);
            child.setParent(nullptr);
        }
        children_.clear();
    }
    childrenChanged();
}

void Group::clear(bool unfocus) {
    Actor::clear();
    clearChildren(unfocus);
}

// Direct children are compared before any subgroup is searched, so a direct child wins over a
// deeper actor of the same name. The group's own name is not tested.
Actor *Group::findActor(const std::string &name) const {
    for (int32_t i = 0; i < children_.size; i++)
        if (children_.items[i]->getName() == name) return children_.items[i].get();
    for (int32_t i = 0; i < children_.size; i++) {
        if (auto *group = dynamic_cast<const Group *>(children_.items[i].get()))
            if (Actor *actor = group->findActor(name)) return actor;
    }
    return nullptr;
}

void Group::setStage(Stage *stage) {
    Actor::setStage(stage);
    for (int32_t i = 0; i < children_.size; i++)
        children_.items[i]->setStage(stage);
}

// Swapping changes the drawing and hit order; the links stay as they are and childrenChanged is
// not called.
bool Group::swapActor(int first, int second) {
    int32_t maxIndex = children_.size;
    if (first < 0 || first >= maxIndex) return false;
    if (second < 0 || second >= maxIndex) return false;
    children_.swap(first, second);
    return true;
}

bool Group::swapActor(const Actor *first, const Actor *second) {
    int32_t firstIndex = indexOfChild(children_, first);
    int32_t secondIndex = indexOfChild(children_, second);
    if (firstIndex == -1 || secondIndex == -1) return false;
    children_.swap(firstIndex, secondIndex);
    return true;
}

Vector2 &Group::localToDescendantCoordinates(const Actor &descendant, Vector2 &localCoords) const {
    // Recurses up from the descendant until this group is the parent, then converts on the way
    // back, outermost first. With plain nested offsets of 10 and 5, x 20 becomes 10 and then 5. An
    // actor outside this group runs out of parents and throws before localCoords is touched.
    const Group *parent = descendant.getParent();
    if (!parent) throw ArgumentException("Child is not a descendant: " + descendant.toString());
    if (parent != this) localToDescendantCoordinates(*parent, localCoords);
    descendant.parentToLocalCoordinates(localCoords);
    return localCoords;
}

void Group::setDebug(bool enabled, bool recursively) {
    setDebug(enabled);
    if (!recursively) return;
    for (int32_t i = 0; i < children_.size; i++) {
        Actor &child = *children_.items[i];
        if (auto *group = dynamic_cast<Group *>(&child))
            group->setDebug(enabled, recursively);
        else
            child.setDebug(enabled);
    }
}

Group &Group::debugAll() {
    setDebug(true, true);
    return *this;
}

std::string Group::toString() const {
    std::string buffer;
    buffer.reserve(128);
    toString(buffer, 1);
    // Each entry ends in a newline, so the buffer is not empty here and just the last newline
    // goes.
    buffer.pop_back();
    return buffer;
}

void Group::toString(std::string &buffer, int indent) const {
    buffer += Actor::toString();
    buffer += '\n';
    for (int32_t i = 0; i < children_.size; i++) {
        for (int ii = 0; ii < indent; ii++)
            buffer += "|  ";
        const Actor &child = *children_.items[i];
        if (auto *group = dynamic_cast<const Group *>(&child))
            group->toString(buffer, indent + 1);
        else {
            buffer += child.toString();
            buffer += '\n';
        }
    }
}

} // namespace vuz
