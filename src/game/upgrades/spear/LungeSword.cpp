/*
 * Builds the lunge upgrade that belongs to the warrior himself, where its two siblings change the
 * spear.
 */
#include "game/upgrades/spear/LungeSword.h"

#include "engine/entity/Player.h"
#include "engine/world/World.h"
#include "game/items/Spear.h"
#include "game/upgrades/ChoiceRow.h"
#include "game/upgrades/spear/LungeDepth.h"
#include "game/upgrades/spear/LungeWidth.h"

namespace zerel {

vuz::Ref<Choice> LungeSword::create() {
    auto choice = vuz::make<LungeSword>();
    ChoiceRow{"LUNGE_SWORD",
              Choice::ItemType::SPEAR,
              0,
              "icon_sword",
              3,
              0,
              true,
              {},
              {typeid(LungeDepth), typeid(LungeWidth)},
              "CHOICE_LUNGE_SWORD",
              0}
        .applyTo(*choice);
    return choice;
}

// The target is ignored: the effect goes to the current world's player, so it does not hang on any
// one spear. The flag is set before the passive is handed over, so it is complete when the player
// receives it.
void LungeSword::doEffectOnTarget(Entity *) {
    auto sword = vuz::make<Spear::LungePassive>();
    sword->sword = true;
    World::getNotNullInstance().player->addIntrinsic(sword);
}

} // namespace zerel
