/*
 * Arms the demon with bombs; its base texture is what lets setGraphicCooldown swap "bomb" for
 * "bomb_cd" while the attack cools down.
 */
#include "game/monsters/Demolisher.h"

#include "engine/common/C.h"
#include "game/abilities/ShootBomb.h"

namespace zerel {

Demolisher::Demolisher() {
    key = "DEMOLITIONIST";
    setBaseTexture(*this, "bomb");
    setBaseColor(*this, C::hColor(0));
    setGraphic(*this, "bomb");
    auto attack = vuz::make<ShootBomb>(this);
    attack->changesUserGraphic = true;
    arm(attack, 3, 0.0f);
}

} // namespace zerel
