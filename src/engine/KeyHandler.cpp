/*
 * Turns key presses into debugging actions on the running world, mostly aimed at the tile under
 * the mouse. mouseMoved stores the last screen position, and cursorTile converts it through the
 * world's camera when a key goes down. keyDown then picks one of two key sets by shiftDown:
 * shifted keys are handled on the spot, while the others must pass isBound before plainKey runs
 * them. The returned bool says whether the key was consumed. Once debug mode is on, a key other
 * than shift expects a running world, because the tile lookup asks for one that must exist.
 */
#include "engine/KeyHandler.h"

#include <algorithm>

#include "engine/HUD/HUD.h"
#include "engine/HUD/Resource.h"
#include "engine/Mode.h"
#include "engine/PathFinder.h"
#include "engine/WorldCamera.h"
#include "engine/ZerelGame.h"
#include "engine/common/L.h"
#include "engine/component/Mortality.h"
#include "engine/component/Status.h"
#include "engine/entity/Entity.h"
#include "engine/entity/Monster.h"
#include "engine/entity/Player.h"
#include "engine/graphics/TileSprite.h"
#include "engine/menu/GameMenu.h"
#include "engine/menu/MenuEvent.h"
#include "engine/tile/Terrain.h"
#include "engine/tile/Tile.h"
#include "engine/world/Level.h"
#include "engine/world/World.h"
#include "engine/world/Zone.h"
#include "game/features/Bomb.h"
#include "game/monsters/TavrinoDemon.h"
#include "game/upgrades/Choice.h"
#include "vuz/Graphics.h"
#include "vuz/Vuz.h"
#include "vuz/graphics/g2d/Sprite.h"
#include "vuz/math/Vector3.h"
#include "vuz/utils/Text.h"

