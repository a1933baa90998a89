#pragma once
// Anything that stands on a board tile or is carried: the warrior, monsters, bombs, altars, ladders, items,
// projectiles and one-shot animations. A bundle of optional components (body, locomotion, mind, mortality,
// passives, statuses, sprite) plus what every kind needs: placement on a tile or in a holder, eased movement
// between tiles ("tweens") that queue up, the turn-end bookkeeping, the hit rules of each damage type, damage
// with its blocking statuses, knock-back, death and removal. Every live entity is in Entity::M.

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/ability/DamageType.h"
#include "engine/common/Inspectable.h"
#include "engine/component/Interaction.h"
#include "engine/component/Passive.h"
#include "engine/component/Status.h"
#include "engine/entity/Tween.h"
#include "engine/managers/Manager.h"
#include "engine/utility/Array.h"
#include "vuz/graphics/Color.h"
#include "vuz/utils/Object.h"

namespace vuz {
class Batch;
class Drawable;
class Interpolation;
class Json;
class JsonValue;
} // namespace vuz

namespace zerel {

class Ability;
class Body;
class EntityOwner;
class Interaction;
class Locomotion;
class Mind;
class Mortality;
class Passive;
class Tile;
class TileSprite;
class World;

class Entity : public vuz::Object, public Inspectable {
public:
    // Constants and shared state
    static constexpr int32_t ALIGNMENT_ALLY = 1, ALIGNMENT_NEUTRAL = 0, ALIGNMENT_ENEMY = -1;
    // Seconds of animation per tile of tween length.
    static constexpr float TWEEN_TIME_NORM = 0.2f;
    static inline bool VERBOSE = false;
    // Walking, shooting, arcs and homing; bumps (2a(1 - a): out half way and back); the height of arcs.
    static const vuz::Interpolation &move();
    static const vuz::Interpolation &attack();
    static const vuz::Interpolation &lob();
    // Every live entity; freed entities leave it at the next read.
    static Manager<Entity> M;
    // The running world; set by the world's constructor.
    static inline World *world = nullptr;

    // Construction
    Entity();
    ~Entity() override;
    // This entity's own reference.
    vuz::Ref<Entity> self() { return std::static_pointer_cast<Entity>(shared_from_this()); }

    // Identity and lifecycle
    std::string toString() const override;
    // After reading from the save text: the sprite's and the statuses' art.
    virtual void restore();
    // Leaves its mind list, its tile, its holder and M.
    virtual void free();

    // Save text; kinds that add members override both and call the base first.
    // "tile", then each status's turns under its key; a runtime error "write entity with no tile" without one.
    virtual void write(vuz::Json &json);
    // Stands on "tile" and takes back every status named, in the text's order, then restore(); a serialization
    // error names a missing or unfit member.
    virtual void read(vuz::Json &json, const vuz::Ref<vuz::JsonValue> &value);

    // Placement and holding
    virtual bool setOwner(EntityOwner *o);
    virtual EntityOwner *getOwner() { return owner; }
    // Its tile, else its holder's; a runtime error "no tile for Entity: " with neither.
    virtual Tile *getTile();
    virtual void unSetTile() { tile = nullptr; }
    virtual bool hasTile() { return tile != nullptr; }
    // The new tile is asked first; an argument error "cannot set tile to null" for none.
    virtual bool setTile(Tile *t);
    // Placed at once at the tile's position.
    virtual bool setAndMoveToTile(Tile *t);
    virtual void arriveInTile() {}

    // Movement
    virtual void update(float delta);
    virtual float updateTweenAlpha(float delta);
    virtual void endTween();
    bool setAndTweenToTile(Tile *dest, Tween::TweenType type) { return setAndTweenToTile(dest, type, nullptr); }
    virtual bool setAndTweenToTile(Tile *dest, Tween::TweenType type, EntityListener listener);
    bool setAndTweenBetweenTiles(Tile *source, Tile *dest, Tween::TweenType type) {
        return setAndTweenBetweenTiles(source, dest, type, nullptr);
    }
    virtual bool setAndTweenBetweenTiles(Tile *source, Tile *dest, Tween::TweenType type, EntityListener listener);
    virtual void tween(const Tween &record);
    void tweenBetweenTiles(Tile *source, Tile *dest, Tween::TweenType type) {
        tweenBetweenTiles(source, dest, type, nullptr);
    }
    // Starts the tween, or queues it behind the running one; the entity's tile does not change.
    virtual void tweenBetweenTiles(Tile *source, Tile *dest, Tween::TweenType type, EntityListener listener);
    virtual void setTweenRate(float factor) { tweenTime *= factor; }
    virtual bool isTweening() const { return tweenState != Tween::TweenType::NONE; }
    // The tiles moved (a resize chose other tile sizes): the running tween goes on between its tiles' new places.
    void followTweenTiles();

    // Drawing
    virtual void render(vuz::Batch &batch, float delta);
    // The sprite, then each status's sprite.
    virtual vuz::Ref<utility::Array<vuz::Ref<TileSprite>>> getComposite();
    virtual void setXY(float x, float y);
    virtual vuz::Color getColor();
    vuz::Ref<vuz::Drawable> getDrawable() override;
    virtual vuz::Ref<vuz::Drawable> getHUDImage();

