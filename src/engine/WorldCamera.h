#pragma once
// The board's view: an orthographic camera at the HUD's whole-number pixel scale, the range its centre may
// move in (pinned to the board's middle), a smoothed movement towards a target, the choice between normal
// and large tiles for the screen, and the tile under a screen point.

#include <cstdint>

#include "vuz/math/Vector3.h"
#include "vuz/utils/Object.h"

namespace vuz {
class Matrix4;
class OrthographicCamera;
class Rectangle;
} // namespace vuz

namespace zerel {

class Entity;
class Tile;
class World;

class WorldCamera : public vuz::Object {
public:
    explicit WorldCamera(World *world);

    // Chooses the tile size for the safe area, makes the camera and centres it; returns the zoom.
    virtual int32_t resize(int32_t width, int32_t height, const vuz::Rectangle &safeArea);
    // Recomputes the board's extent and the limits, then jumps to the target; nothing without a camera.
    virtual void setLimitsAndIterator(bool lock);
    virtual void unprojectPoint(vuz::Vector3 &point);
    virtual const vuz::Matrix4 &getCombinedMatrix() const;
    virtual void setTarget(Tile *tile);
    virtual void setTarget(Entity *entity);
    virtual void setTarget(float x, float y);
    virtual void update(float delta);
    virtual void jumpToTarget();
    vuz::Ref<Tile> getTileAtScreen(float x, float y) { return getTileAtScreen(x, y, false); }
    virtual vuz::Ref<Tile> getTileAtScreen(float x, float y, bool strict);
    virtual void unProjectVector(vuz::Vector3 &point) { unprojectPoint(point); }
    // From a point relative to the camera centre.
    vuz::Ref<Tile> getTileAtCam(float x, float y) { return getTileAtCam(x, y, false); }
    virtual vuz::Ref<Tile> getTileAtCam(float x, float y, bool strict);
    virtual void setMapView(bool) {}

    vuz::Ref<vuz::OrthographicCamera> camera;
    vuz::Vector3 point;
    World *world;
    float bottomEdge = 0, leftEdge = 0, rightEdge = 0, topEdge = 0;
    float cameraXOffset = 0, cameraYOffset = 0;
    float minX = 0, maxX = 0, minY = 0, maxY = 0;
    float targetX = 0, targetY = 0;
    float viewportLeft = 0, viewportBot = 0, viewportWidth = 0, viewportHeight = 0;
    int32_t minTilesX = 9, minTilesY = 11;
    bool lockCamera = false;
    bool moving = false;

private:
    void place();
};

} // namespace zerel
