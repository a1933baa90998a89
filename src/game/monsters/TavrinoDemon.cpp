/*
 * Gives a family of demons their common parts, art, saving and disarming. The base constructor
 * installs body, mortality, locomotion and a mind without abilities; a subclass constructor then
 * sets key, colour and art and calls arm, so a demon is complete before placed puts it on a tile.
 * The first ability in the mind counts as the attack: write and read carry its cooldown, and
 * disarm puts a bare-handed attack in its place.
 */
#include "game/monsters/TavrinoDemon.h"

#include "engine/ai/SmartMind.h"
#include "engine/common/C.h"
#include "engine/component/Body.h"
#include "engine/component/Locomotion.h"
#include "engine/component/Mortality.h"
#include "engine/graphics/TileSprite.h"
#include "engine/tile/Tile.h"
#include "engine/world/J.h"
#include "game/monsters/Bowman.h"
#include "game/monsters/Demolisher.h"
#include "game/monsters/Swordman.h"
#include "game/monsters/Wizard.h"
#include "vuz/utils/Json.h"
#include "vuz/utils/JsonValue.h"
#include "vuz/utils/SerializationException.h"

namespace zerel {

void TavrinoDemon::DisarmedAttack::init() {
    targetingType = TargetingType::MELEE;
    damageType = DamageType::BLUNT;
}

bool TavrinoDemon::DisarmedAttack::doUse(Tile *target) {
    // Held in a Ref, so the blocker stays alive through its own hit even if that takes it off the
    // tile.
    vuz::Ref<Entity> blocker = target->getBlocker();
    if (!blocker) return false;
    bump(target);
    blocker->hit(DamageType::BLUNT, 1, false, user);
    return true;
}

TavrinoDemon::TavrinoDemon() {
    baseColor = C::white();
    alignment = ALIGNMENT_ENEMY;
    body = vuz::make<HumanBody>(this, true, false);
    mortality = vuz::make<GlassMortality>(this);
    locomotion = vuz::make<HumanLocomotion>(this);
    mind = vuz::make<SmartMind>(this, std::vector<vuz::Ref<Ability>>{});
}

namespace {

// Null when there is no mind or the mind has no ability, so callers must check.
Ability *attackOf(Entity &demon) {
    return demon.mind && !demon.mind->abilities.empty() ? demon.mind->abilities.front().get() : nullptr;
}

} // namespace

void TavrinoDemon::write(vuz::Json &json) {
    Entity::write(json);
    // An attack that is ready writes no cd, and read takes a missing cd as 0, so the two agree.
    if (Ability *attack = attackOf(*this); attack && attack->remainingCooldown >= 1)
        json.writeValue("cd", vuz::Value(attack->remainingCooldown));
}

void TavrinoDemon::read(vuz::Json &json, const vuz::Ref<vuz::JsonValue> &value) {
    if (mind) mind->sleeping = false;
    Entity::read(json, value);
    int32_t cooldown = J::optInt(*value, "cd", 0);
    if (cooldown < 1) return;
    // The attack must exist before read runs, which the subclass constructors see to by calling
    // arm. A cd of 2 for a demon without abilities raises the exception and is not silently
    // dropped.
    Ability *attack = attackOf(*this);
    if (!attack) throw vuz::SerializationException("Member cd names no attack");
    attack->remainingCooldown = cooldown;
    setGraphicCooldown(true);
}

void TavrinoDemon::arm(const vuz::Ref<Ability> &attack, int32_t preferedRange, float cowardice) {
    mind->addAbilities({attack});
    auto &smart = static_cast<SmartMind &>(*mind);
    smart.preferedRange = preferedRange;
    smart.cowardice = cowardice;
}

void TavrinoDemon::disarm() {
    key = "demon";
    graphic->set(std::string("mon_goblin"), C::hColor(120));
    static_cast<SmartMind &>(*mind).preferedRange = 1;
    // Cleared first because attackOf takes the front ability: an old weapon left there would still
    // count as the attack.
    mind->abilities.clear();
    mind->addAbilities({vuz::make<DisarmedAttack>(this)});
    interrupt();
}

void TavrinoDemon::setGraphicCooldown(bool cooling) {
    // A demon that sets no base texture keeps its art through a cooldown.
    if (!baseTexture) return;
    setGraphic(*this, cooling ? *baseTexture + "_cd" : *baseTexture);
}

// Reads baseColor at once, so the colour must be set first. "bow" becomes mon_bow in white when
// isSA_TILES() holds, otherwise mon_goblin_bow in the base colour.
void TavrinoDemon::setGraphic(TavrinoDemon &demon, const std::string &name) {
    if (Tile::isSA_TILES())
        demon.graphic->set(std::optional<std::string>("mon_" + name), C::white());
    else
        demon.graphic->set(std::optional<std::string>("mon_goblin_" + name), demon.baseColor);
}

namespace {
template <class Kind> vuz::Ref<TavrinoDemon> placed(Tile *tile) {
    vuz::Ref<TavrinoDemon> demon = vuz::make<Kind>();
    demon->setAndMoveToTile(tile);
    return demon;
}
} // namespace

vuz::Ref<TavrinoDemon> TavrinoDemon::createSword(Tile *tile) {
    return placed<Swordman>(tile);
}

vuz::Ref<TavrinoDemon> TavrinoDemon::createBow(Tile *tile) {
    return placed<Bowman>(tile);
}

vuz::Ref<TavrinoDemon> TavrinoDemon::createBomb(Tile *tile) {
    return placed<Demolisher>(tile);
}

vuz::Ref<TavrinoDemon> TavrinoDemon::createWizard(Tile *tile) {
    return placed<Wizard>(tile);
}

} // namespace zerel
