#pragma once
// An upgrade of the buckler: the bash knocks one tile further.

#include "game/upgrades/Choice.h"

namespace zerel {

class BashForce : public Choice {
public:
    static vuz::Ref<Choice> create();

    void doEffectOnTarget(Entity *target) override;
};

} // namespace zerel
