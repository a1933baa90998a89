#pragma once
// Something the warrior carries in a slot (the spear, the sandals, the shield, consumables): a slot type,
// abilities, an optional resource, a HUD slot and paper-doll art; lying on the board it offers a pickup.

#include <optional>
#include <string>
#include <vector>

#include "engine/component/Interaction.h"
#include "engine/entity/Entity.h"
#include "engine/managers/MM.h"

namespace zerel {

class ItemSlot;
class Resource;

class Item : public Entity {
public:
    // Only HAND and HEAD items have paper-doll art.
    enum class SlotType { HAND, HEAD, MISC, TEMP, BAG };

    // Not automatic: an item on the player's tile is offered in the menu of its interactions.
    class Pickup : public Interaction {
    public:
        std::string getName() override { return "Pickup"; }
        // Only a holder of items (the player) picks up; the item's new owner is the user.
        bool activate(vuz::Object *target, Entity *user) override;
    };

    Item();
    void constructed() override;

    // Shared by every item's creation: key, art "item_" + key in lower case, slot type, doll art, and the
    // pickup as the only interaction.
    static void init(Item &item, const std::string &key, const vuz::Color &color, SlotType slotType);

    void restore() override;
    virtual void loadDollRegions();
    // Hooks the HUD slot calls when the item becomes usable or unusable.
    virtual void onAvaliable() {}
    virtual void onUnavaliable() {}
    virtual void removeFromSlot();
    virtual void consume();
    virtual void flashHudSlot();

    std::vector<vuz::Ref<Ability>> abilities;
    vuz::Ref<Ability> basicAbility, bumpAbility;
    vuz::Ref<MM::Regions> dollRegions;
    // The content's drop ability for this item.
    vuz::Ref<Ability> drop;
    vuz::Ref<Interaction> pickup;
    vuz::Ref<Resource> resource;
    std::string resourceString;
    // The HUD slot it is bound to (the HUD owns it).
    ItemSlot *slot = nullptr;
    SlotType slotType = SlotType::MISC;
    bool hidden = false, noArm = false, offHand = false, usedByPlayer = false;
};

} // namespace zerel
