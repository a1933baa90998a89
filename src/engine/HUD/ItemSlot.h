#pragma once
// A HUD slot bound to one of the warrior's items: its picture, its resource's widget and whether its basic
// ability can be used now. Tapping arms that ability.

#include <memory>
#include <string>
#include <vector>

#include "engine/HUD/Slot.h"

namespace zerel {

class Item;

class ItemSlot : public Slot {
public:
    vuz::Ref<Item> item;

    ItemSlot(HUD *hud, const std::string &key);
    // An item it was bound to that still names it (a thrown spear keeps its slot) names none from now on.
    ~ItemSlot() override;

    // Binds the item (a hidden one counts as none) and shows its picture and resource; null unbinds.
    virtual void setItem(const vuz::Ref<Item> &newItem);
    virtual void updateItemGraphic();
    virtual const vuz::Ref<Item> &getItem() const { return item; }
    // Every item that names the other slot, bound there or not, names this one instead (a new display taking
    // over from the old).
    void takeItemsOf(ItemSlot &other);

    // Usable exactly when the basic ability is; the item hears of every change.
    void updateState() override;
    void useSlot() override;
    void cancelSlot() override;
    bool isEmpty() override { return !item; }

protected:
    // A slot with no parts, for recording stand-ins.
    ItemSlot() = default;

private:
    // The items bound here since the slot was made; those that still name it are the ones to hand over.
    std::vector<std::weak_ptr<Item>> named_;
    void remember(const vuz::Ref<Item> &bound);
};

} // namespace zerel
