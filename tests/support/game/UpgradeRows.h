#pragma once
// One row of an upgrade table as the tests state it, and the check of a made choice against it: key, cost,
// depth, icon, extra value, flags, the requirement and conflict types, the unlock record (a binary one starting
// locked, or none), the item type and the sort order.

#include <string>
#include <typeindex>
#include <vector>

#include "game/upgrades/Choice.h"

namespace zerel::test {

struct UpgradeRow {
    vuz::Ref<Choice> choice;
    std::string key;
    int32_t cost, minDepth;
    // Empty for none.
    std::string icon;
    int32_t iconIndex, extraValue;
    bool special;
    std::vector<std::type_index> requirementTypes, conflictTypes;
    // Empty for no unlock record.
    std::string unlockKey;
    int32_t initialCount = 0;
};

void expectRow(const UpgradeRow &row, Choice::ItemType itemType, int32_t sortOrder);

} // namespace zerel::test
