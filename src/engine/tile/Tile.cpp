/*
 * Models one hexagonal cell of the board: its place, ground, entities and drawing. The static
 * resize(bool) sets the metrics shared by the tiles, after which each tile's own resize() must run
 * to work out its pixel position and dress its sprites again. Adding and removing entities keeps
 * the entity list, the blocker and noPass in step, and setFG() picks from them the entity that
 * render() draws over the ground. Grid distance and diagonals use the three-axis coordinates u, v,
 * w, while angles are measured between sprite positions.
 */
#include "engine/tile/Tile.h"

#include <cmath>

#include "engine/Mode.h"
#include "engine/ZerelGame.h"
#include "engine/common/C.h"
#include "engine/common/L.h"
#include "engine/component/Body.h"
#include "engine/component/Locomotion.h"
#include "engine/entity/AnimatedEffect.h"
#include "engine/entity/Exit.h"
#include "engine/entity/Monster.h"
#include "engine/entity/Player.h"
#include "engine/graphics/TileSprite.h"
#include "engine/menu/GameMenu.h"
#include "engine/tile/Terrain.h"
#include "engine/world/World.h"
#include "game/features/Altar.h"
#include "game/items/Spear.h"
#include "vuz/graphics/g2d/Sprite.h"
#include "vuz/math/MathUtils.h"
#include "vuz/utils/Exceptions.h"
#include "vuz/utils/Text.h"

