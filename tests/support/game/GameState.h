#pragma once
// The game's process-wide state, let go so that the next launch in this process starts afresh. Called while the
// application and its GL context are still there, since the world and the HUD hold GL objects.

#include "engine/Achievements.h"
#include "engine/HUD/HUD.h"
#include "engine/Hint.h"
#include "engine/common/Unlock.h"
#include "engine/managers/MM.h"
#include "engine/world/World.h"
#include "vuz/utils/Timer.h"

namespace vuz::test {

inline void resetGameState() {
    zerel::World::I = nullptr;
    zerel::HUD::reset();
    zerel::MM::reset();
    zerel::Achievements::reset();
    zerel::Hint::resetStore();
    zerel::Unlock::resetStore();
    Timer::reset();
}

} // namespace vuz::test
