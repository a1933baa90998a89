#pragma once
// A HUD slot bound to one of the warrior's items: its picture, its resource's widget and whether its basic
// ability can be used now. Tapping arms that ability.

#include <string>

#include "engine/HUD/Slot.h"

namespace zerel {

class Item;

class ItemSlot : public Slot {
public:
    vuz::Ref<Item> item;

    ItemSlot(HUD *hud, const std::string &key);

    // Binds the item (a hidden one counts as none) and shows its picture and resource; null unbinds.
    virtual void setItem(const vuz::Ref<Item> &newItem);
    virtual void updateItemGraphic();
    virtual const vuz::Ref<Item> &getItem() const { return item; }

    // Usable exactly when the basic ability is; the item hears of every change.
    void updateState() override;
    void useSlot() override;
    void cancelSlot() override;
    bool isEmpty() override { return !item; }

protected:
    // A slot with no parts, for recording stand-ins.
    ItemSlot() = default;
};

} // namespace zerel
