#pragma once
// Internal to the item upgrades: one row of their tables, the catalogue fields a create() fills in.

#include <cstdint>
#include <typeindex>
#include <vector>

#include "game/upgrades/Choice.h"

namespace zerel {

struct ChoiceRow {
    const char *key;
    Choice::ItemType itemType;
    int32_t minDepth;
    // None for no mark on the item's HUD slot.
    const char *icon;
    int32_t iconIndex;
    int32_t extraValue;
    bool special;
    std::vector<std::type_index> requirementTypes;
    std::vector<std::type_index> conflictTypes;
    // The key of a binary unlock record starting locked; none for always available.
    const char *unlockKey;
    int32_t initialCount;

    void applyTo(Choice &choice) const;
};

} // namespace zerel
