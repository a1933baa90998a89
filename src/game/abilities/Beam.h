#pragma once
// A ray of fire along one of the six directions that hurts every entity of the opposite side on its tiles. The
// wizard demon casts it; the spear turned staff shoots it.

#include "engine/ability/Ability.h"

namespace zerel {

class Beam : public Ability {
public:
    static constexpr const char *KEY = "BEAM";

    explicit Beam(Entity *owner);

    // The beam's effect does the work, through start.
    bool doUse(Tile *) override { return true; }
    void start(const TileList &tiles) override;
};

} // namespace zerel
