#pragma once
// A passive cut at a blocker, fired by something else (never aimed by the player).

#include "engine/ability/Ability.h"

namespace zerel {

class SlashAttack : public Ability {
public:
    explicit SlashAttack(Entity *user);

    bool doUseOnTile(Tile *target) override;
};

} // namespace zerel
