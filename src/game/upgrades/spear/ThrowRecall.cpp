/*
 * Builds the choice from its row and, when it is applied to a spear, stores one Return item as the
 * postThrowItem of the spear's javlin. Using the item's ability makes the player the spear's owner
 * again; the ability holds the spear weakly and locks it at each use.
 */
#include "game/upgrades/spear/ThrowRecall.h"

#include "engine/common/C.h"
#include "engine/entity/Player.h"
#include "engine/world/World.h"
#include "game/abilities/Throw.h"
#include "game/items/Spear.h"
#include "game/upgrades/ChoiceRow.h"
#include "game/upgrades/spear/ThrowBeam.h"
#include "game/upgrades/spear/ThrowFollow.h"

namespace zerel {

vuz::Ref<Choice> ThrowRecall::create() {
    auto choice = vuz::make<ThrowRecall>();
    ChoiceRow{"THROW_RECALL",
              ItemType::SPEAR,
              0,
              "icon_arrow_left",
              2,
              0,
              true,
              {},
              {typeid(ThrowFollow), typeid(ThrowBeam)},
              "CHOICE_THROW_RECALL",
              0}
        .applyTo(*choice);
    return choice;
}

void ThrowRecall::doEffectOnTarget(Entity *target) {
    auto *spear = dynamic_cast<Spear *>(target);
    // A null target or one that is no Spear is skipped without an error.
    if (!spear) return;
    auto recall = Return::create(spear);
    spear->javlin->postThrowItem = recall;
    // Taken while the spear lies on the board: the warrior can call it back on his next turn.
    Player *player = World::getNotNullInstance().player.get();
    if (!player->hasSpear()) recall->setOwner(player);
}

vuz::Ref<ThrowRecall::Return> ThrowRecall::Return::create(Item *spear) {
    auto item = vuz::make<Return>();
    Item::init(*item, "return", C::hColor(90), SlotType::TEMP);
    item->basicAbility = vuz::make<ReturnItem>(item.get(), spear);
    return item;
}

ThrowRecall::ReturnItem::ReturnItem(Item *item, Item *target) : Ability(item), target(target->self()) {
    onStartSFXString = "recall";
    targetingType = TargetingType::SELF;
}

bool ThrowRecall::ReturnItem::doUse(Tile *) {
    Player *player = World::getNotNullInstance().player.get();
    // Cleared before the spear is looked up, so the flag is false afterwards even when the use
    // fails.
    player->skipTileInteraction = false;
    vuz::Ref<Entity> spear = target.lock();
    // Unlike ThrowFollow's ability, this one does not ask for a tile: false comes only from a
    // spear that is gone or from setOwner refusing.
    return spear && spear->setOwner(player);
}

} // namespace zerel
