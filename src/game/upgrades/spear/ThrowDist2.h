#pragma once
// An upgrade of the spear: the second step of throwing range.

#include "game/upgrades/Choice.h"

namespace zerel {

class ThrowDist2 : public Choice {
public:
    static vuz::Ref<Choice> create();

    int32_t getCost() override { return 1; }
    void doEffectOnTarget(Entity *target) override;
    std::string getName() override;
    std::optional<std::string> getDesc() override;
};

} // namespace zerel
