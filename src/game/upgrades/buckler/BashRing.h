#pragma once
// An upgrade of the buckler: the bash hits every neighbour of the warrior, replacing the cone.

#include "game/upgrades/Choice.h"

namespace zerel {

class BashRing : public Choice {
public:
    static vuz::Ref<Choice> create();

    void doEffectOnTarget(Entity *target) override;
};

} // namespace zerel
