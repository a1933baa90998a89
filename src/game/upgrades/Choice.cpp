/*
 * Supplies the default behaviour that upgrade kinds inherit. Activating a choice leads to
 * takeChoice, which applies the effect, lets a running descent record it and then refreshes the
 * mark on the item's slot. The item type drives much of the rest: it picks the target on the
 * warrior, the icon and the place in sorted lists. Texts are found through the key, so a choice
 * without one throws as soon as its name is asked for.
 */
#include "game/upgrades/Choice.h"

#include "engine/HUD/ItemSlot.h"
#include "engine/HUD/Resource.h"
#include "engine/ZerelGame.h"
#include "engine/common/C.h"
#include "engine/common/L.h"
#include "engine/common/Unlock.h"
#include "engine/entity/Item.h"
#include "engine/entity/Player.h"
#include "engine/graphics/ColoredTextureRegionDrawable.h"
#include "engine/managers/MM.h"
#include "engine/tile/Tile.h"
#include "engine/world/World.h"
#include "game/mode/DescentTurnFlags.h"
#include "vuz/utils/Exceptions.h"
#include "vuz/utils/Text.h"

namespace zerel {

Choice::Choice() = default;
Choice::~Choice() = default;

std::string Choice::getName() {
    return MM::format("CHOICE_" + getKey() + "_NAME");
}

std::optional<std::string> Choice::getDesc() {
    return MM::format("CHOICE_" + getKey() + "_DESC");
}

bool Choice::activate(vuz::Object *, Entity *) {
    takeChoice();
    return true;
}

// Without a game object the answer is no, which also makes updateHUD do nothing.
bool Choice::isIconDrawn() {
    auto *game = ZerelGame::getInstanceOrNull();
    return icon.has_value() && game && game->isShowPrayerIcons();
}

int32_t Choice::getSortOrder() {
    switch (itemType) {
    case ItemType::SPEAR:
        return 8;
    case ItemType::BOOTS:
        return 9;
    case ItemType::BUCKLER:
        return 10;
    case ItemType::NONE:
        break;
    }
    return 4;
}

// The sort order decides first: a spear choice against a sandals one gives 8 - 9 = -1. On a tie
// the keys decide, and a key that is a prefix of the other comes first: "BASH_CD" against
// "BASH_CD2" gives 7 - 8 = -1.
int32_t Choice::compareTo(Choice &other) {
    int32_t mine = getSortOrder(), theirs = other.getSortOrder();
    if (mine != theirs) return mine - theirs;
    // Code unit by code unit, as the keys' UTF-16 text compares.
    std::u16string a = vuz::toUtf16(getKey()), b = vuz::toUtf16(other.getKey());
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; i++)
        if (a[i] != b[i]) return static_cast<int32_t>(a[i]) - static_cast<int32_t>(b[i]);
    return static_cast<int32_t>(a.size()) - static_cast<int32_t>(b.size());
}

// The cost must stay below the health, so paying it never takes the last point: with health 3, a
// cost of 2 is allowed and a cost of 3 is not. The mid-game test comes first because the line
// after it needs a world.
bool Choice::isDisabled() {
    if (!World::isInstanceMidGame()) return false;
    auto &player = World::getNotNullInstance().player;
    return player && getCost() >= player->health->getValue();
}

// Does not check isDisabled, and neither does activate, so the caller must. The effect is applied
// before the descent charges the cost, and outside a descent nothing is charged here.
void Choice::takeChoice() {
    L::debug(this, "taken");
    doEffect();
    // The descent pays the prayer's cost and records it.
    if (DescentTurnFlags *descent = DescentTurnFlags::current()) descent->onChoiceMade(*this);
    updateHUD();
}

void Choice::updateHUD() {
    if (!isIconDrawn()) return;
    auto *item = dynamic_cast<Item *>(getTarget());
    if (item && item->slot) item->slot->setIcon(iconIndex, getIconDrawable());
}

void Choice::doEffect() {
    doEffectOnTarget(getTarget());
}

// Reached when a kind overrides neither this nor doEffect. It only logs, so takeChoice still goes
// on to record the choice.
void Choice::doEffectOnTarget(Entity *) {
    L::error(this, "doEffectOnTarget not overridden");
}

std::string Choice::getKey() {
    if (!key) throw vuz::StateException(toString() + " has null key");
    return *key;
}

bool Choice::isUnlocked() {
    return !unlock_ || unlock_->isComplete();
}

// Item choices have an icon in both art sets: SA tiles use a separate "_disabled" picture, while
// the other set tints one picture by hue and does not show the disabled state. A choice without an
// item gets a skull with SA tiles and null otherwise, so callers must accept null.
vuz::Ref<vuz::Drawable> Choice::getDrawable(bool forceEnabled) {
    bool disabled = !forceEnabled && isDisabled();
    const char *name = nullptr;
    int hue = 0;
    switch (itemType) {
    case ItemType::BUCKLER:
        name = "item_buckler", hue = 0;
        break;
    case ItemType::BOOTS:
        name = "item_boots", hue = 30;
        break;
    case ItemType::SPEAR:
        name = "item_spear", hue = 60;
        break;
    case ItemType::NONE:
        break;
    }
    auto &mm = MM::INSTANCE();
    if (name) {
        if (!Tile::isSA_TILES()) return mm.getIcon(name, C::hColor(hue));
        return mm.getIcon(disabled ? std::string(name) + "_disabled" : std::string(name), C::white());
    }
    if (!Tile::isSA_TILES()) return nullptr;
    return mm.getDrawable(disabled ? "ui_skull_empty" : "ui_skull_full", C::white());
}

vuz::Ref<vuz::Drawable> Choice::getIconDrawable() {
    return MM::INSTANCE().getDrawable(icon.value_or(""), C::white());
}

// A choice without an unlock record borrows the shared always-complete one, so it shows as
// unlocked.
vuz::Ref<vuz::Drawable> Choice::getAvaliableDrawable() {
    return (unlock_ ? unlock_ : Unlock::ALWAYS_COMPLETE())->getDrawable();
}

void Choice::unlock() {
    if (unlock_) unlock_->setComplete();
}

// The item type is tested before the world is touched, so a general choice can be asked without a
// world, while an item choice needs one. The pointer is not owning: the item belongs to the
// warrior, and it may be null.
Entity *Choice::getTarget() {
    if (itemType == ItemType::NONE) return nullptr;
    auto &player = World::getNotNullInstance().player;
    if (!player) return nullptr;
    switch (itemType) {
    case ItemType::BUCKLER:
        return player->shield.get();
    case ItemType::BOOTS:
        return player->sandals.get();
    case ItemType::SPEAR:
        return player->spear.get();
    case ItemType::NONE:
        break;
    }
    return nullptr;
}

} // namespace zerel
