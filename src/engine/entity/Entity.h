#pragma once
// Anything that stands on a board tile or is carried: registered in Entity::M while it lives, drawn by its
// sprite, placed on a tile through the tile's own rules. The kinds decide whether they block the tile or let
// others pass, and what they look like.

#include <string>

#include "engine/component/Status.h"
#include "engine/managers/Manager.h"
#include "vuz/graphics/Color.h"
#include "vuz/utils/Object.h"

namespace vuz {
class Batch;
}

namespace zerel {

class Body;
class EntityOwner;
class Locomotion;
class Mortality;
class Tile;
class TileSprite;

class Entity : public vuz::Object {
public:
    Entity();
    ~Entity() override;

    // Every live entity; freed entities leave it at the next read.
    static Manager<Entity> M;

    // Whether the entity keeps others off its tile, and whether others may pass through it.
    virtual bool isBlocker() { return false; }
    virtual bool isPassable() { return true; }
    virtual bool isShielded() { return false; }
    virtual bool hasStatus(Status::Type) { return false; }
    // The colour a covered base is tinted with in the legacy art.
    virtual vuz::Color getColor();
    virtual void setXY(float x, float y);
    // Forgets the tile it stood on (the tile has already let it go).
    virtual void unSetTile() { tile = nullptr; }
    virtual void render(vuz::Batch &batch, float delta);

    Tile *tile = nullptr;
    EntityOwner *owner = nullptr;
    bool dead = false;
    std::string key;
    vuz::Ref<TileSprite> graphic;
    vuz::Ref<Body> body;
    vuz::Ref<Locomotion> locomotion;
    vuz::Ref<Mortality> mortality;

protected:
    // Registers with M once the entity is owned by a reference.
    void constructed() override;
};

} // namespace zerel
