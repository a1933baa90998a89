#pragma once
// A node of the 2D scene graph: a rectangle with position, size, origin, scale, rotation and tint in its
// parent's coordinates (y up), with capture and normal listeners, running actions, a name and hit testing.
// Actors are made with make<T>(); a group owns its children, an actor owns its actions and listener lists;
// the parent and the stage are back links, cleared when the actor leaves.

#include <memory>
#include <string>

#include "vuz/graphics/Color.h"
#include "vuz/scenes/scene2d/Action.h"
#include "vuz/scenes/scene2d/EventListener.h"
#include "vuz/scenes/scene2d/Touchable.h"
#include "vuz/utils/Array.h"
#include "vuz/utils/DelayedRemovalArray.h"
#include "vuz/utils/Object.h"

namespace vuz {

class Batch;
class Event;
class Group;
class ShapeRenderer;
class Stage;
class Vector2;

// Compiled once, in Actor.cpp, rather than in every file that includes this header.
extern template class Array<Ref<Action>>;
extern template class Array<Ref<EventListener>>;
extern template class DelayedRemovalArray<Ref<EventListener>>;

class Actor : public Object {
public:
    Actor() = default;
    ~Actor() override;

    // Per frame
    // Draws the actor; empty here. parentAlpha is the accumulated alpha of the ascendants.
    virtual void draw(Batch &batch, float parentAlpha);
    // Runs the actions with the frame's delta in seconds; finished actions leave the list.
    virtual void act(float delta);

    // Events
    // Delivers the event with this actor as target: capture from the root down, then the target, then the
    // bubble up to the root. Returns whether the event was cancelled.
    bool fire(Event &event);
    // Runs the capture or the normal listener list on the event; returns whether it was cancelled.
    bool notify(Event &event, bool capture);
    // The deepest actor at the point (local coordinates) that can be hit, or null.
    virtual Actor *hit(float x, float y, bool touchable);

    // Tree
    // Removes the actor from its parent, releasing its focus; false without a parent.
    bool remove();
    Stage *getStage() const { return stage_; }
    // Only groups and the stage call these two.
    virtual void setStage(Stage *stage);
    void setParent(Group *parent) { parent_ = parent; }
    Group *getParent() const { return parent_; }
    bool hasParent() const { return parent_ != nullptr; }
    // True when the walk up from this actor meets actor (an actor is its own descendant).
    bool isDescendantOf(const Actor *actor) const;
    bool isAscendantOf(const Actor *actor) const;
    // This actor or its nearest ascendant of type T, or null.
    template <class T> T *firstAscendant() {
        for (Actor *actor = this; actor; actor = actor->parentActor())
            if (auto *found = dynamic_cast<T *>(actor)) return found;
        return nullptr;
    }
    bool ascendantsVisible() const;
    bool ancestorsVisible() const { return ascendantsVisible(); }

    // Listeners: the same listener is added once per list; a null one is an argument error.
    bool addListener(const Ref<EventListener> &listener);
    bool removeListener(const Ref<EventListener> &listener);
    DelayedRemovalArray<Ref<EventListener>> &getListeners() { return made(listeners_); }
    bool addCaptureListener(const Ref<EventListener> &listener);
    bool removeCaptureListener(const Ref<EventListener> &listener);
    DelayedRemovalArray<Ref<EventListener>> &getCaptureListeners() { return made(captureListeners_); }
    void clearListeners();

    // Actions: attaching sets the action's actor; every way out detaches it, which returns a pooled action to
    // its pool.
    void addAction(const Ref<Action> &action);
    void removeAction(const Ref<Action> &action);
    Array<Ref<Action>> &getActions() { return made(actions_); }
    bool hasActions() const { return actions_ && actions_->size > 0; }
    void clearActions();
    // Actions, then listeners.
    virtual void clear();

    // Focus held on the stage
    bool hasKeyboardFocus() const;
    bool hasScrollFocus() const;
    bool isTouchFocusTarget() const;
    bool isTouchFocusListener() const;

    // Plain properties
    const std::string &getName() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    Touchable getTouchable() const { return touchable_; }
    void setTouchable(Touchable touchable) { touchable_ = touchable; }
    bool isTouchable() const { return touchable_ == Touchable::enabled; }
    bool isVisible() const { return visible_; }
    void setVisible(bool visible) { visible_ = visible; }
    const Ref<Object> &getUserObject() const { return userObject_; }
    void setUserObject(Ref<Object> userObject) { userObject_ = std::move(userObject); }

