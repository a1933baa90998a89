#pragma once
// An upgrade of the buckler: one turn less between bashes.

#include "game/upgrades/Choice.h"

namespace zerel {

class BashCD : public Choice {
public:
    static vuz::Ref<Choice> create();

    void doEffectOnTarget(Entity *target) override;
};

} // namespace zerel
