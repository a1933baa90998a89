/*
 * Fits a monster with art, body, movement, mortality and mind, so that its factory has little left
 * but settings and placement.
 */
#include "game/monsters/Assembly.h"

#include "engine/ai/SmartMind.h"
#include "engine/common/C.h"
#include "engine/component/Body.h"
#include "engine/component/Locomotion.h"
#include "engine/component/Mortality.h"
#include "engine/entity/Monster.h"
#include "engine/graphics/TileSprite.h"

namespace zerel::assembly {

void art(Monster &monster, const std::string &region, int hue) {
    monster.graphic->set(std::optional<std::string>(region), C::hColor(hue));
}

// Replaces body and mind outright, so abilities added to an earlier mind are lost. The returned
// reference lives as long as the monster keeps this mind.
SmartMind &fitOut(Monster &monster, vuz::Ref<Locomotion> locomotion, vuz::Ref<Mortality> mortality,
                  const std::vector<vuz::Ref<Ability>> &abilities) {
    // A null argument leaves the part the monster already has.
    if (locomotion) monster.locomotion = std::move(locomotion);
    if (mortality) monster.mortality = std::move(mortality);
    monster.body = vuz::make<HumanBody>(&monster, true, false);
    auto mind = vuz::make<SmartMind>(&monster, std::vector<vuz::Ref<Ability>>{});
    monster.mind = mind;
    mind->addAbilities(abilities);
    return *mind;
}

} // namespace zerel::assembly
