/*
 * Presents a passive as an upgrade: key, text and, where it has one, picture come from the
 * passive, and taking the upgrade gives it to the player.
 */
#include "game/upgrades/PassiveChoice.h"

#include "engine/component/Passive.h"
#include "engine/entity/Player.h"
#include "engine/world/World.h"

namespace zerel {

PassiveChoice::PassiveChoice(vuz::Ref<Passive> given, int32_t cost) : passive(std::move(given)), baseCost(cost) {
    // Reads the member, as given has been moved from.
    key = passive->key;
}

std::optional<std::string> PassiveChoice::getDesc() {
    return passive->getLevelDescription(level);
}

void PassiveChoice::doEffect() {
    World::getNotNullInstance().player->addIntrinsic(passive);
}

vuz::Ref<vuz::Drawable> PassiveChoice::getDrawable(bool forceEnabled) {
    if (auto drawable = passive->getDrawable()) return drawable;
    return Choice::getDrawable(forceEnabled);
}

} // namespace zerel