    // Geometry; setters call the change hooks only when a value really changes. Alignment bits: center 1,
    // top 2, bottom 4, left 8, right 16.
    float getX() const { return x_; }
    float getX(int alignment) const;
    void setX(float x);
    void setX(float x, int alignment);
    float getY() const { return y_; }
    float getY(int alignment) const;
    void setY(float y);
    void setY(float y, int alignment);
    void setPosition(float x, float y);
    void setPosition(float x, float y, int alignment);
    void moveBy(float x, float y);
    float getWidth() const { return width_; }
    void setWidth(float width);
    float getHeight() const { return height_; }
    void setHeight(float height);
    float getTop() const { return y_ + height_; }
    float getRight() const { return x_ + width_; }
    void setSize(float width, float height);
    void sizeBy(float size);
    void sizeBy(float width, float height);
    void setBounds(float x, float y, float width, float height);
    float getOriginX() const { return originX_; }
    void setOriginX(float originX) { originX_ = originX; }
    float getOriginY() const { return originY_; }
    void setOriginY(float originY) { originY_ = originY; }
    void setOrigin(float originX, float originY) {
        originX_ = originX;
        originY_ = originY;
    }
    void setOrigin(int alignment);
    float getScaleX() const { return scaleX_; }
    void setScaleX(float scaleX);
    float getScaleY() const { return scaleY_; }
    void setScaleY(float scaleY);
    void setScale(float scaleXY);
    void setScale(float scaleX, float scaleY);
    void scaleBy(float scale);
    void scaleBy(float scaleX, float scaleY);
    float getRotation() const { return rotation_; }
    void setRotation(float degrees);
    void rotateBy(float amountInDegrees);
    void setColor(const Color &color) { color_.set(color); }
    void setColor(float r, float g, float b, float a) { color_.set(r, g, b, a); }
    // The actor's own colour; callers may change it in place.
    Color &getColor() { return color_; }

    // Z-order: the index in the parent's children, last drawn on top.
    bool toFront();
    bool toBack();
    // Moves the actor to the index (clamped to the last); false without a parent, with fewer than two
    // siblings or when already there. A negative index is an argument error.
    bool setZIndex(int index);
    int getZIndex() const;

    // Clipping through the scissor stack; clipEnd follows only a clipBegin that returned true.
    bool clipBegin();
    bool clipBegin(float x, float y, float width, float height);
    void clipEnd();

    // Coordinate conversions, in place; each returns the vector.
    Vector2 &screenToLocalCoordinates(Vector2 &screenCoords) const;
    Vector2 &stageToLocalCoordinates(Vector2 &stageCoords) const;
    Vector2 &parentToLocalCoordinates(Vector2 &parentCoords) const;
    Vector2 &localToScreenCoordinates(Vector2 &localCoords) const;
    Vector2 &localToStageCoordinates(Vector2 &localCoords) const;
    Vector2 &localToParentCoordinates(Vector2 &localCoords) const;
    // Up through the parents until (and including) the step that reaches ascendant; null goes to the stage.
    Vector2 &localToAscendantCoordinates(const Actor *ascendant, Vector2 &localCoords) const;
    Vector2 &localToActorCoordinates(const Actor &actor, Vector2 &localCoords) const;

    // Debug outlines; enabling one also turns on the stages' debug pass.
    virtual void drawDebug(ShapeRenderer &shapes);
    virtual void setDebug(bool enabled);
    bool getDebug() const { return debug_; }
    Actor &debug();

    // The name, or else the simple name of the type.
    std::string toString() const override;

protected:
    // The outline of the actor's bounds in the stage's debug colour, when its debug flag is set.
    virtual void drawDebugBounds(ShapeRenderer &shapes);
    virtual void positionChanged() {}
    virtual void sizeChanged() {}
    virtual void scaleChanged() {}
    virtual void rotationChanged() {}
    // "Actor: " and up to 128 characters of the text form, for errors raised inside listeners and actions.
    std::string errorPrefix() const;

private:
    friend class Group;

    Actor *parentActor() const;
    template <class A> static A &made(std::unique_ptr<A> &slot) {
        if (!slot) slot = std::make_unique<A>(0);
        return *slot;
    }

    // Keeps plain_ true exactly while the actor is neither turned nor scaled.
    void transformChanged() { plain_ = rotation_ == 0 && scaleX_ == 1 && scaleY_ == 1; }

    // What a group's hit test reads of a plain child comes first and fits in 24 bytes, so that most children
    // cost it one cache line: the bounds, the touch and visibility flags, whether the actor is only offset from
    // its parent (plain_), and whether its hit test is Actor's own (set by the group that adopts it; false
    // means asking the actor).
    float x_ = 0, y_ = 0;
    float width_ = 0, height_ = 0;
    Touchable touchable_ = Touchable::enabled;
    bool visible_ = true;
    bool plain_ = true;
    bool hitsByBounds_ = false;
    bool debug_ = false;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    float originX_ = 0, originY_ = 0;
    Stage *stage_ = nullptr;
    Group *parent_ = nullptr;
    // Made on first use: most actors never get a listener or an action, and three empty arrays would take
    // three quarters of an actor's memory.
    std::unique_ptr<DelayedRemovalArray<Ref<EventListener>>> listeners_;
    std::unique_ptr<DelayedRemovalArray<Ref<EventListener>>> captureListeners_;
    std::unique_ptr<Array<Ref<Action>>> actions_;
    std::string name_;
    Color color_{1, 1, 1, 1};
    Ref<Object> userObject_;
};

} // namespace vuz
