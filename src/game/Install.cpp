/*
 * Fills the hint slots of several engine classes, each from its key.
 */
#include "game/Install.h"

#include "engine/HUD/Slot.h"
#include "engine/Hint.h"
#include "engine/Mode.h"
#include "engine/entity/Player.h"

namespace zerel {

namespace {

void hint(vuz::Ref<Hint> &slot, const char *key) {
    // A filled slot is left alone, so a second installContent keeps the existing hint objects.
    if (!slot) slot = vuz::make<Hint>(key);
}

} // namespace

void installContent() {
    hint(Slot::NO_ITEM_HINT, "EMPTY_ITEM_SLOT");
    hint(Mode::NULL_BUMP_HINT, "NULL_BUMP");
    hint(Mode::NO_SPEAR_EXIT_HINT, "NO_SPEAR_EXIT");
    hint(Mode::WARNING_HINT, "NEW_WARNING");
    hint(Player::WAIT_HINT, "NO_WAITING");
}

} // namespace zerel
