#pragma once
// What holds entities: a tile (what stands on it) or the player (what it carries).

#include "vuz/utils/Object.h"

namespace zerel {

class Entity;
class Tile;

class EntityOwner {
public:
    virtual ~EntityOwner() = default;
    virtual bool addEntity(const vuz::Ref<Entity> &entity) = 0;
    virtual bool removeEntity(const vuz::Ref<Entity> &entity) = 0;
    virtual Tile *getTile() = 0;
};

} // namespace zerel
