/*
 * Builds the upgrade's choice from a row and, when the choice is applied to a spear, makes one
 * Follow item and stores it as the postThrowItem of the spear's javlin. The item and its ability
 * hold the spear through weak pointers, so neither keeps it alive and every use has to lock the
 * pointer again.
 */
#include "game/upgrades/spear/ThrowFollow.h"

#include "engine/common/C.h"
#include "engine/entity/Player.h"
#include "engine/tile/Tile.h"
#include "engine/world/World.h"
#include "game/abilities/Throw.h"
#include "game/items/Spear.h"
#include "game/upgrades/ChoiceRow.h"
#include "game/upgrades/spear/ThrowBeam.h"
#include "game/upgrades/spear/ThrowRecall.h"

namespace zerel {

vuz::Ref<Choice> ThrowFollow::create() {
    auto choice = vuz::make<ThrowFollow>();
    ChoiceRow{"THROW_FOLLOW",
              ItemType::SPEAR,
              0,
              "icon_arrow_right",
              2,
              0,
              true,
              {},
              {typeid(ThrowBeam), typeid(ThrowRecall)},
              "CHOICE_THROW_FOLLOW",
              0}
        .applyTo(*choice);
    return choice;
}

void ThrowFollow::doEffectOnTarget(Entity *target) {
    auto *spear = dynamic_cast<Spear *>(target);
    if (!spear) return;
    auto follow = Follow::create(spear);
    // ThrowRecall writes the same field, so whichever of the two is applied last decides the item.
    spear->javlin->postThrowItem = follow;
    // Taken while the spear lies on the board: the warrior can run to it at once.
    Player *player = World::getNotNullInstance().player.get();
    if (!player->hasSpear()) follow->setOwner(player);
}

vuz::Ref<ThrowFollow::Follow> ThrowFollow::Follow::create(Item *spear) {
    auto item = vuz::make<Follow>();
    Item::init(*item, "follow", C::hColor(90), SlotType::TEMP);
    item->replaces = spear->self();
    item->basicAbility = vuz::make<FollowItem>(item.get(), spear);
    return item;
}

ThrowFollow::FollowItem::FollowItem(Item *item, Item *target) : Ability(item), target(target->self()) {
    onStartSFXString = "follow";
    targetingType = TargetingType::SELF;
}

bool ThrowFollow::FollowItem::isUsable() {
    vuz::Ref<Entity> spear = target.lock();
    // The order matters: a spear that is gone or has no tile ends the test before its tile is
    // read.
    return spear && spear->hasTile() && !spear->tile->isBlocked();
}

bool ThrowFollow::FollowItem::doUse(Tile *) {
    vuz::Ref<Entity> spear = target.lock();
    // A spear that is gone gives false and the user stays put. The tile passed in is ignored; the
    // goal is read from the spear at the moment of use.
    return spear && user->setAndTweenToTile(spear->getTile(), Tween::TweenType::LINEAR);
}

} // namespace zerel
