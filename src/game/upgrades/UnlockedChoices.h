#pragma once
// Which upgrade each achievement unlocks when it completes. Installed as the achievements' resolver as the
// program starts, so that completing one unlocks its upgrade for the descent's altars.
//
//     UnlockedChoices::of("ACH_BOMB_KILLS");   // the second bash-force upgrade

#include <string>

#include "vuz/utils/Object.h"

namespace zerel {

class Choice;

class UnlockedChoices {
public:
    UnlockedChoices() = delete;
    // None for an achievement that unlocks nothing or a key no achievement has.
    static vuz::Ref<Choice> of(const std::string &achievementKey);
    // Makes of the achievements' resolver (done at start-up; tests that replaced it call it again).
    static void install();
};

} // namespace zerel
