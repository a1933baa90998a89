#pragma once
// An upgrade of the spear: the third step of throwing range.

#include "game/upgrades/Choice.h"

namespace zerel {

class ThrowDist3 : public Choice {
public:
    static vuz::Ref<Choice> create();

    int32_t getCost() override { return 2; }
    void doEffectOnTarget(Entity *target) override;
    std::string getName() override;
    std::optional<std::string> getDesc() override;
};

} // namespace zerel
