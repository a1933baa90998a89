#pragma once
// Feeds an actor's touch events into a gesture detector and reports taps, long presses, flings, pans, zooms
// and pinches in the actor's own coordinates. Subclasses override the hooks they need.

#include <memory>

#include "vuz/input/GestureDetector.h"
#include "vuz/math/Vector2.h"
#include "vuz/scenes/scene2d/EventListener.h"

namespace vuz {

class Actor;
class InputEvent;

class ActorGestureListener : public Object, public EventListener {
public:
    // Hands the detector's gestures to its listener, converted into the listener actor's coordinates.
    class GestureForwarder : public GestureDetector::GestureAdapter {
    public:
        explicit GestureForwarder(ActorGestureListener &owner) : owner_(owner) {}

        bool tap(float x, float y, int count, int button) override;
        bool longPress(float x, float y) override;
        bool fling(float velocityX, float velocityY, int button) override;
        bool pan(float x, float y, float deltaX, float deltaY) override;
        bool panStop(float x, float y, int pointer, int button) override;
        bool zoom(float initialDistance, float distance) override;
        bool pinch(const Vector2 &stageInitialPointer1, const Vector2 &stageInitialPointer2,
                   const Vector2 &stagePointer1, const Vector2 &stagePointer2) override;

    private:
        // Converts an amount (a velocity or a delta): rotation and scale of the actor apply, its position not.
        void stageToLocalAmount(Actor &actor, Vector2 &amount);

        ActorGestureListener &owner_;
        Vector2 initialPointer1_, initialPointer2_, pointer1_, pointer2_;
    };

    // Half tap square 20, tap count interval 0.4 s, long press after 1.1 s, flings after any touch duration.
    ActorGestureListener();
    ActorGestureListener(float halfTapSquareSize, float tapCountInterval, float longPressDuration, float maxFlingDelay);

    bool handle(Event &event) override;

    // Hooks, all doing nothing; coordinates are in the listener actor's space.
    virtual void touchDown(InputEvent &event, float x, float y, int pointer, int button);
    virtual void touchUp(InputEvent &event, float x, float y, int pointer, int button);
    virtual void tap(InputEvent &event, float x, float y, int count, int button);
    // Returns whether the long press was taken; false here.
    virtual bool longPress(Actor *actor, float x, float y);
    virtual void fling(InputEvent &event, float velocityX, float velocityY, int button);
    virtual void pan(InputEvent &event, float x, float y, float deltaX, float deltaY);
    virtual void panStop(InputEvent &event, float x, float y, int pointer, int button);
    virtual void zoom(InputEvent &event, float initialDistance, float distance);
    virtual void pinch(InputEvent &event, const Vector2 &initialPointer1, const Vector2 &initialPointer2,
                       const Vector2 &pointer1, const Vector2 &pointer2);

    GestureDetector &getGestureDetector() { return *detector_; }
    // The actor the last touch down hit, telling which child was touched.
    Actor *getTouchDownTarget() const { return touchDownTarget_.lock().get(); }

private:
    Ref<GestureDetector> detector_;
    // The event of the last touch up or drag, valid while the detector reports from inside it.
    InputEvent *event_ = nullptr;
    // Weak: a long press arrives from a timer task, after the actor may have gone.
    std::weak_ptr<Actor> actor_;
    std::weak_ptr<Actor> touchDownTarget_;
};

} // namespace vuz
