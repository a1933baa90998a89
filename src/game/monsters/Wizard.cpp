/*
 * Configures the wizard demon, setting the colour before setGraphic because the legacy art is
 * tinted with it at that point.
 */
#include "game/monsters/Wizard.h"

#include "engine/common/C.h"
#include "game/abilities/Beam.h"

namespace zerel {

Wizard::Wizard() {
    key = "WIZARD";
    setBaseTexture(*this, "wizard");
    setBaseColor(*this, C::hColor(330));
    setGraphic(*this, "wizard");
    auto attack = vuz::make<Beam>(this);
    attack->changesUserGraphic = true;
    arm(attack, 3, 0.0f);
}

} // namespace zerel
