#pragma once
// The twenty achievements in display order and the lookup by key. They are made on first use; the upgrade
// each unlocks comes from the resolver the upgrade catalogue installs (an achievement made before it unlocks
// nothing).

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "vuz/utils/Object.h"

namespace zerel {

class Achievement;
class Choice;

class Achievements {
public:
    struct Entry {
        const char *key;
        int32_t maxProgress;
    };
    // Keys and maxima in display order.
    static const std::vector<Entry> &entries();

    // The twenty, the same array every time.
    static const std::vector<vuz::Ref<Achievement>> &getArray();
    // The achievement with that key, or none (also for a missing key, without building the map).
    static vuz::Ref<Achievement> getAchievement(const std::optional<std::string> &key);
    // The upgrade an achievement's completion unlocks, by key; installed by the upgrade catalogue.
    static std::function<vuz::Ref<Choice>(const std::string &key)> &unlockedChoices();
    // Forgets the achievements and their store (tests).
    static void reset();
};

} // namespace zerel
