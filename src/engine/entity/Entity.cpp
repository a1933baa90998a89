/*
 * Runs one thing on the board: where it stands or who holds it, its motion on screen, its statuses
 * and passives, its harm and death. The logical position changes at once in setTile, while tweens
 * only move the graphic and queue behind one another; update advances them and checkTurnComplete
 * forces them to finish. Harm enters through hit, damage, knockAwayfrom or crush, which record the
 * attacker. setDead raises the flag and reports the kill, and deadCheck later either frees the
 * entity or forgets the attacker.
 */
#include "engine/entity/Entity.h"
#include "engine/world/J.h"
#include "engine/world/Level.h"
#include "vuz/utils/Json.h"
#include "vuz/utils/JsonValue.h"
#include "vuz/utils/SerializationException.h"

#include "engine/Mode.h"
#include "engine/ability/Ability.h"
#include "engine/ai/Mind.h"
#include "engine/common/L.h"
#include "engine/component/Body.h"
#include "engine/component/Interaction.h"
#include "engine/component/Locomotion.h"
#include "engine/component/Mortality.h"
#include "engine/component/Passive.h"
#include "engine/entity/EntityOwner.h"
#include "engine/graphics/ColoredTextureRegionDrawable.h"
#include "engine/graphics/TileSprite.h"
#include "engine/managers/MM.h"
#include "engine/tile/Tile.h"
#include "engine/world/World.h"
#include "vuz/graphics/g2d/Sprite.h"
#include "vuz/graphics/g2d/TextureRegion.h"
#include "vuz/math/Interpolation.h"
#include "vuz/math/MathUtils.h"
#include "vuz/utils/Exceptions.h"
#include "vuz/utils/Text.h"

