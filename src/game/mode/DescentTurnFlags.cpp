/*
 * Finds the descent's flags in the running world's mode and passes two feats on to the
 * achievements, skipping a key that has no achievement.
 */
#include "game/mode/DescentTurnFlags.h"

#include "engine/Achievement.h"
#include "engine/Achievements.h"
#include "engine/Mode.h"
#include "engine/world/World.h"

namespace zerel {

DescentTurnFlags *DescentTurnFlags::current() {
    World *world = World::getInstance();
    // The cast yields null for a mode without these flags, so callers must test the result.
    return world ? dynamic_cast<DescentTurnFlags *>(world->mode.get()) : nullptr;
}

void DescentTurnFlags::onBashBombKill() {
    if (auto achievement = Achievements::getAchievement(std::string("ACH_BOMB_KILLS"))) achievement->increment(1);
}

void DescentTurnFlags::onMaxRestoration() {
    if (auto achievement = Achievements::getAchievement(std::string("ACH_MAX_RESTO"))) achievement->complete();
}

} // namespace zerel
