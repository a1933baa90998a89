/*
 * Puts the fleece on the board as an entity with one interaction, which takes it. Once made, the
 * fleece gets its art and a pick-up that points back at it. Choosing the pick-up tells the world's
 * mode, takes the fleece off its tile and reports an event to the game.
 */
#include "game/features/Fleece.h"

#include "engine/Mode.h"
#include "engine/ZerelGame.h"
#include "engine/common/C.h"
#include "engine/graphics/TileSprite.h"
#include "engine/managers/MM.h"
#include "engine/world/World.h"

namespace zerel {

// Asking for the label also plays the fleece sound, so each call is heard.
std::string Fleece::PickupFleece::getName() {
    MM::INSTANCE().playSound("fleece");
    return MM::format("ENTITY_FLEECE_INTERACT");
}

bool Fleece::PickupFleece::activate(vuz::Object *owner, Entity *) {
    auto *fleece = dynamic_cast<Fleece *>(owner);
    // Once taken it is off the board; a second activation must not give the fleece again.
    if (!fleece || fleece->isDead() || !fleece->hasTile()) return false;
    // The mode hears of it while the fleece still lies on its tile; only then is it freed. The
    // mode's answer is not used.
    World::getNotNullInstance().mode->handle(PICKUP_FLEECE);
    fleece->free();
    if (auto *game = ZerelGame::getInstanceOrNull()) game->reportEvent("event_pick_up_the_fleece");
    return true;
}

Fleece::Fleece() {
    key = "FLEECE";
}

void Fleece::constructed() {
    Entity::constructed();
    graphic->set(std::string("dung_fleece"), C::hColor(30));
    graphic->setColorMode(TileSprite::ColorMode::FLICKER);
    auto pickup = vuz::make<PickupFleece>();
    pickup->owner = this;
    interactions.add(pickup);
}

} // namespace zerel
