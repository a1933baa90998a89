#pragma once
// An upgrade of the spear: the spear flies one tile further (the staff's beam reaches further and wider).

#include "game/upgrades/Choice.h"

namespace zerel {

class Spear;

class ThrowDist : public Choice {
public:
    static vuz::Ref<Choice> create();

    void doEffectOnTarget(Entity *target) override;
    // The staff's texts once the spear shoots the beam.
    std::string getName() override;
    std::optional<std::string> getDesc() override;

    // The warrior's spear shoots the beam; false without a world or a warrior.
    static bool playerHasBeam();
    // One step of range for the throw and for the beam's reach and width (the range steps and the beam).
    static void extendRange(Spear &spear);
};

} // namespace zerel
