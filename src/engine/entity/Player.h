#pragma once
// The warrior as the world, the abilities, the minds and the HUD reach it: the turn bookkeeping the turn
// machine reads and the hooks it calls at fixed points of a turn, its three items, its inspect ability, its
// targeting and its status line. The full warrior (resources, kit, selection and targeting, the paper doll,
// its death ending the run) extends these hooks.

#include <optional>
#include <string>
#include <vector>

#include "engine/entity/Entity.h"
#include "engine/entity/EntityOwner.h"

namespace zerel {

class Ability;
class InspectAbility;
class Item;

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

    // Selection and targeting, as the frame's overlays and the HUD read them
    virtual bool isTargetingAbility() { return false; }
    virtual bool hasSelection() { return false; }
    // The board's touches: select a tile or none, then act on the selection (forced: at once, skipping a
    // pending confirmation).
    virtual void setSelected(Tile *) {}
    virtual void activateSelected(bool) {}
    virtual bool hasTargetingEntity() { return false; }
    virtual void renderSelectedOverlay(vuz::Batch &, float) {}
    // The armed ability, or null.
    virtual Ability *getTargeting() { return nullptr; }
    // Arms a targeting ability chosen from the item menu.
    virtual void setTargeting(Ability *) {}
    // Disarm or arm an item ability; both report back through HUD::setSlotInUse.
    virtual void clearTargeting() {}
    virtual void activateAbility(Ability *) {}
    // The status line, or none to show the mode's.
    virtual std::optional<std::string> getStatus() { return std::nullopt; }
    // The tutorial's pointing hint on a board tile; null clears it.
    virtual void setTutorialTileTappy(Tile *) {}
    virtual bool hasTappyTile() { return false; }

    // Remakes the warrior's shared art (selection outline, pointing hand) for the new tile metrics; called
    // by Tile::resize(bool). Nothing to remake until the warrior has that art.
    static void resize() {}

    // Holding items
    bool addEntity(const vuz::Ref<Entity> &entity) override;
    bool removeEntity(const vuz::Ref<Entity> &entity) override;
    Tile *getTile() override { return Entity::getTile(); }

    bool bonusTurn = false;
    bool turnTaken = false;
    bool skipTileInteraction = false;
    std::vector<vuz::Ref<Entity>> items;
    vuz::Ref<InspectAbility> inspect;
    vuz::Ref<Item> shield, sandals, spear;
    bool crowned = false, hasFleece = false;
};

} // namespace zerel
