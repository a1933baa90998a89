/*
 * Sets up the shield as an off-hand item with a bash and a drop, and shows a hint when it stops
 * being usable. The setup waits for the constructed step and runs the base step first, so making a
 * buckler needs no separate factory.
 */
#include "game/items/Buckler.h"

#include "engine/HUD/CooldownResource.h"
#include "engine/Hint.h"
#include "engine/common/C.h"
#include "game/abilities/Bash.h"
#include "game/abilities/Drop.h"

namespace zerel {

namespace {
const bool bucklerHintMade = (Buckler::UNAVALIBLE_HINT = vuz::make<Hint>(Buckler::UNAVALIBLE_HINT_KEY), true);
} // namespace

void Buckler::constructed() {
    Item::constructed();
    bash = vuz::make<Bash>(this);
    drop = vuz::make<Drop>(this);
    Item::init(*this, "buckler", C::hColor(0), SlotType::HAND);
    noArm = true;
    offHand = true;
    resource = vuz::make<CooldownResource>(0);
    basicAbility = bash;
    abilities = {bash, drop};
}

void Buckler::onUnavaliable() {
    if (UNAVALIBLE_HINT) UNAVALIBLE_HINT->showIfUnseen(true);
}

std::string Buckler::getInfo() {
    return "A dish-shaped wooden shield.  A band of bronze encircles the outer face";
}

} // namespace zerel
