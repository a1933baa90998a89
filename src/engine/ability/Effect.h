#pragma once
// The timed visual of one ability use, queued in the world so that the monsters' actions play one after
// another: it starts (sound, the ability's start hook, its first drawing), the world waits until it reports
// completion, then starts the next. Kinds: BeamEffect, MeleeEffect, ShootEffect. An ability keeps one effect
// object for all its uses.

#include <vector>

#include "vuz/utils/Object.h"

namespace zerel {

class Ability;
class Entity;
class Tile;

class Effect : public vuz::Object {
public:
    class BeamEffect;
    class MeleeEffect;
    class ShootEffect;

    static inline bool VERBOSE = false;

    // Binds the effect to a use and appends it to the world's queue.
    virtual void init(Ability *creator, Tile *src, Tile *dst);
    // Starts the effect once; later calls do nothing.
    virtual void start();
    virtual void startDrawing() = 0;
    virtual bool isComplete() { return complete; }

    // Queued and not yet started: using the ability again now would drop this use.
    bool isQueuedAndWaiting() const { return queued_ && waitingToStart; }
    // The world dropped it from its queue; what it held for the queued use (ability, user, tiles) is let go.
    void dequeued();

    Tile *srcTile = nullptr;
    Tile *dstTile = nullptr;
    std::vector<vuz::Ref<Tile>> affectedTiles;
    Ability *creator = nullptr;
    bool waitingToStart = false;
    bool complete = false;

private:
    // While queued, the ability and its user live on even when the user dies before its effect plays.
    vuz::Ref<Ability> heldCreator_;
    vuz::Ref<Entity> heldUser_;
    bool queued_ = false;
};

// Marks every affected tile with fire, 0.02 s apart, then lands the hit; complete when no mark is left.
class Effect::BeamEffect : public Effect {
public:
    void startDrawing() override;
    bool isComplete() override;
};

// Releases the user's held tweens; complete when the user stops moving.
class Effect::MeleeEffect : public Effect {
public:
    void startDrawing() override;
    bool isComplete() override;
};

// Flies the ability's projectile to the target; complete when it arrives.
class Effect::ShootEffect : public Effect {
public:
    void startDrawing() override;
};

} // namespace zerel
