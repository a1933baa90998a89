#pragma once
// Something the warrior carries in a slot, as its HUD slot reaches it: its abilities, its resource and the
// hooks the slot calls when the item becomes usable or unusable.

#include <vector>

#include "engine/entity/Entity.h"

namespace zerel {

class Ability;
class ItemSlot;
class Resource;

class Item : public Entity {
public:
    // Shown in the item's slot menu.
    std::vector<vuz::Ref<Ability>> abilities;
    // Used when its slot is tapped.
    vuz::Ref<Ability> basicAbility;
    // Its charges or cool-down, shown under its slot picture; null for none.
    vuz::Ref<Resource> resource;
    // The HUD slot it is bound to.
    ItemSlot *slot = nullptr;
    // A hidden item leaves its slot empty.
    bool hidden = false;

    virtual void onAvaliable() {}
    virtual void onUnavaliable() {}
};

} // namespace zerel