    // Texts
    std::string getName() override;
    virtual std::string getCause();
    virtual std::string getFound();
    std::string getInfo() override;
    // Each passive's and then each status's description, one per line.
    std::optional<std::string> getDetail() override;
    virtual std::string getDebug();

    // Turns
    // Completes the running tween and every queued one at once; the base returns false.
    virtual bool checkTurnComplete(bool playerTurn);
    virtual bool hasInteraction() { return interactions.size > 0; }
    virtual vuz::Ref<Ability> getTargetingAbility();
    virtual void showTargeting();

    // Passives
    virtual void clearIntrinsics();
    // Held already: upgraded; otherwise level 1 and listed by family. Either way onPassiveGained follows.
    virtual void addIntrinsic(const vuz::Ref<Passive> &p);
    virtual void removeIntrinsic(const vuz::Ref<Passive> &p);
    // The first held passive of exactly that type (not a subclass).
    template <class P> vuz::Ref<Passive> getIntrinsicOfType() { return getIntrinsicOfType(typeid(P)); }
    virtual vuz::Ref<Passive> getIntrinsicOfType(const std::type_info &type);
    template <class P> bool hasIntrinsicType() { return getIntrinsicOfType(typeid(P)) != nullptr; }
    virtual void onKill(Entity *victim, bool indirect);
    virtual void onMove(Entity *mover, Tile *from, Tile *to);
    virtual void onTurnComplete();

    // Harm
    virtual void setAttacker(Entity *attacker, bool direct);
    virtual Entity *getAttacker() { return attacker.lock().get(); }
    virtual void interrupt();
    virtual void stun();
    virtual void cut();
    virtual void shield();
    virtual void disintergrate() { die(); }
    virtual void hit(DamageType type, int32_t force, bool critical, Entity *attacker);
    virtual void damage(int32_t amount, Entity *attacker);
    virtual void knockAwayfrom(Entity *attacker, Tile *from, int32_t distance);
    virtual void disarm() {}
    virtual void crush(Entity *attacker);
    virtual void hide();

    // Death
    // Marks the entity dead; its killer and the mode hear of it on the first transition only.
    virtual void setDead();
    virtual bool isDead() const { return dead; }
    virtual void deadCheck();
    virtual void die();

    // Body and statuses
    virtual bool isBlocker();
    virtual bool isPassable();
    virtual bool isShielded() { return hasStatus(Status::Type::SHIELD); }
    virtual bool isBleeding() { return hasStatus(Status::Type::BLEEDING); }
    virtual bool isStunned() { return hasStatus(Status::Type::STUNNED); }
    virtual void clearAllStatusImmunities() { immunitySet.clear(); }
    virtual void setStatusImmunity(Status::Type type, bool immune);
    vuz::Ref<Status> addStatus(Status::Type type) { return addStatus(type, -1); }
    // None when immune, or STUNNED without a mind; an existing status of the type is extended.
    virtual vuz::Ref<Status> addStatus(Status::Type type, int32_t turns);
    virtual void removeStatus(Status::Type type);
    virtual vuz::Ref<Status> getStatus(Status::Type type);
    virtual bool hasStatus(Status::Type type) { return getStatus(type) != nullptr; }
    virtual void updateStatus();

    // Fields
    Tile *tile = nullptr;
    EntityOwner *owner = nullptr;
    bool dead = false;
    std::string key;
    // Credited with this entity's kills (a bomb's knocker).
    std::weak_ptr<Entity> creator;
    // The last entity that hit, damaged, knocked or crushed this one in the current turn.
    std::weak_ptr<Entity> attacker;
    bool indirectAttacker = false;
    DamageType magic = DamageType::NONE;
    int32_t alignment = ALIGNMENT_NEUTRAL;
    vuz::Ref<TileSprite> graphic;
    vuz::Ref<Mind> mind;
    vuz::Ref<Body> body;
    vuz::Ref<Locomotion> locomotion;
    vuz::Ref<Mortality> mortality;
    utility::Array<vuz::Ref<Interaction>> interactions{true, 4};
    utility::Array<vuz::Ref<Passive>> passives{false, 16};
    utility::Array<vuz::Ref<Passive>> intrinsicKillPassives{false, 16};
    utility::Array<vuz::Ref<Passive>> intrinsicMovePassives{false, 16};
    utility::Array<vuz::Ref<Passive>> intrinsicTurnCompletePassives{false, 16};
    std::set<Status::Type> immunitySet{Status::Type::DUMMY};
    utility::Array<vuz::Ref<Status>> statuses{false, 4};
    bool resetRotationAfterTween = false;
    bool delayTween = false;
    float tweenTime = 0;
    float timer = 0;
    Tween::TweenType tweenState = Tween::TweenType::NONE;
    float srcX = 0, srcY = 0, destX = 0, destY = 0;
    Tile *srcTile = nullptr, *destTile = nullptr;
    std::weak_ptr<Entity> tweenEntity;
    std::deque<Tween> tweenQueue;
    EntityListener tweenCompleteListener;

protected:
    // Registers with M once the entity is owned by a reference.
    void constructed() override;

private:
    void startTween(Tile *source, Tile *dest, Tween::TweenType type, EntityListener listener);
};

} // namespace zerel