namespace zerel {

using vuz::Ref;
using TT = Tween::TweenType;

namespace {

// 2a(1 - a): 0 at both ends, 0.5 half way.
class OutAndBack : public vuz::Interpolation {
public:
    using vuz::Interpolation::apply;
    float apply(float a) const override { return -2.0f * a * (a - 1.0f); }
};

void raiseActive() {
    if (Entity::world) Entity::world->activeEntity = true;
}

} // namespace

Manager<Entity> Entity::M;

const vuz::Interpolation &Entity::move() {
    return *vuz::Interpolation::fade();
}

const vuz::Interpolation &Entity::attack() {
    static const OutAndBack curve;
    return curve;
}

const vuz::Interpolation &Entity::lob() {
    static const OutAndBack curve;
    return curve;
}

Entity::Entity() : graphic(vuz::make<TileSprite>()) {}

Entity::~Entity() = default;

void Entity::constructed() {
    M.add(self());
}

std::string Entity::toString() const {
    return key + "@" + vuz::toHexString(identityHashCode(this));
}

void Entity::restore() {
    if (graphic) graphic->restore();
    for (int32_t i = 0; i < statuses.size; i++)
        statuses.items[i]->set();
}

void Entity::free() {
    if (mind) mind->free();
    // The local reference keeps the entity alive to the end of the method, since the tile, owner
    // or manager may be dropping the last other one.
    Ref<Entity> me = self();
    if (tile) tile->removeEntity(me);
    if (owner) owner->removeEntity(me);
    M.remove(me);
}

// Placement and holding

bool Entity::setOwner(EntityOwner *o) {
    Ref<Entity> me = self();
    // The old holders must let go before the new one is asked, so the entity is not held twice. A
    // refusal stops the move with false; a null o just leaves the entity unheld.
    if (owner && !owner->removeEntity(me)) {
        L::error(this, "remove " + toString() + " from " + vuz::textOf(owner) + " failed");
        return false;
    }
    if (tile && !tile->removeEntity(me)) {
        L::error(this, "remove " + toString() + " from " + tile->toString() + " failed");
        return false;
    }
    if (o && !o->addEntity(me)) {
        L::error(this, "add " + toString() + " to " + vuz::textOf(o) + " failed");
        return false;
    }
    owner = o;
    return true;
}

Tile *Entity::getTile() {
    // A held entity without a tile of its own reports its owner's, so callers get a position
    // either way; with neither, the call throws rather than returning null.
    if (tile) return tile;
    if (owner) return owner->getTile();
    throw vuz::RuntimeException("no tile for Entity: " + toString());
}

bool Entity::setTile(Tile *t) {
    if (!t) throw vuz::ArgumentException("cannot set tile to null");
    Ref<Entity> me = self();
    // The new tile is asked first: if it refuses, the entity still stands where it did and nothing
    // has to be undone.
    if (!t->addEntity(me)) {
        L::debug(this, "could not set tile to " + t->toString());
        return false;
    }
    if (tile) tile->removeEntity(me);
    // This comes before the new tile is stored, because setOwner also takes the entity off
    // whatever tile points to; afterwards it would be removed from the tile it has just entered.
    if (owner) setOwner(nullptr);
    tile = t;
    return true;
}

bool Entity::setAndMoveToTile(Tile *t) {
    if (!setTile(t)) {
        L::error(this, "set tile failed");
        return false;
    }
    setXY(t->getX(), t->getY());
    t->setFG();
    return true;
}

// Movement

bool Entity::setAndTweenToTile(Tile *dest, TT type, EntityListener listener) {
    return setAndTweenBetweenTiles(getTile(), dest, type, std::move(listener));
}

bool Entity::setAndTweenBetweenTiles(Tile *source, Tile *dest, TT type, EntityListener listener) {
    if (!setTile(dest)) return false;
    tweenBetweenTiles(source, dest, type, std::move(listener));
    return true;
}

void Entity::tween(const Tween &record) {
    tweenBetweenTiles(record.source, record.dest, record.type, record.tweenCompleteListener);
}

void Entity::tweenBetweenTiles(Tile *source, Tile *dest, TT type, EntityListener listener) {
    if (!source || !dest) {
        L::error(this, "tweenBetweenTiles: source, dest, type cannot be null");
        return;
    }
    // One tween runs at a time. Later ones wait in order, each with its own listener, until
    // updateTweenAlpha or checkTurnComplete takes them out.
    if (isTweening()) {
        tweenQueue.emplace_back(source, dest, type, std::move(listener));
        return;
    }
    startTween(source, dest, type, std::move(listener));
}

void Entity::startTween(Tile *source, Tile *dest, TT type, EntityListener listener) {
    tweenCompleteListener = std::move(listener);
    srcX = source->getX();
    srcY = source->getY();
    destX = dest->getX();
    destY = dest->getY();
    srcTile = source;
    destTile = dest;
    float d = static_cast<float>(source->getRange(dest));
    // With both ends out of sight there is nothing to show, so the tween ends within this call and
    // its listener has run before the caller continues. The queue loops allow for this by testing
    // isTweening after each start.
    if (!source->isVisible() && !dest->isVisible()) {
        endTween();
        return;
    }
    tweenState = type;
    // The default, kept by ARC and HOMING, is half the range. At range 4 they last 2 units, LINEAR
    // 4, SHOOT 1.6 and BUMP 1 at any range; TWEEN_TIME_NORM then scales the result.
    float length = 0.5f * d;
    switch (type) {
    case TT::LINEAR:
        length = d;
        break;
    case TT::SHOOT:
        length = 0.4f * d;
        // Radians become degrees, plus 270 because the unrotated art points along +y: a target
        // straight that way gives 90 + 270 = 360, a full turn, and one along +x gives 270.
        graphic->sprite->setRotation(vuz::MathUtils::atan2(destY - srcY, destX - srcX) * 57.295776f + 270.0f);
        break;
    case TT::BUMP:
        length = 1;
        break;
    case TT::HOMING:
        if (const Ref<Entity> &followed = dest->getBlocker())
            tweenEntity = followed;
        else
            tweenState = TT::LINEAR;
        break;
    case TT::NONE:
        setXY(destX, destY);
        break;
    case TT::ARC:
        break;
    }
    tweenTime = length * TWEEN_TIME_NORM;
    raiseActive();
    timer = 0;
}

void Entity::followTweenTiles() {
    // Rereads both ends from their tiles, so a tween under way stays on course when the tiles'
    // screen coordinates change. Its clock is untouched.
    if (!isTweening()) return;
    if (srcTile) {
        srcX = srcTile->getX();
        srcY = srcTile->getY();
    }
    // A homing tween takes its end from the followed entity each frame.
    if (destTile && tweenState != TT::HOMING) {
        destX = destTile->getX();
        destY = destTile->getY();
    }
}

void Entity::update(float delta) {
    if (delayTween) {
        raiseActive();
        return;
    }
    // The curve is the one of the tween running before the clock advances.
    TT curve = tweenState;
    if (curve == TT::NONE) return;
    // This may end the tween and start a queued one with its own end points. Over any real
    // distance a is then 0, which stands for the start of the path whichever curve is used.
    float a = updateTweenAlpha(delta);
    switch (curve) {
    case TT::HOMING:
        // The link is weak: once the followed entity is gone, destX and destY keep its last
        // position and the flight goes on to there.
        if (Ref<Entity> followed = tweenEntity.lock()) {
            destX = followed->graphic->x;
            destY = followed->graphic->y;
        }
        [[fallthrough]];
    case TT::LINEAR:
    case TT::SHOOT:
        setXY(move().apply(srcX, destX, a), move().apply(srcY, destY, a));
        break;
    case TT::ARC:
        // The arc adds height to a straight path: lob peaks at 0.5 of 13, so the graphic is 6.5
        // higher half way and back at 0 on landing.
        setXY(move().apply(srcX, destX, a), move().apply(srcY, destY, a) + lob().apply(0, 13, a));
        break;
    case TT::BUMP:
        setXY(attack().apply(srcX, destX, a), attack().apply(srcY, destY, a));
        break;
    case TT::NONE:
        break;
    }
}

float Entity::updateTweenAlpha(float delta) {
    timer += delta;
    if (tweenState == TT::BUMP && timer >= tweenTime * 0.5f && tweenCompleteListener) {
        // The blow lands when the attacker is furthest out.
        EntityListener listener = std::move(tweenCompleteListener);
        // The field must be empty before the call: endTween runs whatever listener it finds there,
        // and the blow would land twice.
        tweenCompleteListener = nullptr;
        listener(*this);
    }
    if (timer >= tweenTime) {
        timer = tweenTime;
        endTween();
        // A queued tween between hidden tiles completes as it starts; the next one then starts.
        while (!isTweening() && !tweenQueue.empty()) {
            Tween next = std::move(tweenQueue.front());
            tweenQueue.pop_front();
            tween(next);
        }
    }
    raiseActive();
    // A range of 0 makes tweenTime 0; the guard avoids dividing by it and reports the end of the
    // path.
    return tweenTime > 0 ? timer / tweenTime : 1.0f;
}

// Puts the graphic in its resting place and clears the state before running the listener, so the
// listener sees an entity that is no longer tweening and can start another tween directly instead
// of queueing it.
void Entity::endTween() {
    switch (tweenState) {
    case TT::BUMP:
        setXY(srcX, srcY);
        break;
    case TT::HOMING: {
        // The followed entity may have moved on or gone, so the graphic settles on the tile this
        // entity itself reports.
        Tile *at = getTile();
        setXY(at->getX(), at->getY());
        break;
    }
    default:
        setXY(destX, destY);
        break;
    }
    if (resetRotationAfterTween) graphic->sprite->setRotation(0);
    tweenState = TT::NONE;
    if (destTile)
        destTile->setFG();
    else
        L::error(this, "tween to null tile??");
    if (tweenCompleteListener) {
        if (VERBOSE) L::debug(this, "calling tween complete");
        // A copy: the listener may start a tween that replaces the field.
        EntityListener listener = tweenCompleteListener;
        listener(*this);
    }
}

// Finishes in one go what is still moving or queued, so those listeners run now and not during the
// next turn. A bump stopped before its half-way point still has its listener, and endTween runs
// it.
bool Entity::checkTurnComplete(bool) {
    if (isTweening()) {
        L::debug(this, "turnComplete while still tweening");
        delayTween = false;
        endTween();
    }
    while (!tweenQueue.empty()) {
        Tween next = std::move(tweenQueue.front());
        tweenQueue.pop_front();
        tween(next);
        // Between hidden tiles the tween has already completed (and its listener run).
        if (isTweening() || next.type == TT::NONE) endTween();
    }
    return false;
}

// Drawing

void Entity::render(vuz::Batch &batch, float delta) {
    if (!graphic->active) return;
    graphic->render(batch, delta);
    for (int32_t i = 0; i < statuses.size; i++)
        statuses.items[i]->render(batch, delta);
}

Ref<utility::Array<Ref<TileSprite>>> Entity::getComposite() {
    auto composite = vuz::make<utility::Array<Ref<TileSprite>>>();
    if (graphic) composite->add(graphic);
    for (int32_t i = 0; i < statuses.size; i++)
        composite->add(statuses.items[i]->getGraphic());
    return composite;
}

void Entity::setXY(float x, float y) {
    graphic->setXY(x, y);
    for (int32_t i = 0; i < statuses.size; i++)
        statuses.items[i]->setXY(x, y);
}

vuz::Color Entity::getColor() {
    return graphic ? graphic->getColor() : vuz::Color::WHITE;
}

Ref<vuz::Drawable> Entity::getDrawable() {
    return vuz::make<ColoredTextureRegionDrawable>(graphic->getTextureRegion(), graphic->getColor());
}

Ref<vuz::Drawable> Entity::getHUDImage() {
    auto sub = vuz::make<vuz::TextureRegion>(*graphic->getTextureRegion(), Tile::iconOffsetX, Tile::iconOffsetY,
                                             Tile::HUDSize, Tile::HUDSize);
    return vuz::make<ColoredTextureRegionDrawable>(sub, graphic->getColor());
}

// Texts

std::string Entity::getName() {
    return MM::format("ENTITY_" + key + "_NAME");
}

std::string Entity::getCause() {
    return MM::format("ENTITY_" + key + "_CAUSE");
}

std::string Entity::getFound() {
    return MM::format("ENTITY_" + key + "_FOUND");
}

std::string Entity::getInfo() {
    return MM::format("ENTITY_" + key + "_DESC");
}

std::optional<std::string> Entity::getDetail() {
    std::string text;
    for (int32_t i = 0; i < passives.size; i++)
        text += passives.items[i]->getDescription() + "\n";
    for (int32_t i = 0; i < statuses.size; i++)
        text += statuses.items[i]->getDescription() + "\n";
    return text;
}

std::string Entity::getDebug() {
    return "owner: " + vuz::textOf(owner) + "\ntile: " + vuz::textOf(getTile()) +
           "\ndead: " + (dead ? "true" : "false") + "\nattacker: " + vuz::textOf(getAttacker()) +
           "\ngraphic: " + (graphic->active ? "true" : "false") + "\n";
}

// Turns

Ref<Ability> Entity::getTargetingAbility() {
    if (!mind || mind->abilities.empty()) return nullptr;
    return mind->abilities.front();
}

void Entity::showTargeting() {
    Ref<Ability> ability = getTargetingAbility();
    if (!ability) return;
    for (auto &target : ability->getTargetableTiles())
        target->setEffect(DamageType::ARCANE);
}

// Passives

void Entity::clearIntrinsics() {
    passives.clear();
    intrinsicKillPassives.clear();
    intrinsicMovePassives.clear();
    intrinsicTurnCompletePassives.clear();
}

// Giving a passive the entity already has raises its level: by default the first gift sets level 1
// and the second makes it 2. The typed lists are filled only the first time, or one kill would run
// the same effect twice.
void Entity::addIntrinsic(const Ref<Passive> &p) {
    if (passives.contains(p)) {
        p->upgrade();
    } else {
        p->clear();
        passives.add(p);
        if (dynamic_cast<KillPassive *>(p.get())) intrinsicKillPassives.add(p);
        if (dynamic_cast<MovePassive *>(p.get())) intrinsicMovePassives.add(p);
        if (dynamic_cast<TurnCompletePassive *>(p.get())) intrinsicTurnCompletePassives.add(p);
    }
    p->onPassiveGained(*this);
}

void Entity::removeIntrinsic(const Ref<Passive> &p) {
    passives.removeValue(p, false);
    intrinsicKillPassives.removeValue(p, false);
    intrinsicMovePassives.removeValue(p, false);
    intrinsicTurnCompletePassives.removeValue(p, false);
}

Ref<Passive> Entity::getIntrinsicOfType(const std::type_info &type) {
    // Matches the exact class only: a passive of a class derived from type is passed over.
    for (int32_t i = 0; i < passives.size; i++)
        if (typeid(*passives.items[i]) == type) return passives.items[i];
    return nullptr;
}

void Entity::onKill(Entity *victim, bool indirect) {
    // A bomb's kills count for whoever set it off.
    if (Ref<Entity> credited = creator.lock()) credited->onKill(victim, indirect);
    // The casts in these loops are unchecked; the dynamic_cast in addIntrinsic, on the way into
    // each list, is what makes them valid. p holds a reference, so a passive removed during its
    // own call lives until it returns.
    for (int32_t i = 0; i < intrinsicKillPassives.size; i++) {
        Ref<Passive> p = intrinsicKillPassives.items[i];
        static_cast<KillPassive &>(*p).onKill(*this, *victim);
    }
}

void Entity::onMove(Entity *mover, Tile *from, Tile *to) {
    for (int32_t i = 0; i < intrinsicMovePassives.size; i++) {
        Ref<Passive> p = intrinsicMovePassives.items[i];
        static_cast<MovePassive &>(*p).onMove(*this, *mover, from, to);
    }
}

void Entity::onTurnComplete() {
    for (int32_t i = 0; i < intrinsicTurnCompletePassives.size; i++) {
        Ref<Passive> p = intrinsicTurnCompletePassives.items[i];
        static_cast<TurnCompletePassive &>(*p).onTurnComplete(*this);
    }
}

// Harm

void Entity::setAttacker(Entity *by, bool direct) {
    attacker = by ? by->self() : Ref<Entity>();
    indirectAttacker = !direct;
}

void Entity::interrupt() {
    if (mind) mind->interrupted = true;
}

void Entity::stun() {
    addStatus(Status::Type::STUNNED, 2);
}

void Entity::cut() {
    interrupt();
    // A count of -1 never ticks down, so the bleeding lasts until something removes it.
    addStatus(Status::Type::BLEEDING, -1);
}

void Entity::shield() {
    addStatus(Status::Type::SHIELD, 4);
}

// A plain hit prepares a later one. SLASH or PIERCE makes the victim bleed, and a PIERCE is then
// critical and does 1 damage. BLUNT stuns; a second BLUNT is then critical and knocks the victim 1
// away, while SLASH or PIERCE does damage. force matters only to BASH, and a knock needs an
// attacker to be knocked away from.
void Entity::hit(DamageType type, int32_t force, bool critical, Entity *by) {
    setAttacker(by, true);
    if ((type == DamageType::SLASH || type == DamageType::BLUNT) && isStunned()) critical = true;
    if (type == DamageType::PIERCE && (isBleeding() || isStunned())) critical = true;
    switch (type) {
    case DamageType::SLASH:
    case DamageType::PIERCE:
        if (critical)
            damage(1, by);
        else
            cut();
        break;
    case DamageType::BLUNT:
        if (!critical)
            stun();
        else if (by)
            knockAwayfrom(by, by->getTile(), 1);
        break;
    case DamageType::RAW:
        damage(1, by);
        break;
    case DamageType::BASH:
        if (by) knockAwayfrom(by, by->getTile(), force);
        break;
    default:
        break;
    }
}

void Entity::damage(int32_t amount, Entity *by) {
    setAttacker(by, true);
    // The attacker is on record by now even if the blow is blocked. INVULN is tested first, so an
    // invulnerable entity does not use up its shield.
    if (hasStatus(Status::Type::INVULN)) {
        MM::INSTANCE().playSound("block");
        return;
    }
    if (hasStatus(Status::Type::SHIELD)) {
        MM::INSTANCE().playSound("block");
        removeStatus(Status::Type::SHIELD);
        return;
    }
    if (mortality) mortality->takeDamage(amount, by);
    if (!dead) interrupt();
}

void Entity::knockAwayfrom(Entity *by, Tile *from, int32_t distance) {
    attacker = by ? by->self() : Ref<Entity>();
    // A shield does not stop a knock; it is lost to it.
    if (isShielded()) removeStatus(Status::Type::SHIELD);
    if (body) body->knockAwayfrom(from, distance);
}

// Does not go through damage, so neither shield nor invulnerability stops it. The kill is reported
// as indirect, and die frees the entity at once instead of leaving that to deadCheck.
void Entity::crush(Entity *by) {
    setAttacker(by, false);
    setDead();
    die();
}

void Entity::hide() {
    graphic->disable();
    // Set directly, not through setDead: no killer is credited and the mode hears nothing, even if
    // setDead is called later. deadCheck then frees the entity.
    dead = true;
}

// Death

void Entity::setDead() {
    // Hit again in the turn it died, an entity is already dead: its killer and the mode heard of it once.
    if (dead) return;
    // The flag goes up before anyone is told, so a kill passive that harms the victim again ends
    // at the check above instead of reporting the same death in a loop.
    dead = true;
    Ref<Entity> killer = attacker.lock();
    if (killer) killer->onKill(this, indirectAttacker);
    if (world && world->mode) world->mode->onEntityDead(this, killer.get());
}

void Entity::deadCheck() {
    if (dead) {
        die();
    } else {
        // The record covers only harm since the last check, so a later death from another cause is
        // not credited to an old attacker.
        attacker.reset();
        indirectAttacker = false;
    }
}

void Entity::die() {
    L::debug(toString() + " dies");
    free();
}

// Body and statuses

bool Entity::isBlocker() {
    return body && body->blocks;
}

bool Entity::isPassable() {
    return !body || body->passable;
}

void Entity::setStatusImmunity(Status::Type type, bool immune) {
    if (immune)
        immunitySet.insert(type);
    else
        immunitySet.erase(type);
}

Ref<Status> Entity::addStatus(Status::Type type, int32_t turns) {
    // Null means the status was refused, so a caller that uses the result must check it.
    if (immunitySet.count(type) || (type == Status::Type::STUNNED && !mind)) return nullptr;
    if (Ref<Status> existing = getStatus(type)) {
        L::debug(this, "extending status to duration: " + vuz::toText(turns));
        existing->setNewDuration(turns);
        return existing;
    }
    L::debug(this, "adding new status with duration: " + vuz::toText(turns));
    Ref<Status> status = Status::create(type, turns);
    statuses.add(status);
    // A new icon must be placed here, because setXY moves the icons only when the entity itself is
    // moved, which may not happen for a while.
    status->setXY(graphic->x, graphic->y);
    return status;
}

void Entity::removeStatus(Status::Type type) {
    for (int32_t i = 0; i < statuses.size; i++)
        if (statuses.items[i]->type == type) {
            statuses.removeIndex(i);
            return;
        }
}

Ref<Status> Entity::getStatus(Status::Type type) {
    for (int32_t i = 0; i < statuses.size; i++)
        if (statuses.items[i]->type == type) return statuses.items[i];
    return nullptr;
}

void Entity::updateStatus() {
    // A status that runs out leaves the list during the pass, and the unordered list moves its last status into
    // the gap: the pass walks a copy, so every status ticks once.
    std::vector<Ref<Status>> ticking(statuses.items.begin(), statuses.items.begin() + statuses.size);
    for (auto &status : ticking)
        status->update(*this);
}

const char *Tween::nameOf(TweenType type) {
    // The order must follow TweenType, whose value is the index.
    static const char *const names[] = {"NONE", "LINEAR", "SHOOT", "ARC", "BUMP", "HOMING"};
    return names[static_cast<int>(type)];
}

// Save text

void Entity::write(vuz::Json &json) {
    if (!tile) throw vuz::RuntimeException("write entity with no tile");
    json.writeValue("tile", vuz::Value(tile->getIndex()));
    for (int32_t i = 0; i < statuses.size; i++)
        json.writeValue(Status::getKey(statuses.items[i]->type), vuz::Value(statuses.items[i]->getTurnsRemaining()));
}

void Entity::read(vuz::Json &, const vuz::Ref<vuz::JsonValue> &value) {
    auto index = value->get("tile");
    if (!index) throw vuz::SerializationException("Missing member: tile");
    Tile *t = J::requireTile(*world->level, *index, "tile");
    // The tile comes before the statuses, because addStatus places each icon at the graphic's
    // position, which this call sets.
    if (!setAndMoveToTile(t))
        throw vuz::SerializationException("Member tile names a tile it cannot stand on: " + t->toString());
    // Every status the text names, in the text's order, so the list reads back as it was written.
    for (auto member = value->child(); member; member = member->next()) {
        const std::string name(member->name().value_or(""));
        // Starts at 1 because DUMMY is no real status: Status::set throws for it. A member such as
        // tile matches no key and is passed over.
        for (int32_t type = 1; type < Status::NUM_TYPES; type++) {
            auto statusType = static_cast<Status::Type>(type);
            if (!vuz::equalsIgnoreCase(name, Status::getKey(statusType))) continue;
            int32_t turns = J::optInt(*value, name, 0);
            // Only 0 is skipped; a negative count, such as bleeding's -1, is a lasting status and
            // is restored.
            if (turns != 0) addStatus(statusType, turns);
        }
    }
    restore();
}

} // namespace zerel
