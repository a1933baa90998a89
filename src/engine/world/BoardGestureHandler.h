#pragma once
// Touches on the board as selections and actions of the warrior, in the tapping or the swiping style. It never
// acts itself: it tells the player which tile is selected and when to act on it. Long press, zoom and pinch
// keep the adapter's answer, so a long press never silences the rest of a touch.

#include "engine/utility/GestureDetector.h"
#include "engine/world/World.h"

namespace zerel {

class World::BoardGestureHandler : public utility::GestureDetector::GestureAdapter {
public:
    explicit BoardGestureHandler(World *world) : world(world) {}

    // Answers false, so the next input processor also receives the press.
    bool touchDown(float x, float y, int pointer, int button) override;
    bool touchUp(float x, float y, int pointer, int button) override;
    bool tap(float x, float y, int count, int button) override;
    bool fling(float velocityX, float velocityY, int button) override;
    bool pan(float x, float y, float deltaX, float deltaY) override;

    // The world that owns the handler (a back link).
    World *world;
};

} // namespace zerel
