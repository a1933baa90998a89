#pragma once
// An upgrade of the buckler: another turn less between bashes.

#include "game/upgrades/Choice.h"

namespace zerel {

class BashCD2 : public Choice {
public:
    static vuz::Ref<Choice> create();

    int32_t getCost() override { return 1; }
    void doEffectOnTarget(Entity *target) override;
};

} // namespace zerel
