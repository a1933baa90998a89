/*
 * Arms the demon with arrows, a preferred range of 3 and zero cowardice, setting the colour before
 * setGraphic reads it.
 */
#include "game/monsters/Bowman.h"

#include "engine/ability/Shoot.h"
#include "engine/common/C.h"

namespace zerel {

Bowman::Bowman() {
    key = "ARCHER";
    setBaseColor(*this, C::hColor(90));
    setGraphic(*this, "bow");
    arm(vuz::make<Shoot>(this, "arrow", C::hColor(30), 2, 5), 3, 0.0f);
}

} // namespace zerel