namespace zerel {

using vuz::Ref;

const vuz::Color Tile::zerelColor = C::vaGrey(1.0f, 0.9f);

bool Tile::isSA_TILES() {
    return ZerelGame::getInstance().isSaTilesEnabled();
}

void Tile::resize(bool large) {
    struct Metrics {
        int32_t width, height, pad;
        float offsetX, offsetY;
        int32_t dx, dy, dz, iconX, iconY, hud, hudIcon;
    };
    // Columns are closer together than a tile is wide, 26 against 32 here and 13 against 15 below,
    // so that neighbouring columns interlock.
    static const Metrics current{32, 38, 0, 16.0f, 14.0f, 26, 28, 4, 4, 12, 24, 10};
    static const Metrics legacy{15, 13, 0, 8.0f, 7.0f, 13, 14, 1, 2, 3, 11, 5};
    const Metrics &m = isSA_TILES() ? current : legacy;
    tileWidth = m.width;
    tileHeight = m.height;
    tilePad = m.pad;
    offsetX = m.offsetX;
    offsetY = m.offsetY;
    // Large tiles change the spacing alone; width, height and offsets keep their table values, and
    // the legacy set has no large form.
    tileDX = m.dx + (isSA_TILES() && large ? EXTRA_SIZE : 0);
    tileDY = m.dy + (isSA_TILES() && large ? EXTRA_SIZE : 0);
    tileDZ = m.dz;
    iconOffsetX = m.iconX;
    iconOffsetY = m.iconY;
    HUDSize = m.hud;
    HUDIconSize = m.hudIcon;
    Tile::large = large;
    // The new art has to be in place before the tiles run their own resize(), which takes its
    // frames from the terrains.
    Terrain::LAVA().resize(large);
    Terrain::FLOOR().resize(large);
    Player::resize(large);
}

std::optional<vuz::Color> Tile::colorOf(TargetingState state) {
    switch (state) {
    case TargetingState::NONE:
        return std::nullopt;
    case TargetingState::SELECTED:
    case TargetingState::TARGETABLE:
    case TargetingState::MONSTER_IN_RANGE:
        return C::vaGrey(1.0f, 0.4f);
    case TargetingState::INVALID:
        return C::vaGrey(0.5f, 0.4f);
    case TargetingState::PATH:
        return C::haColor(210, 0.4f);
    case TargetingState::AFFECTED:
        return C::haColor(0, 0.4f);
    case TargetingState::MONSTER_TARGETABLE:
        return C::haColor(60, 0.4f);
    }
    return std::nullopt;
}

// Turns column r and row s into axes that add up to zero. For r = 3, s = 5: u = 3, v = 5 - 1 = 4,
// w = -7. The r / 2 takes out the half-step shift that calcY() gives odd columns.
Tile::Tile(int32_t r, int32_t s) : r(r), s(s), u(r), v(s - r / 2), w(-r - (s - r / 2)), t(&Terrain::NULL_()) {}

Tile::~Tile() = default;

void Tile::constructed() {
    bg_base = vuz::make<TileSprite>();
    bg_char = vuz::make<TileSprite>();
    overlay = vuz::make<TileSprite>();
}

std::string Tile::toString() const {
    return "Tile(" + vuz::toText(r) + "," + vuz::toText(s) + ")@" + vuz::toHexString(identityHashCode(this));
}

bool Tile::isNeighbour(const Tile *tile) const {
    for (auto &neighbour : neighbourList)
        if (neighbour->equals(tile)) return true;
    return false;
}

// A missing neighbour and one with void terrain both come back as null, so callers need a single
// check for the edge of the board.
Ref<Tile> Tile::getTileInDir(int32_t dir) const {
    if (dir < 0 || dir > 5) throw vuz::ArgumentException("dir out of range: " + vuz::toText(dir));
    const Ref<Tile> &neighbour = neighbours[dir];
    if (!neighbour || neighbour->hasNullTerrain()) return nullptr;
    return neighbour;
}

// Rounds to the nearest of six directions; the remainder wraps the top end, so 350 degrees gives 6
// and then 0.
int32_t Tile::roundAngleToDir(float degrees) {
    return vuz::toInt(std::floor(degrees / 60.0f + 0.5f)) % 6;
}

float Tile::getAngleToTile(const Tile *tile) const {
    if (!bg_char || !tile->bg_char) return -1;
    float dx = tile->bg_char->x - bg_char->x;
    float dy = tile->bg_char->y - bg_char->y;
    // Turns the mathematical angle into degrees clockwise from straight up: up is -90 + 450 = 360,
    // which wraps to 0, and right is 450, which wraps to 90. Adding 450 keeps the value positive
    // before the remainder. Sprite positions include terrain height, so a raised or sunken tile
    // shifts the angle a little.
    return std::fmod(vuz::MathUtils::atan2(dy, dx) * -57.295776f + 450.0f, 360.0f);
}

// Drops the fraction where roundAngleToDir() rounds: 119 degrees is 1 here but 2 there.
int32_t Tile::getDirOfTileRoundedDown(const Tile *tile) {
    return vuz::toInt(std::fmod(getAngleToTile(tile) / 60.0f, 6.0f));
}

int32_t Tile::getDirOfTile(const Tile *tile, bool randomiseDiagonal) {
    if (isNeighbour(tile)) {
        for (int32_t dir = 0; dir < 6; dir++)
            if (neighbours[dir] && neighbours[dir]->equals(tile)) return dir;
        // Reached when neighbourList holds a tile that the neighbours array does not.
        L::error(this, "getDirOfTile failed");
        return -1;
    }
    float angle = getAngleToTile(tile);
    if (isDiagonal(tile)) {
        if (!randomiseDiagonal) return -1;
        // A diagonal lies midway between two directions, at an odd multiple of about 30 degrees.
        // Near 330 degrees a is 11, and the coin toss gives 12 or 10, which become direction 0 or
        // 5.
        int32_t a = vuz::toInt(std::floor(angle / 30.0f + 0.5f)) % 12;
        int32_t side = vuz::MathUtils::randomBoolean() ? a + 1 : a - 1;
        return (side / 2) % 6;
    }
    if (randomiseDiagonal) return roundAngleToDir(angle);
    // The tile spacing is not quite a regular hexagon, so straight lines miss the multiples of 60
    // slightly. With steps of 26 by 28, the neighbour one column right and half a step up is at
    // about 61.7 degrees, leaving 1.7, which passes. Anything 5 to 55 degrees past a multiple
    // counts as no direction.
    float m = std::fabs(std::fmod(angle, 60.0f));
    return m < 5 || m > 55 ? roundAngleToDir(angle) : -1;
}

bool Tile::isDiagonal(const Tile *tile) const {
    // The tile itself has three zero differences, which would pass the test below.
    if (equals(tile)) return false;
    int32_t du = tile->u - u, dv = tile->v - v, dw = tile->w - w;
    return du == dv || dv == dw || du == dw;
}

bool Tile::isCoaxial(const Tile *tile) const {
    return !equals(tile) && (u == tile->u || v == tile->v);
}

// Walks one step at a time, so a gap or void cell on the way gives null even if a tile lies beyond
// it. A distance of 0 gives this tile.
Ref<Tile> Tile::getTileInDirAndDist(int32_t dir, int32_t dist) {
    Ref<Tile> tile = std::static_pointer_cast<Tile>(shared_from_this());
    for (int32_t i = 0; i < dist && tile; i++)
        tile = tile->getTileInDir(dir);
    return tile;
}

float Tile::calcX() const {
    return static_cast<float>(r * tileDX);
}

float Tile::calcY() const {
    // Odd columns sit half a step higher: with tileDY 28, r = 1 and s = 2 give 56 + 14 = 70.
    return static_cast<float>(s * tileDY + (r % 2 == 1 ? tileDY / 2 : 0));
}

int32_t Tile::getRange(const Tile *tile) const {
    // The three differences add up to zero, so their absolute sum is twice the number of steps: 2,
    // -1, -1 gives 4 / 2 = 2.
    return (std::abs(tile->u - u) + std::abs(tile->v - v) + std::abs(tile->w - w)) / 2;
}

float Tile::getSlope(const Tile *tile) const {
    int32_t du = tile->u - u, dv = tile->v - v;
    // Avoids dividing by zero within a column; comparing a tile with itself also lands here and
    // gives minus infinity.
    if (du == 0) return dv >= 1 ? INFINITY : -INFINITY;
    return static_cast<float>(dv) / static_cast<float>(du);
}

void Tile::set(int32_t, int32_t) {
    setVisibility(true);
    resize();
}

void Tile::resize() {
    // Fetches the current art again. It also places the sprites, but with the old x and y, hence
    // the second placeSprites() at the end.
    if (!hasNullTerrain()) setTerrain(*t);
    x = calcX();
    y = calcY();
    if (!entities.empty() && VERBOSE)
        L::debug(this, "setting entity locations to " + vuz::toText(x) + ", " + vuz::toText(y));
    for (auto &entity : entities)
        entity->setXY(x, y);
    if (large) {
        overlay->set(std::string("tile_overlay_large"), C::white());
        overlay->overrideDimensions(40, 34, 20, 17);
    } else {
        // A new sprite carries none of the dimensions that the large branch overrides.
        overlay = vuz::make<TileSprite>();
        overlay->set(std::string("tile_overlay"), C::white());
    }
    overlay->setXY(x, y);
    placeSprites();
}

void Tile::placeSprites() {
    // Height moves just the ground sprites, by 4 up for rock and 4 down for water when tileDZ is
    // 4; entities and overlay stay at y.
    float raised = y + static_cast<float>(tileDZ * t->height);
    bg_base->setXY(x, raised);
    bg_char->setXY(x, raised);
}

// The exit reference is kept, but with hasExit_ false render() no longer draws it. Terrain and
// targeting are left alone.
void Tile::reset() {
    entities.clear();
    blocker = nullptr;
    noPass = false;
    explored = false;
    hasExit_ = false;
    effectTime = -1;
}

void Tile::setEffect(DamageType type, float delay) {
    // Raw damage to a shielded or invulnerable blocker is shown as protection, so no blood
    // appears.
    if (type == DamageType::RAW && blocker && (blocker->isShielded() || blocker->hasStatus(Status::Type::INVULN)))
        type = DamageType::PROTECT;
    if (isSA_TILES()) {
        effectTime = EFFECT_TIME;
        bool mortal = blocker && blocker->mortality;
        if (type == DamageType::BASH)
            vuz::make<AnimatedEffect::BashEffect>(*this);
        else if (type == DamageType::FIRE)
            vuz::make<AnimatedEffect::FireballEffect>(*this, mortal ? 1.5f : 1.0f, delay);
        else if (type == DamageType::RAW && mortal)
            vuz::make<AnimatedEffect::BloodEffect>(*this);
    } else if (type == DamageType::NONE) {
        // In the legacy look a NONE effect cuts short a colour flash still running.
        effectTime = 0;
    } else {
        effectTime = EFFECT_TIME;
        effectColor = dataOf(type).color;
    }
}

void Tile::setVisibility(bool visible) {
    this->visible = visible;
    // Once explored, a tile stays so when it goes out of sight, until reset().
    if (!explored) explored = visible;
}

void Tile::render(vuz::Batch &batch, float delta) {
    if (hasNullTerrain()) return;
    if (effectTime > 0) {
        // Opacity is the share of time left, taken before the countdown, so a new flash starts at
        // full strength. renderOverlay() uses this colour in the legacy look.
        effectColor.a = effectTime / EFFECT_TIME;
        effectTime -= delta;
    }
    if (isSA_TILES()) {
        bg_char->render(batch, delta);
        if (fg) {
            // The exit is drawn beneath the foreground, so it still shows under an entity standing
            // on it.
            if (hasExit_ && exit) exit->graphic->render(batch, delta);
            fg->render(batch, delta);
        }
    } else if (!fg) {
        bg_char->render(batch, delta);
    } else if (fg->body && fg->body->replacesTerrain()) {
        fg->render(batch, delta);
    } else {
        bg_base->render(batch, delta);
        fg->render(batch, delta);
    }
}

void Tile::renderOverlay(vuz::Batch &batch, float alpha) {
    if (hasNullTerrain()) return;
    // One overlay colour wins: a debug mark first, then targeting, then the legacy damage flash.
    if (mark >= 1) {
        overlay->set(C::debug());
    } else if (targetingState != TargetingState::NONE) {
        // The caller's alpha replaces the 0.4 from colorOf().
        targetingColor.a = alpha;
        overlay->set(targetingColor);
    } else if (!isSA_TILES() && effectTime > 0.001f) {
        overlay->set(effectColor);
    } else {
        return;
    }
    overlay->renderStatic(batch);
}

void Tile::inspect() {
    Inspectable *inspected = this;
    Ref<Entity> shown = blocker ? blocker : getTop();
    // The cast gives null for an empty tile or an entity that is not inspectable, and then the
    // tile describes itself.
    if (auto entity = dynamic_cast<Inspectable *>(shown.get())) inspected = entity;
    auto builder = vuz::make<GameMenu::InspectableBuilder>();
    builder->setInspectable(inspected);
    World::getNotNullInstance().mode->showMenu(builder);
}

char Tile::getChar() {
    Ref<Entity> top = getTop();
    if (dynamic_cast<Player *>(top.get())) return '$';
    if (dynamic_cast<Exit *>(top.get())) return '^';
    if (dynamic_cast<Monster *>(top.get())) return 's';
    if (isWalkable()) return ' ';
    if (isFlyable()) return '~';
    return '#';
}

Ref<Entity> Tile::getTop() const {
    // The blocker counts as the top even when other entities were added after it.
    if (blocker) return blocker;
    return entities.empty() ? nullptr : entities.back();
}

Ref<Entity> Tile::getCoveredEntity() const {
    return entities.size() >= 2 ? entities[entities.size() - 2] : nullptr;
}

bool Tile::hasMonster() const {
    return dynamic_cast<Monster *>(blocker.get()) != nullptr;
}

bool Tile::hasSpear() const {
    for (auto &entity : entities)
        if (dynamic_cast<Spear *>(entity.get())) return true;
    return false;
}

bool Tile::hasAltar() const {
    return dynamic_cast<Altar *>(blocker.get()) != nullptr;
}

bool Tile::isTransparent() const {
    return t->transparent;
}

bool Tile::isWalkable() const {
    return t->walkable && !noPass;
}

bool Tile::isFlyable() const {
    return t->flyable && !noPass;
}

bool Tile::hasNullTerrain() const {
    return t == &Terrain::NULL_();
}

void Tile::setTerrain(Terrain &terrain) {
    terrain.setRegions(*bg_char);
    terrain.setBase(*bg_base);
    t = &terrain;
    placeSprites();
    // Replaces the terrain's own tint that setRegions() has just applied, so this must come after
    // it; bg_base keeps that tint.
    if (isSA_TILES()) bg_char->set(&terrain == &Terrain::LAVA() ? zerelColor : C::white());
}

void Tile::setTargeting(TargetingState state) {
    targetingState = state;
    // NONE has no colour to read; the old one stays but renderOverlay() checks the state first.
    if (state != TargetingState::NONE) targetingColor = *colorOf(state);
}

void Tile::setFG() {
    Ref<Entity> top = getTop();
    bool legacy = !isSA_TILES();
    // An inactive top entity leaves the foreground empty; those beneath it are not tried.
    if (top && top->graphic->active) {
        fg = top;
        if (!legacy) return;
        if (Ref<Entity> covered = getCoveredEntity()) {
            L::debug(this, "covered");
            vuz::Color tint = covered->getColor();
            bg_base->setTintColor(&tint);
        } else {
            bg_base->setTintColor(nullptr);
        }
    } else {
        fg = nullptr;
        if (legacy) bg_base->setTintColor(nullptr);
    }
}

bool Tile::removeEntity(const Ref<Entity> &entity) {
    auto found = std::find(entities.begin(), entities.end(), entity);
    if (found == entities.end()) return false;
    entities.erase(found);
    if (!entity->isPassable()) noPass = false;
    if (blocker == entity) blocker = nullptr;
    entity->unSetTile();
    // Runs once the list and blocker are updated, so that it picks from what remains.
    setFG();
    return true;
}

bool Tile::isPathableBy(const Locomotion *locomotion) const {
    return locomotion && ((isWalkable() && locomotion->canWalk()) || (isFlyable() && locomotion->canFly()));
}

bool Tile::isAddable(const Ref<Entity> &entity) const {
    // Being flyable is the least any entity needs; whether one can walk or fly here is for
    // isPathableBy() to tell, so water accepts entities.
    if (!isFlyable()) return false;
    return !(entity->isBlocker() && blocker);
}

// A refusal changes nothing. Unlike removeEntity(), this does not call setFG(), so fg keeps its
// earlier value.
bool Tile::addEntity(const Ref<Entity> &entity) {
    if (!isAddable(entity)) return false;
    if (!entity->isPassable()) noPass = true;
    if (entity->isBlocker()) blocker = entity;
    if (dynamic_cast<Exit *>(entity.get())) {
        hasExit_ = true;
        exit = entity;
    }
    entities.push_back(entity);
    return true;
}

int32_t Tile::getDijDist(const Entity &entity) const {
    if (!entity.locomotion) return 0;
    return getDijDist(entity.locomotion->canFly());
}

std::string Tile::getName() {
    return t->getName();
}

std::string Tile::getInfo() {
    return t->getInfo();
}

Ref<vuz::Drawable> Tile::getDrawable() {
    return bg_char->getDrawable();
}

} // namespace zerel
