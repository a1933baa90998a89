#pragma once
// A HUD slot that shows an item and the state of its ability; the display implements it.

#include "vuz/utils/Object.h"

namespace zerel {

class Item;

class ItemSlot : public vuz::Object {
public:
    // Binds the item and shows its icon; null unbinds.
    virtual void setItem(const vuz::Ref<Item> &item) = 0;
    // Usable, in use, cooling down or disabled, recomputed.
    virtual void updateState() = 0;
    // Flashes the slot (one of its item's abilities was used).
    virtual void flash() = 0;
};

} // namespace zerel
