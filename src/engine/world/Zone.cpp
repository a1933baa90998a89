/*
 * Supplies what level generators share: default terrains, one base layout and the retry loop. The
 * loop clears the entities, asks the subclass for a level, and tells the world about the new level
 * once the loop ends.
 */
#include "engine/world/Zone.h"

#include "engine/common/L.h"
#include "engine/tile/Terrain.h"
#include "engine/world/LevelLayout.h"
#include "engine/world/World.h"
#include "vuz/utils/Text.h"

namespace zerel {

Terrain &Zone::primaryWalkable() {
    return Terrain::FLOOR();
}

Terrain &Zone::primaryFlyable() {
    return Terrain::LAVA();
}

const vuz::Ref<LevelLayout> &Zone::baseLayout() {
    // Built on the first call and shared by every zone afterwards.
    static const vuz::Ref<LevelLayout> layout = LevelLayout::createGeneric({
        ".......",
        "........",
        ".........",
        "  ........",
        " $ ......^.",
        "  ........",
        ".........",
        "........",
        ".......",
    });
    return layout;
}

Zone::Zone() : world(&World::getNotNullInstance()) {}

void Zone::generateLevel() {
    int32_t attempts = 0;
    while (true) {
        attempts++;
        world->clearNonPlayerEntities();
        // The attempt runs before the limit test, so attempt 100 still counts and its level is
        // started even if it returned false.
        if (attemptGeneration() || attempts >= MAX_ATTEMPTS) break;
    }
    L::debug(this, "level generation complete in " + vuz::toText(attempts) + " attempts");
    world->onNewLevel();
}

} // namespace zerel
