#pragma once
// How an entity may move: over walkable ground, over anything flyable, or both.

#include "engine/component/Component.h"

namespace zerel {

class Locomotion : public Component {
public:
    Locomotion(bool walk, bool fly) : walk_(walk), fly_(fly) {}
    virtual bool canWalk() const { return walk_; }
    virtual bool canFly() const { return fly_; }

private:
    bool walk_, fly_;
};

} // namespace zerel
