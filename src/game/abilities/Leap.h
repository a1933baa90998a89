#pragma once
// The sandals' jump over exactly two tiles, paid with 50 energy. Upgrades let it land on a monster and crush
// it (striking), stun everything around the landing (stunning) or grant a bonus turn (swiftness).

#include "engine/ability/Ability.h"

namespace zerel {

class Leap : public Ability {
public:
    static constexpr const char *KEY = "LEAP";

    // Runs when the warrior lands: the crush, the knocks and stuns around the landing tile, the descent's flag.
    class LandingListener {
    public:
        LandingListener(vuz::Ref<Leap> leap, vuz::Ref<Entity> crushed, Tile *target)
            : leap(std::move(leap)), crushed(std::move(crushed)), target(target) {}
        void handle(Entity &landed);

        vuz::Ref<Leap> leap;
        vuz::Ref<Entity> crushed;
        Tile *target;
    };

    explicit Leap(Item *boots);

    bool doUse(Tile *target) override;
    // Not on the bonus turn a swift leap gave.
    bool isUsable() override;
    vuz::Ref<Entity> getTargetingEntity() override;
    TileList getAffectedTiles(Tile *target) override;
    using Ability::getTargetableTiles;
    TileList getTargetableTiles(Tile *origin, bool ignoreObstacles) override;
    Tile *getNewLocation(Tile *target) override { return target; }
    bool strikesOnLanding(Tile *target) override;
    bool didStrikeOnLanding() override { return didStrike; }

    virtual void upgradeStriking() { striking = true; }
    virtual void upgradeStunning();
    virtual void upgradeSwiftness() { swiftness = true; }

    // A striking leap may land on a livable tile that is free or holds a monster.
    bool isTargetableWithStriking(Tile *tile);

    bool stunning = false;
    bool striking = false;
    bool swiftness = false;
    // The leap in progress lands on a monster.
    bool didStrike = false;
};

} // namespace zerel
