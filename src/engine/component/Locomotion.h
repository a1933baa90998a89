#pragma once
// How an entity may move: whether it walks or flies, and which neighbouring tiles it may step to this turn.
// HumanLocomotion walks, BirdLocomotion flies, WolfLocomotion walks two steps.

#include <vector>

#include "vuz/utils/Object.h"

namespace zerel {

class Entity;
class Tile;

class Locomotion : public vuz::Object {
public:
    Locomotion() = default;
    explicit Locomotion(Entity *owner) : owner(owner) {}
    virtual bool canWalk() const = 0;
    virtual bool canFly() const = 0;
    virtual std::vector<vuz::Ref<Tile>> getMovableTiles() = 0;

    Entity *owner = nullptr;

protected:
    // The neighbours of the tile where the owner may be added and which this locomotion can path, in order.
    void appendMovable(Tile &from, std::vector<vuz::Ref<Tile>> &out);
};

class HumanLocomotion : public Locomotion {
public:
    using Locomotion::Locomotion;
    bool canWalk() const override { return true; }
    bool canFly() const override { return false; }
    std::vector<vuz::Ref<Tile>> getMovableTiles() override;
};

class BirdLocomotion : public Locomotion {
public:
    using Locomotion::Locomotion;
    bool canWalk() const override { return false; }
    bool canFly() const override { return true; }
    std::vector<vuz::Ref<Tile>> getMovableTiles() override;
};

class WolfLocomotion : public Locomotion {
public:
    using Locomotion::Locomotion;
    bool canWalk() const override { return true; }
    bool canFly() const override { return false; }
    // Each movable neighbour, followed by its own movable neighbours (tiles may repeat).
    std::vector<vuz::Ref<Tile>> getMovableTiles() override;
};

} // namespace zerel
