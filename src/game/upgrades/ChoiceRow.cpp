/*
 * Copies one table row onto a choice, leaving the choice's own icon and unlock record alone where
 * the row has none; the row's key is unchecked and must be set.
 */
#include "game/upgrades/ChoiceRow.h"

#include "engine/common/Unlock.h"

namespace zerel {

void ChoiceRow::applyTo(Choice &choice) const {
    choice.key = key;
    choice.setItemType(itemType);
    choice.minDepth = minDepth;
    if (icon) choice.icon = icon;
    choice.iconIndex = iconIndex;
    choice.extraValue = extraValue;
    choice.special = special;
    choice.requirementTypes = requirementTypes;
    choice.conflictTypes = conflictTypes;
    if (unlockKey) choice.unlock_ = Unlock::newBinaryInstance(unlockKey, 0);
    choice.initialCount = initialCount;
}

} // namespace zerel
