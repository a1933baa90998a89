#pragma once
// One requested movement of an entity between two tiles, kept while another movement still plays; and the
// callback an entity runs when its movement completes (for a blow, at its half-way point).

#include <functional>

namespace zerel {

class Entity;
class Tile;

// Called with the entity whose tween completed.
using EntityListener = std::function<void(Entity &)>;

class Tween {
public:
    // Walking and knocks, projectiles, lobs and leaps, melee blows, and projectiles that follow their target.
    enum class TweenType { NONE, LINEAR, SHOOT, ARC, BUMP, HOMING };

    Tween(Tile *source, Tile *dest, TweenType type, EntityListener listener)
        : dest(dest), source(source), tweenCompleteListener(std::move(listener)), type(type) {}

    Tile *dest;
    Tile *source;
    EntityListener tweenCompleteListener;
    TweenType type;

    static const char *nameOf(TweenType type);
};

} // namespace zerel
