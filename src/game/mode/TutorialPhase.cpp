/*
 * Puts a tutorial step's highlight on a HUD slot or a tile, and tells when the warrior has reached
 * the tile.
 */
#include "game/mode/TutorialPhase.h"

#include "engine/HUD/HUD.h"
#include "engine/entity/Player.h"
#include "engine/world/Level.h"
#include "engine/world/World.h"

namespace zerel {

// shared_from_this needs a step that a Ref already holds, so call the setters on a step made as a
// Ref, not on a stack object.
vuz::Ref<TutorialPhase> TutorialPhase::afterDeaths(int32_t n) {
    showAfterNumberOfDeaths = n;
    return std::static_pointer_cast<TutorialPhase>(shared_from_this());
}

vuz::Ref<TutorialPhase> TutorialPhase::completionText(const std::string &key) {
    completionTextKey = key;
    return std::static_pointer_cast<TutorialPhase>(shared_from_this());
}

vuz::Ref<TutorialPhase> TutorialPhase::delay(bool d) {
    delayCompletion = d;
    return std::static_pointer_cast<TutorialPhase>(shared_from_this());
}

void TargetSlotPhase::setup() {
    HUD::getInstance().setSlotTappy(slotIndex);
}

void TargetTilePhase::setup() {
    World::getNotNullInstance().player->setTutorialTileTappy(getTargetTile());
}

// Looks the tile up on every call and stores nothing, so a step reused in a new attempt finds the
// tile of the current level.
Tile *TargetTilePhase::getTargetTile() {
    return World::getNotNullInstance().level->getTileAtRS(r, s).get();
}

bool MoveToTilePhase::isPhaseComplete() {
    auto &player = World::getNotNullInstance().player;
    return player && player->getTile() == getTargetTile();
}

} // namespace zerel
