#pragma once
// The warrior, as the HUD reaches it: its three items, its inspect ability, its targeting and status.

#include <optional>
#include <string>

#include "engine/entity/Entity.h"

namespace zerel {

class Ability;
class InspectAbility;
class Item;

class Player : public Entity {
public:
    vuz::Ref<InspectAbility> inspect;
    vuz::Ref<Item> shield, sandals, spear;
    bool crowned = false, hasFleece = false;

    // The status line, or none to show the mode's.
    virtual std::optional<std::string> getStatus() { return std::nullopt; }
    // The tutorial's pointing hint on a board tile; null clears it.
    virtual void setTutorialTileTappy(Tile *) {}
    virtual bool hasTappyTile() { return false; }
    // The armed ability, or null.
    virtual Ability *getTargeting() { return nullptr; }
    virtual void setTargeting(Ability *) {}
    // Disarm or arm an item ability; both report back through HUD::setSlotInUse.
    virtual void clearTargeting() {}
    virtual void activateAbility(Ability *) {}
};

} // namespace zerel
