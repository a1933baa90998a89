#pragma once
// An entity's physical presence: whether it blocks its tile, lets sight through or stands in for the terrain,
// and what a knock does to it. HumanBody is pushed, shoved and crushed; ImmovableBody never moves; TerrainBody
// stands in for a terrain (a ladder is floor).

#include <cstdint>

#include "engine/component/Component.h"

namespace zerel {

class Entity;
class Terrain;
class Tile;

class Body : public Component {
public:
    Body() = default;
    Body(Entity *owner, bool blocks) : owner(owner), blocks(blocks) {}

    // Pushes the owner away from a tile by up to distance tiles.
    virtual void knockAwayfrom(Tile *from, int32_t distance) = 0;
    // One step of a knock in a direction (0..5); pushed when another knocked body shoves this one.
    virtual bool knockInDir(int32_t dir, bool pushed) = 0;
    // After a knock, a body that cannot stay above its tile falls.
    virtual void checkFlying();
    virtual void fallInLava();
    // In the legacy art such a body is drawn without the tile's base beneath it.
    bool replacesTerrain() const { return replacesTerrain_; }

    Entity *owner = nullptr;
    // Set during the intermediate steps of a multi-tile knock, so the body passes over pits.
    bool forcedFlying = false;
    bool blocks = false;
    bool passable = true;
    bool transparent = true;
    bool replacesTerrain_ = false;
};

class HumanBody : public Body {
public:
    HumanBody() = default;
    HumanBody(Entity *owner, bool blocks, bool canKnockOverPits)
        : Body(owner, blocks), canKnockOverPits(canKnockOverPits) {}

    void knockAwayfrom(Tile *from, int32_t distance) override;
    bool knockInDir(int32_t dir, bool pushed) override;
    // Slides to one of the two tiles beside the direction; one random draw when both are open.
    bool knockAside(int32_t dir);
    bool knockTo(Tile *tile);
    void crushOccured(Entity *entity);
    void tweenCompleteChecks();

    // During a knock of several tiles the steps move without animation and one tween shows the whole way.
    bool mergingTweens = false;
    bool canKnockOverPits = false;

    // How many bodies a shove may pass on before the chain stops: a wall of bodies cannot be pushed through
    // the board, and each shove in a chain moves at least one body or fails.
    static constexpr int32_t MAX_CHAIN = 12;

private:
    bool knockInDir(int32_t dir, bool pushed, int32_t depth);
    bool knockAside(int32_t dir, int32_t depth);
};

class ImmovableBody : public Body {
public:
    ImmovableBody(Entity *owner, bool blocks) : Body(owner, blocks) { passable = !blocks; }
    void knockAwayfrom(Tile *, int32_t) override {}
    bool knockInDir(int32_t, bool) override { return false; }
};

class TerrainBody : public ImmovableBody {
public:
    TerrainBody(Entity *owner, Terrain &terrain);
    Terrain *terrain;
};

} // namespace zerel