namespace zerel {

namespace {

// Key codes
constexpr int NUM_0 = 7, NUM_9 = 16, C_ = 31, D = 32, E = 33, F = 34, G = 35, H = 36, J = 38, K = 39, L_ = 40, M = 41,
              N = 42, P = 44, S = 47, T = 48, V = 50, W = 51, X = 52, Y = 53, SHIFT_LEFT = 59, SHIFT_RIGHT = 60,
              F2 = 132, F3 = 133, F4 = 134, F5 = 135, F6 = 136, F8 = 138, F9 = 139, F10 = 140, F11 = 141, F12 = 142;

// The raw enum value is the index, so the names must stay in the order of World::TurnState: value
// 0 gives RESET and value 8 gives ABANDONED. A state added or moved in the enum needs the same
// change here.
const char *stateName(World::TurnState state) {
    static constexpr const char *names[] = {"RESET",
                                            "WAITING_FOR_PLAYER",
                                            "DRAWING_PLAYERS_TURN",
                                            "WAITING_FOR_PLAYER_INTERACTION",
                                            "POST_PLAYER_INTERACTION",
                                            "CALCULATE_MONSTERS_TURN",
                                            "DRAWING_MONSTERS_TURN",
                                            "GAMEOVER",
                                            "ABANDONED"};
    return names[static_cast<int>(state)];
}

// Takes one of the TavrinoDemon factory functions, so that the four spawn keys share a single test
// for a missing tile. The returned reference is dropped.
void placeWith(vuz::Ref<TavrinoDemon> (*spawn)(Tile *), Tile *tile) {
    if (tile) spawn(tile);
}

} // namespace

// The position is only remembered here and turned into a tile when a key is pressed, so a camera
// that moved in between is taken into account. Returning false leaves the movement to other input
// handlers.
bool KeyHandler::mouseMoved(int x, int y) {
    mouseX = static_cast<float>(x);
    mouseY = static_cast<float>(y);
    return false;
}

// Works without the debug test, so that shiftDown cannot stay set when debug mode is switched off
// while shift is held. Releasing either shift key clears the flag, even if the other one is still
// down.
bool KeyHandler::keyUp(int keycode) {
    if (keycode == SHIFT_LEFT || keycode == SHIFT_RIGHT) {
        shiftDown = false;
        return true;
    }
    return false;
}

// Returns null when the world has no camera. Callers must also expect null when the camera finds
// no tile at the position.
std::shared_ptr<Tile> KeyHandler::cursorTile() {
    World &world = World::getNotNullInstance();
    if (!world.camera) return nullptr;
    return world.camera->getTileAtScreen(mouseX, mouseY, false);
}

bool KeyHandler::keyDown(int keycode) {
    if (!game->debug) return false;
    if (keycode == SHIFT_LEFT || keycode == SHIFT_RIGHT) {
        shiftDown = true;
        return true;
    }
    // This shared pointer keeps its hold on the tile until the method returns, which covers the
    // raw pointer passed to plainKey. It may be null, so each use tests it first.
    std::shared_ptr<Tile> tile = cursorTile();
    if (shiftDown) {
        // Every key is taken while shift is held.
        World &world = World::getNotNullInstance();
        // These letters mean something else without shift: F changes the terrain here but raises
        // the kill turns in plainKey, and S sends a mode event here but stuns the blocker there.
        switch (keycode) {
        case F:
            if (tile) tile->setTerrain(Terrain::FLOOR());
            break;
        case L_:
            if (tile) tile->setTerrain(Terrain::LAVA());
            break;
        case W:
            if (tile) tile->setTerrain(Terrain::ROCK());
            break;
        case S:
            // A code above 1000 belongs to the individual modes, so its effect depends on which
            // mode is running. The base declines it.
            world.mode->handle(1102);
            break;
        case X:
            // Visits the registered entities and picks out monsters by dynamic type, so the player
            // and other kinds of entity are skipped.
            Entity::M.each([](const vuz::Ref<Entity> &entity) {
                if (dynamic_cast<Monster *>(entity.get())) entity->crush(nullptr);
            });
            break;
        default:
            break;
        }
        return true;
    }
    // An unlisted key is reported as not consumed, which lets another input handler have it. A
    // listed key counts as consumed even if its action finds no tile, player or blocker to work
    // on.
    if (!isBound(keycode)) return false;
    plainKey(keycode, tile.get());
    return true;
}

// Must be kept in step with the switch in plainKey: a case added there is never reached until its
// key is listed here too.
bool KeyHandler::isBound(int keycode) {
    // The last seven are taken and do nothing.
    static constexpr int bound[] = {NUM_0, NUM_9, D,  E,  F,  G,  H,   J, K,  M,  N,  P,  S,   T,  V,
                                    X,     Y,     F3, F4, F5, F8, F12, 9, C_, F2, F6, F9, F10, F11};
    return std::find(std::begin(bound), std::end(bound), keycode) != std::end(bound);
}

// Runs one unshifted key that isBound accepted. The tile may be null, and so may the player; a
// case that needs either tests for it and otherwise does nothing.
void KeyHandler::plainKey(int keycode, Tile *tile) {
    World &world = World::getNotNullInstance();
    Player *player = world.player.get();
    // Stays null without a tile, so the cases for P, S and X need only this one test.
    vuz::Ref<Entity> blocker = tile ? tile->getBlocker() : nullptr;
    switch (keycode) {
    case NUM_0:
        // Zero is the same value the ladder passes, so this leaves the level as if the warrior had
        // taken it. Whether the mode agreed to leave is ignored.
        world.mode->atLevelExit(0);
        break;
    case NUM_9:
        world.mode->atLevelExit(-1);
        break;
    case D:
        if (tile) vuz::make<Bomb>()->setAndMoveToTile(tile);
        break;
    case E:
        if (player) player->energy->inc(10);
        break;
    case F:
        if (player) player->consecutiveKillTurns->inc(1);
        break;
    case G:
        // G and H are a pair that moves health by one point down or up through the same call.
        // Mortality is tested separately because the component may be absent.
        if (player && player->mortality) player->mortality->regen(-1);
        break;
    case H:
        if (player && player->mortality) player->mortality->regen(1);
        break;
    case J:
        placeWith(TavrinoDemon::createBow, tile);
        break;
    case K:
        placeWith(TavrinoDemon::createWizard, tile);
        break;
    case M:
        placeWith(TavrinoDemon::createSword, tile);
        break;
    case N:
        placeWith(TavrinoDemon::createBomb, tile);
        break;
    case P:
        if (blocker) blocker->addStatus(Status::Type::INVULN, 1);
        break;
    case S:
        if (blocker) blocker->addStatus(Status::Type::STUNNED, 1);
        break;
    case T:
        logTile(tile);
        break;
    case V:
        if (tile && player && player->getTile()) {
            // Marks from an earlier check are removed first, so that they do not mix with those of
            // the new one. The result of the line of sight test itself is not used.
            PathFinder::INSTANCE().clearMarks();
            PathFinder::INSTANCE().areTilesInLos(*player->getTile(), *tile, true);
        }
        break;
    case X:
        if (blocker) blocker->disintergrate();
        break;
    case Y:
        L::debug(tile ? "at cursor: " + tile->toString() : "no tile at cursor");
        break;
    case F3:
        L::debug("State = " + std::string(stateName(world.getState())));
        break;
    case F4: {
        L::debug("mouse at screen: " + vuz::toText(mouseX) + ", " + vuz::toText(mouseY));
        // unprojectPoint changes the vector in place, so the second log line shows converted
        // coordinates. Without a camera the point is left alone and both lines show the same
        // numbers.
        vuz::Vector3 point(mouseX, mouseY, 0);
        if (world.camera) world.camera->unprojectPoint(point);
        L::debug("mouse at cam: " + vuz::toText(point.x) + ", " + vuz::toText(point.y));
        break;
    }
    case F5:
        // Runs the HUD's layout again at the current window size, without the window having to
        // change.
        HUD::getInstance().resize(vuz::Vuz::graphics->getWidth(), vuz::Vuz::graphics->getHeight());
        break;
    case F8: {
        auto builder = vuz::make<GameMenu::SimpleBuilder>();
        builder->title("all upgrades");
        // Declared with plain auto, so this is a copy, and sorting it leaves the order of the
        // catalogue itself untouched.
        auto choices = Choice::values();
        // compareTo gives a negative number when a comes before b. The comparison must be strictly
        // less than zero, since std::sort requires equal elements to compare false.
        std::sort(choices.begin(), choices.end(), [](auto &a, auto &b) { return a->compareTo(*b) < 0; });
        for (auto &choice : choices)
            builder->add(vuz::Ref<vuz::Object>(choice));
        builder->add(vuz::Ref<vuz::Object>(MenuEvent::OK()));
        world.mode->showMenu(builder);
        break;
    }
    case F12:
        if (world.level) world.level->printLayout(*Zone::baseLayout());
        break;
    default:
        break;
    }
}

// Only reads the tile and writes to the debug log. The pointers followed here for foreground,
// background and overlay can be null, so each is tested before its members are read.
void KeyHandler::logTile(Tile *tile) {
    if (!tile) {
        L::debug("no tile at cursor");
        return;
    }
    auto flag = [](bool on) { return std::string(on ? "true" : "false"); };
    L::debug("=====");
    L::debug("at cursor: " + tile->toString());
    L::debug("u,v,w: " + vuz::toText(tile->u) + "," + vuz::toText(tile->v) + "," + vuz::toText(tile->w));
    L::debug("x,y: " + vuz::toText(tile->getX()) + "," + vuz::toText(tile->getY()));
    L::debug("fg: " + vuz::textOf(tile->getFG()));
    if (tile->getFG() && tile->getFG()->graphic) L::debug("fg x: " + vuz::toText(tile->getFG()->graphic->x));
    // The neighbour list can hold empty entries, so they are counted one by one instead of taking
    // the list's size.
    int32_t neighbours = 0;
    for (auto &neighbour : tile->neighbours)
        if (neighbour) neighbours++;
    L::debug("non-null neighbour count = " + vuz::toText(neighbours));
    L::debug("bg_base: " + (tile->bg_base ? tile->bg_base->toString() : "null"));
    L::debug("bg_base width: " +
             (tile->bg_base && tile->bg_base->sprite ? vuz::toText(tile->bg_base->sprite->getWidth()) : "null"));
    L::debug("bg_char: " + (tile->bg_char ? tile->bg_char->toString() : "null"));
    L::debug("overlay: " + (tile->overlay ? tile->overlay->toString() : "null"));
    L::debug("mark: " + vuz::toText(tile->mark));
    L::debug("blocked: " + flag(tile->isBlocked()) + ". walkable: " + flag(tile->isWalkable()) +
             ". flyable: " + flag(tile->isFlyable()));
    L::debug("visible: " + flag(tile->isVisible()) + ". explored: " + flag(tile->isExplored()));
    L::debug("walk dist: " + vuz::toText(tile->getDijDist(false)) + " from: " + vuz::textOf(tile->getDijPrev(false)));
    L::debug("Terrain: " + tile->getTerrain().key);
    // The opening bracket is already one character, so a size above 1 means an entity has been
    // written and a comma is due. Two entities A and B give [A, B], and an empty tile gives [].
    std::string entities = "[";
    for (auto &entity : tile->getEntities())
        entities += (entities.size() > 1 ? ", " : "") + entity->toString();
    L::debug("entities: " + entities + "]");
}

} // namespace zerel
