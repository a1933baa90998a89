/*
 * Turns recognised gestures into a tile selection on the player and a later action on it. With
 * swiping allowed, a press only stores the drag's origin and pan picks a neighbour by direction;
 * otherwise press and pan select the tile under the finger. The gesture that ends the touch then
 * activates the selection or, for a fling without swiping, drops it.
 */
#include "engine/world/BoardGestureHandler.h"

#include "engine/HUD/HUD.h"
#include "engine/WorldCamera.h"
#include "engine/entity/Player.h"
#include "engine/tile/Tile.h"

namespace zerel {

namespace {
Tile *tileAt(World &world, float x, float y) {
    return world.camera->getTileAtScreen(x, y).get();
}
} // namespace

// Touches before the warrior exists select nothing.
bool World::BoardGestureHandler::touchDown(float x, float y, int, int) {
    if (!world->player) return false;
    if (world->allowSwipe()) {
        world->startX = x;
        world->startY = y;
    } else {
        world->player->setSelected(tileAt(*world, x, y));
    }
    HUD::getInstance().updateStatus();
    return false;
}

bool World::BoardGestureHandler::pan(float x, float y, float, float) {
    if (!world->player) return true;
    if (!world->allowSwipe()) {
        world->player->setSelected(tileAt(*world, x, y));
        return true;
    }
    // A result outside 0 to 5 leaves target null, so a drag that loses its direction also clears
    // the earlier choice.
    int32_t dir = HUD::getInstance().setSwipeLine(world->startX, world->startY, x, y);
    Tile *target = nullptr;
    // The warrior's neighbour in the drag's direction; none off the board or without a direction.
    if (dir >= 0 && dir < 6 && world->player->hasTile()) target = world->player->getTile()->getTileInDir(dir).get();
    world->player->setSelected(target);
    return true;
}

bool World::BoardGestureHandler::tap(float x, float y, int, int) {
    if (!world->player) return true;
    // When swiping, the press stored only an origin, so the tile must be selected here before it
    // can be activated.
    if (world->allowSwipe()) world->player->setSelected(tileAt(*world, x, y));
    world->player->activateSelected(false);
    return true;
}

bool World::BoardGestureHandler::fling(float, float, int) {
    if (!world->player) return true;
    if (world->allowSwipe())
        world->player->activateSelected(true);
    else
        world->player->setSelected(nullptr);
    return true;
}

bool World::BoardGestureHandler::touchUp(float, float, int, int) {
    if (!world->player) return true;
    world->player->activateSelected(world->allowSwipe());
    HUD::getInstance().updateStatus();
    return true;
}

} // namespace zerel
