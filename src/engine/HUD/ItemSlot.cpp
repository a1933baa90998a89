/*
 * Ties an item to a slot in both directions: the slot holds the item, and the item's slot pointer
 * leads back here. setItem swaps the resource widget, picture and tint together, and later
 * resource changes come back through the widget to updateState. Because an item can go on naming a
 * slot that no longer holds it, named_ tracks such items weakly for the destructor and
 * takeItemsOf.
 */
#include "engine/HUD/ItemSlot.h"

#include "engine/HUD/HUD.h"
#include "engine/HUD/Resource.h"
#include "engine/HUD/Stat.h"
#include "engine/ability/Ability.h"
#include "engine/entity/Item.h"
#include "engine/entity/Player.h"
#include "engine/graphics/TileSprite.h"
#include "engine/managers/MM.h"
#include "engine/tile/Tile.h"
#include "engine/world/World.h"

namespace zerel {

ItemSlot::ItemSlot(HUD *hud, const std::string &key) : Slot(hud, false) {
    if (Tile::isSA_TILES()) emptyDrawable = getIcon(MM::INSTANCE().getTexture("item_" + key + "_disabled"));
    ItemSlot::updateItemGraphic();
    ItemSlot::updateImage();
    ItemSlot::updateState();
}

ItemSlot::~ItemSlot() {
    for (auto &weak : named_)
        if (auto named = weak.lock(); named && named->slot == this) named->slot = nullptr;
}

void ItemSlot::remember(const vuz::Ref<Item> &bound) {
    // Drops dead items, items that now name another slot and any earlier entry for this one, so an
    // item is listed at most once however often it is bound.
    std::erase_if(named_, [&](const std::weak_ptr<Item> &weak) {
        auto named = weak.lock();
        return !named || named->slot != this || named == bound;
    });
    named_.push_back(bound);
}

void ItemSlot::takeItemsOf(ItemSlot &other) {
    // The list is moved out before the walk, since remember changes named_ and would disturb the
    // loop if both slots were the same.
    std::vector<std::weak_ptr<Item>> named = std::move(other.named_);
    other.named_.clear();
    for (auto &weak : named)
        if (auto moved = weak.lock(); moved && moved->slot == &other) {
            moved->slot = this;
            remember(moved);
        }
}

void ItemSlot::setItem(const vuz::Ref<Item> &newItem) {
    // The old resource must let go of the widget while item and stat still describe the old
    // binding; otherwise it would go on updating a widget no longer shown.
    if (item && item->resource && stat) item->resource->removeStat(stat.get());
    if (!newItem || newItem->hidden) {
        item = nullptr;
        enabledColor = vuz::Color::WHITE;
        setStat(nullptr);
    } else {
        item = newItem;
        item->slot = this;
        remember(item);
        enabledColor = item->getColor();
        setStat(item->resource ? item->resource->getStat() : nullptr);
    }
    updateItemGraphic();
    // Needed although updateState can redraw too: that returns early when the disabled flag stays
    // the same, which would leave the previous item's picture.
    updateImage();
    updateState();
}

void ItemSlot::updateItemGraphic() {
    if (!item) {
        readyDrawable = nullptr;
        return;
    }
    readyDrawable = getIcon(item->graphic->getTextureRegion());
    if (Tile::isSA_TILES() && item->graphic->textureString)
        disabledDrawable = getIcon(MM::INSTANCE().getTexture(*item->graphic->textureString + "_disabled"));
}

void ItemSlot::updateState() {
    if (!item) return;
    // An item without a basic ability counts as enabled, so a tap on it can reach showMenu.
    bool now = item->basicAbility && !item->basicAbility->isUsable();
    if (now == disabled) return;
    disabled = now;
    updateImage();
    if (disabled)
        item->onUnavaliable();
    else
        item->onAvaliable();
}

void ItemSlot::useSlot() {
    if (disabled || isEmpty()) return;
    if (item->basicAbility)
        World::getNotNullInstance().player->activateAbility(item->basicAbility.get());
    else
        showMenu();
}

void ItemSlot::cancelSlot() {
    World::getNotNullInstance().player->clearTargeting();
}

} // namespace zerel
