/*
 * Arms the demon with a melee attack, a preferred range of 1 and a cowardice of -1.
 */
#include "game/monsters/Swordman.h"

#include "engine/common/C.h"
#include "game/abilities/MeleeAttack.h"

namespace zerel {

Swordman::Swordman() {
    key = "FOOTMAN";
    setBaseColor(*this, C::hColor(30));
    setGraphic(*this, "sword");
    arm(vuz::make<MeleeAttack>(this), 1, -1.0f);
}

} // namespace zerel
