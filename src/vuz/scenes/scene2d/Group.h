#pragma once
// The actor that holds other actors in drawing order (first drawn first, last on top): acts them, draws them
// through its own transform or offset by its position, culls them to a visible area, hit-tests the topmost
// child first and keeps the stage link of its subtree. The group owns its children.

#include <string>

#include "vuz/math/Affine2.h"
#include "vuz/math/Matrix4.h"
#include "vuz/scenes/scene2d/Actor.h"
#include "vuz/scenes/scene2d/utils/Cullable.h"
#include "vuz/utils/SnapshotArray.h"

namespace vuz {

namespace scene_detail {
template <class T> class SnapshotWalk;
}
class Rectangle;

// Compiled once, in Group.cpp, rather than in every file that includes this header.
extern template class Array<Ref<Actor>>;
extern template class SnapshotArray<Ref<Actor>>;

class Group : public Actor, public Cullable {
public:
    Group() = default;
    ~Group() override;

    // Per frame
    void act(float delta) override;
    void draw(Batch &batch, float parentAlpha) override;
    Actor *hit(float x, float y, bool touchable) override;

    // Children
    // Appends the actor, taking it from its former parent (which keeps none of its focus); nothing happens
    // when it is already a child of this group.
    virtual void addActor(const Ref<Actor> &actor);
    // Inserts at index, or appends when the index is past the end.
    virtual void addActorAt(int index, const Ref<Actor> &actor);
    // Inserts before the reference child; the reference must be a child.
    virtual void addActorBefore(const Actor *actorBefore, const Ref<Actor> &actor);
    // Inserts after the reference child, or appends when it is not a child.
    virtual void addActorAfter(const Actor *actorAfter, const Ref<Actor> &actor);
    bool removeActor(const Actor *actor) { return removeActor(actor, true); }
    // Removes a child, first releasing the stage focus it holds when unfocus is set; false when not a child.
    virtual bool removeActor(const Actor *actor, bool unfocus);
    // Removes and returns the child at index.
    virtual Ref<Actor> removeActorAt(int index, bool unfocus);
    void clearChildren() { clearChildren(true); }
    virtual void clearChildren(bool unfocus);
    // Actions, listeners and children.
    void clear() override { clear(true); }
    virtual void clear(bool unfocus);
    // The first child of that name, else the first match in the child groups in order, else null.
    Actor *findActor(const std::string &name) const;
    bool swapActor(int first, int second);
    bool swapActor(const Actor *first, const Actor *second);
    Actor *getChild(int index) const { return children_.get(index).get(); }
    SnapshotArray<Ref<Actor>> &getChildren() { return children_; }
    const SnapshotArray<Ref<Actor>> &getChildren() const { return children_; }
    bool hasChildren() const { return children_.size > 0; }
    void setStage(Stage *stage) override;

    // Transform and culling
    void setTransform(bool transform) { transform_ = transform; }
    bool isTransform() const { return transform_; }
    void setCullingArea(const Rectangle *cullingArea) override { cullingArea_ = cullingArea; }
    const Rectangle *getCullingArea() const { return cullingArea_; }
    // Converts a point from this group's coordinates into a descendant's; an argument error for an actor
    // outside the subtree.
    Vector2 &localToDescendantCoordinates(const Actor &descendant, Vector2 &localCoords) const;

    // Debug
    // The group's outline, then its children's through its transform.
    void drawDebug(ShapeRenderer &shapes) override;
    void setDebug(bool enabled) override { Actor::setDebug(enabled); }
    virtual void setDebug(bool enabled, bool recursively);
    Group &debugAll();

    // The names of the subtree, one per line, indented by depth.
    std::string toString() const override;
    void toString(std::string &buffer, int indent) const;

protected:
    virtual void drawChildren(Batch &batch, float parentAlpha);
    // The transform from local to stage coordinates, as the batch's transform matrix.
    virtual const Matrix4 &computeTransform();
    void applyTransform(Batch &batch, const Matrix4 &transform);
    void resetTransform(Batch &batch);
    // As for the batch; what the renderer drew so far keeps the old transform.
    void applyTransform(ShapeRenderer &shapes, const Matrix4 &transform);
    void resetTransform(ShapeRenderer &shapes);
    // Visible children with their debug flag set, and every visible child group; no culling.
    virtual void drawDebugChildren(ShapeRenderer &shapes);
    // Called after every change of the child list made through the add and remove operations.
    virtual void childrenChanged() {}

private:
    template <class Drawn, class Draw>
    void drawMoved(const scene_detail::SnapshotWalk<Ref<Actor>> &children, Drawn drawn, Draw draw);
    void adopt(const Ref<Actor> &actor);
    void unfocusOnStage(Actor &actor);

    SnapshotArray<Ref<Actor>> children_{true, 4};
    Affine2 worldTransform_;
    Matrix4 computedTransform_;
    Matrix4 oldTransform_;
    bool transform_ = true;
    const Rectangle *cullingArea_ = nullptr;
};

} // namespace vuz
