#pragma once
// Two steps in one turn to a tile exactly two away, through a free tile between.

#include "engine/ability/Ability.h"

namespace zerel {

class DoubleMove : public Ability {
public:
    explicit DoubleMove(Entity *user);

    // The user could stand and move on the tile.
    virtual bool canPathTo(Tile *tile);
    bool doUse(Tile *target) override;
    float getScore(Tile *) override { return 0.0f; }
    Tile *getNewLocation(Tile *target) override { return target; }
    vuz::Ref<Entity> getTargetingEntity() override;

    // The rule shared with the move-and-strike: the user may be added to the tile and its locomotion paths it.
    static bool isStep(Entity &user, Tile *tile);
    // The first tile half way from the user to the target that is a step for the user, or none.
    static Tile *firstStepBetween(Entity &user, Tile *target);
    // Walks to the midpoint and on to the target.
    void doMove(Tile *mid, Tile *target);
};

} // namespace zerel
