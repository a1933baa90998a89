/*
 * Builds goblins in two layers. create makes and places a plain goblin with a planning mind and
 * the settings common to the roles; role calls it, then adds the word, art, ability and mind
 * settings of one role. A role's changes therefore land on a goblin that has already been given
 * its tile. The named factories do little more than pass role its arguments.
 */
#include "game/monsters/Goblin.h"

#include <optional>

#include "engine/ability/Shoot.h"
#include "engine/ai/SmartMind.h"
#include "engine/common/C.h"
#include "engine/common/L.h"
#include "engine/component/Locomotion.h"
#include "engine/component/Mortality.h"
#include "game/abilities/Beam.h"
#include "game/abilities/Blink.h"
#include "game/abilities/MeleeAttack.h"
#include "game/abilities/PoleAttack.h"
#include "game/abilities/Protect.h"
#include "game/abilities/ShootBomb.h"
#include "game/monsters/Assembly.h"

namespace zerel {

namespace {
using Maker = vuz::Ref<Ability> (*)(Goblin &);

// The base goblin given a role: its word, its art, its ability (when it has one) and its mind settings.
vuz::Ref<Goblin> role(Tile *tile, const char *word, const char *art, int hue, Maker maker,
                      std::optional<int32_t> preferedRange, std::optional<float> cowardice) {
    auto goblin = Goblin::create(tile);
    goblin->key += word;
    assembly::art(*goblin, art, hue);
    // A null maker, as for the king, leaves the goblin without an ability.
    if (maker) goblin->mind->addAbilities({maker(*goblin)});
    // The cast holds because create installed a SmartMind through fitOut; with another kind of
    // mind there it would be undefined behaviour.
    auto &mind = static_cast<SmartMind &>(*goblin->mind);
    // An empty optional keeps the mind's own value, while 0.0f is a real setting: the footman
    // passes nullopt for cowardice, the bowman 0.0f.
    if (preferedRange) mind.preferedRange = *preferedRange;
    if (cowardice) mind.cowardice = *cowardice;
    return goblin;
}
} // namespace

vuz::Ref<Goblin> Goblin::create(Tile *tile) {
    auto goblin = vuz::make<Goblin>();
    goblin->key = "goblin";
    goblin->alignment = ALIGNMENT_ENEMY;
    SmartMind &mind = assembly::fitOut(*goblin, vuz::make<HumanLocomotion>(goblin.get()),
                                       vuz::make<GlassMortality>(goblin.get()), {});
    mind.laziness = -0.2f;
    mind.insanity = 0.1f;
    mind.followLeader = 1.0f;
    if (!goblin->setAndMoveToTile(tile)) L::error(goblin.get(), "failed to set initial tile");
    return goblin;
}

vuz::Ref<Goblin> Goblin::createSword(Tile *tile) {
    return role(
        tile, " footman", "mon_goblin_sword", 30,
        [](Goblin &g) -> vuz::Ref<Ability> { return vuz::make<MeleeAttack>(&g); }, 1, std::nullopt);
}

vuz::Ref<Goblin> Goblin::createPike(Tile *tile) {
    return role(
        tile, " pikeman", "mon_goblin_pike", 60,
        [](Goblin &g) -> vuz::Ref<Ability> { return vuz::make<PoleAttack>(&g); }, 2, std::nullopt);
}

vuz::Ref<Goblin> Goblin::createBow(Tile *tile) {
    return role(
        tile, " bowman", "mon_goblin_bow", 90,
        [](Goblin &g) -> vuz::Ref<Ability> { return vuz::make<Shoot>(&g, "arrow", C::hColor(30), 2, 4); }, 3, 0.0f);
}

vuz::Ref<Goblin> Goblin::createPriest(Tile *tile) {
    return role(
        tile, " priest", "mon_goblin_priest", 180,
        [](Goblin &g) -> vuz::Ref<Ability> { return vuz::make<Protect>(&g); }, 3, 0.0f);
}

vuz::Ref<Goblin> Goblin::createWizard(Tile *tile) {
    auto goblin = role(
        tile, " wizard", "mon_goblin_wizard", 330, [](Goblin &g) -> vuz::Ref<Ability> { return vuz::make<Beam>(&g); },
        3, 0.0f);
    // role takes a single maker, so the second ability is added here, once Beam is in the mind.
    goblin->mind->addAbilities({vuz::make<Blink>(goblin.get())});
    return goblin;
}

vuz::Ref<Goblin> Goblin::createBomb(Tile *tile) {
    return role(
        tile, " demolitionist", "mon_goblin_bomb", 0,
        [](Goblin &g) -> vuz::Ref<Ability> { return vuz::make<ShootBomb>(&g); }, 3, 0.0f);
}

vuz::Ref<Goblin> Goblin::createKing(Tile *tile) {
    // No preferred range is passed, so the mind keeps its own; the cowardice of 1.0f is the
    // highest set by a role here.
    return role(tile, " king", "mon_goblin_king", 270, nullptr, std::nullopt, 1.0f);
}

} // namespace zerel
