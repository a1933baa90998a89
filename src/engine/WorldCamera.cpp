#include "engine/WorldCamera.h"

#include <cmath>

#include "engine/HUD/HUD.h"
#include "engine/ZerelGame.h"
#include "engine/entity/Entity.h"
#include "engine/graphics/TileSprite.h"
#include "engine/tile/Tile.h"
#include "engine/world/Level.h"
#include "engine/world/World.h"
#include "vuz/graphics/OrthographicCamera.h"
#include "vuz/math/MathUtils.h"
#include "vuz/math/Rectangle.h"

namespace zerel {

WorldCamera::WorldCamera(World *world) : camera(vuz::make<vuz::OrthographicCamera>(1.0f, 1.0f)), world(world) {}

int32_t WorldCamera::resize(int32_t width, int32_t height, const vuz::Rectangle &safeArea) {
    Tile::resize(false);
    int32_t zoom = HUD::imageScale;
    if (ZerelGame::getInstance().isSaTilesEnabled()) {
        // Measured with the normal tile sizes.
        int32_t wide = zoom * ((minTilesX - 1) * (Tile::tileDX + 6) + Tile::tileWidth + 6);
        int32_t tall = zoom * minTilesY * (Tile::tileDY + 6);
        // The large tiles' pictures are two pixels wider than the tile counted here, and the board's edges put its
        // middle half a pixel beside theirs: the board must not cross the window's sides.
        if (wide + 3 * zoom <= vuz::toInt(safeArea.width) && tall <= vuz::toInt(safeArea.height)) Tile::resize(true);
    }
    float z = static_cast<float>(zoom);
    viewportLeft = safeArea.x / z;
    viewportBot = safeArea.y / z;
    viewportWidth = safeArea.width / z;
    viewportHeight = safeArea.height / z;
    camera = vuz::make<vuz::OrthographicCamera>(static_cast<float>(width / zoom), static_cast<float>(height / zoom));
    // The tiles take their places for the chosen size first: the limits are measured from those places.
    world->resize();
    setLimitsAndIterator(true);
    return zoom;
}

void WorldCamera::setLimitsAndIterator(bool lock) {
    if (!camera) return;
    float smallX = 99999, largeX = -99999, smallY = 99999, largeY = -99999;
    for (auto &tile : Level::sortedTileList()) {
        smallX = std::min(smallX, tile->getX());
        largeX = std::max(largeX, tile->getX());
        smallY = std::min(smallY, tile->getY());
        largeY = std::max(largeY, tile->getY());
    }
    float dx = static_cast<float>(Tile::tileDX);
    leftEdge = static_cast<float>(vuz::MathUtils::roundHalfUp(smallX - 0.62f * dx));
    rightEdge = static_cast<float>(vuz::MathUtils::roundHalfUp(largeX + 0.6f * dx));
    bottomEdge = smallY - static_cast<float>(Tile::tileDY);
    topEdge = largeY;
    lockCamera = lock;
    // Always locked: the centre is pinned to the middle of the board.
    minX = maxX = leftEdge + (rightEdge - leftEdge) / 2;
    minY = maxY = bottomEdge + (topEdge - bottomEdge) / 2;
    setTarget(0, 0);
    jumpToTarget();
}

void WorldCamera::unprojectPoint(vuz::Vector3 &at) {
    camera->unproject(at);
}

const vuz::Matrix4 &WorldCamera::getCombinedMatrix() const {
    return camera->combined;
}

void WorldCamera::setTarget(Tile *tile) {
    setTarget(tile->getX(), tile->getY());
}

void WorldCamera::setTarget(Entity *entity) {
    setTarget(entity->graphic->x, entity->graphic->y);
}

void WorldCamera::setTarget(float x, float y) {
    targetX = vuz::MathUtils::clamp(x, minX, maxX);
    targetY = vuz::MathUtils::clamp(y, minY, maxY);
    moving = true;
}

void WorldCamera::update(float delta) {
    if (!moving) return;
    cameraXOffset += 4 * delta * (targetX - cameraXOffset);
    cameraYOffset += 4 * delta * (targetY - cameraYOffset);
    if (std::fabs(targetX - cameraXOffset) < 2 && std::fabs(targetY - cameraYOffset) < 2) moving = false;
    place();
}

void WorldCamera::jumpToTarget() {
    cameraXOffset = targetX;
    cameraYOffset = targetY;
    moving = false;
    place();
}

void WorldCamera::place() {
    camera->position.set(cameraXOffset + 0.00001f, cameraYOffset + 0.00001f, 0);
    // The inverse projection stays the one made with the camera, centred on the origin.
    camera->update(false);
}

vuz::Ref<Tile> WorldCamera::getTileAtScreen(float x, float y, bool strict) {
    point.set(x, y, 0);
    unprojectPoint(point);
    return getTileAtCam(point.x, point.y, strict);
}

vuz::Ref<Tile> WorldCamera::getTileAtCam(float x, float y, bool strict) {
    return world->level->getTileAtXY(cameraXOffset + x, cameraYOffset + y, strict);
}

} // namespace zerel
