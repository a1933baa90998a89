/*
 * Sets an item up with its art and its pickup, and unbinds it from holder and HUD slot. The key
 * and slot type decide which art is loaded, so init sets them first and restore loads the doll art
 * again from them.
 */
#include "engine/entity/Item.h"

#include <algorithm>

#include "engine/HUD/ItemSlot.h"
#include "engine/HUD/Resource.h"
#include "engine/ability/Ability.h"
#include "engine/common/L.h"
#include "engine/entity/EntityOwner.h"
#include "engine/graphics/TileSprite.h"

namespace zerel {

namespace {
std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}
} // namespace

bool Item::Pickup::activate(vuz::Object *target, Entity *user) {
    // A user that is no EntityOwner casts to null, so the pickup is refused before any sound
    // plays.
    auto *holder = dynamic_cast<EntityOwner *>(user);
    auto *item = dynamic_cast<Entity *>(target);
    if (!holder || !item) return false;
    MM::INSTANCE().playSound("pickup");
    return item->setOwner(holder);
}

Item::Item() : pickup(vuz::make<Pickup>()) {}

void Item::constructed() {
    Entity::constructed();
    pickup->owner = this;
}

void Item::init(Item &item, const std::string &key, const vuz::Color &color, SlotType slotType) {
    item.key = key;
    // The key "SPEAR" gives "item_spear" here and "doll_spear" in loadDollRegions.
    item.graphic->set("item_" + lower(key), color);
    item.slotType = slotType;
    item.loadDollRegions();
    item.interactions.clear();
    item.interactions.add(item.pickup);
}

void Item::restore() {
    Entity::restore();
    loadDollRegions();
}

void Item::loadDollRegions() {
    if (slotType == SlotType::HAND || slotType == SlotType::HEAD)
        dollRegions = MM::INSTANCE().getTextureRegions("doll_" + lower(key));
}

void Item::removeFromSlot() {
    L::debug(this, "removing from slot");
    if (slot) slot->setItem(nullptr);
}

void Item::consume() {
    L::debug(this, "consumed");
    setOwner(nullptr);
    // Sets the flag directly instead of calling setDead, so a used-up item is not reported as a
    // death.
    dead = true;
}

void Item::flashHudSlot() {
    if (slot) slot->flash();
}

} // namespace zerel
