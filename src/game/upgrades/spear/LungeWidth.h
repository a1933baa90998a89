#pragma once
// An upgrade of the spear: a move that does not end on a straight line lunges at the two tiles beside its last step.

#include "game/upgrades/Choice.h"

namespace zerel {

class LungeWidth : public Choice {
public:
    static vuz::Ref<Choice> create();

    void doEffectOnTarget(Entity *target) override;
};

} // namespace zerel
