#pragma once
// The warrior as the world, the abilities and the minds reach it: the turn bookkeeping the turn machine reads
// and the hooks it calls at fixed points of a turn. The full warrior (resources, kit, selection and
// targeting, the paper doll, its death ending the run) extends these hooks.

#include <vector>

#include "engine/entity/Entity.h"
#include "engine/entity/EntityOwner.h"

namespace zerel {

class Ability;

class Player : public Entity, public EntityOwner {
public:
    // The player's turn
    // Marks the turn as taken; a second mark in one turn only logs "turn already taken".
    virtual void setTurnTaken();
    virtual bool isTurnTaken() { return turnTaken; }
    // The world's turn steps: start of the player's turn, one queued move step, its end, the interaction
    // with the tile it ends on (true while an interaction menu waits), the distance map the minds use, a
    // new level, and dropping the queued moves.
    virtual void onTurnStart() { turnTaken = false; }
    virtual void executeQueue() {}
    void onTurnComplete() override { Entity::onTurnComplete(); }
    virtual bool interactWithCurrentTile() { return false; }
    virtual void updateMonsterDistMap() {}
    virtual void onLevelChanged() {}
    virtual void clearQueue() {}

    // Selection and targeting, as the frame's overlays read them
    virtual bool isTargetingAbility() { return false; }
    virtual bool hasSelection() { return false; }
    virtual bool hasTargetingEntity() { return false; }
    virtual void renderSelectedOverlay(vuz::Batch &, float) {}
    // Arms a targeting ability chosen from the item menu.
    virtual void setTargeting(Ability *) {}

    // Holding items
    bool addEntity(const vuz::Ref<Entity> &entity) override;
    bool removeEntity(const vuz::Ref<Entity> &entity) override;
    Tile *getTile() override { return Entity::getTile(); }

    bool bonusTurn = false;
    bool turnTaken = false;
    bool skipTileInteraction = false;
    std::vector<vuz::Ref<Entity>> items;
};

} // namespace zerel
