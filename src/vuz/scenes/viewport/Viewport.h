#pragma once
// Decides which rectangle of the window a scene is drawn into and how many world units it shows, owning the
// mapping between window pixels and the world coordinates of its camera. Subclasses give the rule that
// update applies to a new window size.

#include "vuz/math/Vector3.h"
#include "vuz/utils/Object.h"

namespace vuz {

class Camera;
class Matrix4;
class Ray;
class Rectangle;
class Vector2;

class Viewport : public Object {
public:
    // Makes this viewport current: the GL viewport, the camera's viewport size, optionally the camera centred
    // on the world, then the camera's update.
    void apply() { apply(false); }
    virtual void apply(bool centerCamera);
    void update(int screenWidth, int screenHeight) { update(screenWidth, screenHeight, false); }
    // Recomputes the screen rectangle and world size for a window of that size, then applies.
    virtual void update(int screenWidth, int screenHeight, bool centerCamera);

    // Conversions, in place. Window points have their origin at the top left, y down; project's results at
    // the bottom left, y up.
    Vector2 &unproject(Vector2 &screenCoords);
    Vector2 &project(Vector2 &worldCoords);
    Vector3 &unproject(Vector3 &screenCoords);
    Vector3 &project(Vector3 &worldCoords);
    Ray &getPickRay(float screenX, float screenY);
    // The window-pixel box that area covers under the batch's transform.
    void calculateScissors(const Matrix4 &batchTransform, const Rectangle &area, Rectangle &scissor);
    // A point under the transform to window coordinates, y down.
    Vector2 &toScreenCoordinates(Vector2 &worldCoords, const Matrix4 &transformMatrix);

    // Queries and changes
    Camera &getCamera() const { return *camera_; }
    void setCamera(Ref<Camera> camera) { camera_ = std::move(camera); }
    float getWorldWidth() const { return worldWidth_; }
    void setWorldWidth(float worldWidth) { worldWidth_ = worldWidth; }
    float getWorldHeight() const { return worldHeight_; }
    void setWorldHeight(float worldHeight) { worldHeight_ = worldHeight; }
    void setWorldSize(float worldWidth, float worldHeight) {
        worldWidth_ = worldWidth;
        worldHeight_ = worldHeight;
    }
    int getScreenX() const { return screenX_; }
    void setScreenX(int screenX) { screenX_ = screenX; }
    int getScreenY() const { return screenY_; }
    void setScreenY(int screenY) { screenY_ = screenY; }
    int getScreenWidth() const { return screenWidth_; }
    void setScreenWidth(int screenWidth) { screenWidth_ = screenWidth; }
    int getScreenHeight() const { return screenHeight_; }
    void setScreenHeight(int screenHeight) { screenHeight_ = screenHeight; }
    void setScreenPosition(int screenX, int screenY) {
        screenX_ = screenX;
        screenY_ = screenY;
    }
    void setScreenSize(int screenWidth, int screenHeight) {
        screenWidth_ = screenWidth;
        screenHeight_ = screenHeight;
    }
    void setScreenBounds(int screenX, int screenY, int screenWidth, int screenHeight) {
        setScreenPosition(screenX, screenY);
        setScreenSize(screenWidth, screenHeight);
    }

    // Gutters: the window pixels outside the screen rectangle.
    int getLeftGutterWidth() const { return screenX_; }
    int getRightGutterX() const { return screenX_ + screenWidth_; }
    int getRightGutterWidth() const;
    int getBottomGutterHeight() const { return screenY_; }
    int getTopGutterY() const { return screenY_ + screenHeight_; }
    int getTopGutterHeight() const;

protected:
    Viewport() = default;

private:
    Ref<Camera> camera_;
    float worldWidth_ = 0, worldHeight_ = 0;
    int screenX_ = 0, screenY_ = 0;
    int screenWidth_ = 0, screenHeight_ = 0;
    Vector3 tmp_;
};

} // namespace vuz
