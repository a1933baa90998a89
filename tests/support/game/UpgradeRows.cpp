/*
 * Compares a made choice with the row a test states, one expectation per property, so that a
 * single run reports every mismatch up to a missing unlock record.
 */
#include "support/game/UpgradeRows.h"

#include <gtest/gtest.h>

#include "engine/common/Unlock.h"

namespace zerel::test {

void expectRow(const UpgradeRow &row, Choice::ItemType itemType, int32_t sortOrder) {
    // Adds the row's key to each failure below, which tells rows apart when a test checks many in
    // a loop.
    SCOPED_TRACE(row.key);
    Choice &choice = *row.choice;
    EXPECT_EQ(choice.getKey(), row.key);
    EXPECT_EQ(choice.getCost(), row.cost);
    EXPECT_EQ(choice.getMinDepth(), row.minDepth);
    EXPECT_EQ(choice.icon.value_or(""), row.icon);
    EXPECT_EQ(choice.iconIndex, row.iconIndex);
    EXPECT_EQ(choice.extraValue, row.extraValue);
    EXPECT_EQ(choice.isSpecial(), row.special);
    EXPECT_FALSE(choice.repeatable);
    EXPECT_EQ(choice.initialCount, row.initialCount);
    EXPECT_EQ(choice.requirementTypes, row.requirementTypes);
    EXPECT_EQ(choice.conflictTypes, row.conflictTypes);
    EXPECT_EQ(choice.itemType, itemType);
    EXPECT_EQ(choice.getSortOrder(), sortOrder);
    if (row.unlockKey.empty()) {
        EXPECT_EQ(choice.getUnlock(), nullptr);
    } else {
        // Stops here on a missing record, because the lines below dereference it; the caller still
        // goes on to its next row.
        ASSERT_TRUE(choice.getUnlock());
        EXPECT_EQ(choice.getUnlock()->key, row.unlockKey);
        EXPECT_EQ(choice.getUnlock()->initProgress, 0);
        EXPECT_EQ(choice.getUnlock()->maxProgress, 1);
    }
}

} // namespace zerel::test
