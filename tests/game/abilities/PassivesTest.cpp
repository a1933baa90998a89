/*
 * Drives the warrior's passives without playing a fight: they are added as intrinsics or called
 * directly, the kill, turn-end and damage hooks are fired by hand, and his energy, health, items
 * and sounds are compared. The streak rewards share the count of kill turns and the kills of this
 * action, which the fixture sets so that one more kill fills the streak. A reward can wait for
 * onTurnComplete, so the kill has to come before the turn end.
 */
#include "game/abilities/Passives.h"

#include <gtest/gtest.h>

#include "engine/HUD/Resource.h"
#include "engine/common/C.h"
#include "engine/component/Mortality.h"
#include "engine/entity/Item.h"
#include "support/game/Board.h"

namespace zerel {
namespace {

// Puts the warrior at (4,5) with one monster beside him at (4,6). The same monster can be the
// victim many times, since kill() calls onKill directly instead of dealing damage.
class PassivesTest : public ::testing::Test {
protected:
    PassivesTest() {
        board.place(board.player, 4, 5);
        foe = board.place(test::monster(), 4, 6);
    }
    Player &warrior() { return *board.player; }
    // One kill by the warrior, through his kill passives.
    void kill() { warrior().onKill(foe.get(), false); }
    // A new action after kills on the two turns before: its first kill completes the streak.
    void streakDue() {
        // With a maximum of 3 this sets the count to 2, one short of full.
        warrior().consecutiveKillTurns->setValue(warrior().consecutiveKillTurns->getMax() - 1);
        warrior().monstersKilledThisAction = 0;
    }
    // Looks up by the dynamic type of p and then compares identity, so another passive of the same
    // class does not count.
    bool holds(const vuz::Ref<Passive> &p) { return warrior().getIntrinsicOfType(typeid(*p)) == p; }
    // An item with a resource, held by the warrior.
    vuz::Ref<Item> item(int32_t value, int32_t max) {
        auto made = vuz::make<Item>();
        made->resource = vuz::make<Resource>(value, max);
        made->setOwner(&warrior());
        return made;
    }

    test::Board board;
    vuz::Ref<test::TestMonster> foe;
};

// The amount is 3 + 3 * level: 6 at level 1, 15 at level 4. Energy is put back to 50 in each
// round, so the totals are 56, 59, 62 and 65 and no round builds on the last.
TEST_F(PassivesTest, BloodlustEnergyPerLevel) {
    auto bloodlust = vuz::make<Passives::BloodlustPassive>();
    warrior().addIntrinsic(bloodlust);
    const int32_t expected[] = {6, 9, 12, 15};
    for (int level = 1; level <= 4; level++) {
        SCOPED_TRACE(level);
        bloodlust->level = level;
        warrior().energy->setValue(50);
        EXPECT_EQ(bloodlust->getEnergyRestored(), expected[level - 1]);
        kill();
        EXPECT_EQ(warrior().energy->getValue(), 50 + expected[level - 1]);
    }
    EXPECT_EQ(bloodlust->getName(), "CHOICE_BLOODLUST_NAME");
}

TEST_F(PassivesTest, GainingAStreakPassivePutsTheStreakOnTheBar) {
    auto agility = vuz::make<Passives::AgilityPassive>();
    // The count starts at 2 so that the check for 0 below shows that gaining the passive restarts
    // the streak.
    warrior().consecutiveKillTurns->setValue(2);
    warrior().addIntrinsic(agility);
    auto &streak = warrior().consecutiveKillTurns;
    EXPECT_EQ(streak->getMax(), 3);
    EXPECT_EQ(streak->getValue(), 0);
    EXPECT_EQ(streak->color, C::hColor(120));
    auto &bar = warrior().getBarResources();
    EXPECT_NE(std::find(bar.begin(), bar.end(), streak), bar.end());
    EXPECT_EQ(warrior().getResource("consecutiveKillTurns"), streak);
    EXPECT_EQ(warrior().consecPassive, agility->turnEnd);
}

TEST_F(PassivesTest, OneRewardPerTurnAtAFullStreak) {
    auto agility = vuz::make<Passives::AgilityPassive>();
    warrior().addIntrinsic(agility);
    warrior().didSwiftLeapLastTurn = warrior().didSwiftLeapThisTurn = true;
    kill(); // the streak is not full yet
    EXPECT_FALSE(warrior().bonusTurn);
    streakDue();
    kill();
    kill(); // the same turn: no second reward
    EXPECT_TRUE(warrior().bonusTurn);
    EXPECT_FALSE(warrior().didSwiftLeapLastTurn || warrior().didSwiftLeapThisTurn);
    EXPECT_EQ(board.plays("kill3"), 1);
    // The warrior's turn end clears the turn's flags: the next turn may reward again.
    warrior().consecPassive->onTurnComplete(warrior());
    EXPECT_FALSE(agility->effectDoneThisTurn || agility->doEffectAtTurnComplete);
    // Cleared by hand, or the check after the next kill would pass on the flag left from the first
    // reward.
    warrior().bonusTurn = false;
    streakDue();
    kill();
    EXPECT_TRUE(warrior().bonusTurn);
    EXPECT_EQ(board.plays("kill3"), 2);
}

// A reward that cannot act must not be used up: at full health the kill leaves the passive in
// place and its turn flag unset. At 1 health the next full streak heals to 2, after which the
// passive moves from the intrinsics to depthPassive.
TEST_F(PassivesTest, TheHealActsOnceADepthAndNotAtFullHealth) {
    auto heal = vuz::make<Passives::RegenerationPassive>();
    warrior().addIntrinsic(heal);
    streakDue();
    kill(); // full health: nothing, and the heal stays for the depth
    EXPECT_EQ(board.plays("kill3"), 0);
    EXPECT_TRUE(holds(heal));
    EXPECT_FALSE(heal->effectDoneThisTurn);
    warrior().health->setValue(1);
    streakDue();
    kill();
    EXPECT_EQ(warrior().health->getValue(), 2);
    EXPECT_EQ(board.plays("kill3"), 1);
    EXPECT_FALSE(holds(heal)); // held back until the next level
    EXPECT_EQ(warrior().depthPassive, heal);
}

TEST_F(PassivesTest, TheSurgeWaitsForTheTurnEnd) {
    // Sandals start at 30 of 100, shield at 3 of 4, spear at 2 of 5. None is at the value the
    // surge leaves, which is 100, 0 and 0, so each change can be seen.
    warrior().sandals = item(30, 100);
    warrior().shield = item(3, 4);
    auto spear = warrior().spear = item(2, 5);
    auto surge = vuz::make<Passives::SurgePassive>();
    warrior().addIntrinsic(surge);
    streakDue();
    kill();
    EXPECT_EQ(board.plays("kill3"), 1);
    EXPECT_EQ(warrior().sandals->resource->getValue(), 30); // not yet
    warrior().consecPassive->onTurnComplete(warrior());
    EXPECT_EQ(warrior().sandals->resource->getValue(), 100); // capped at the maximum
    EXPECT_EQ(warrior().shield->resource->getValue(), 0);
    EXPECT_EQ(spear->resource->getValue(), 0);
    // Without a kill this turn the next turn end does nothing.
    warrior().sandals->resource->setValue(10);
    warrior().consecPassive->onTurnComplete(warrior());
    EXPECT_EQ(warrior().sandals->resource->getValue(), 10);
    // A thrown spear (no longer held, so without its resource) comes back to the warrior's hand.
    spear->setOwner(nullptr);
    spear->setAndMoveToTile(board.at(6, 4));
    streakDue();
    kill();
    warrior().consecPassive->onTurnComplete(warrior());
    EXPECT_EQ(spear->getOwner(), &warrior());
    EXPECT_FALSE(spear->hasTile());
}

TEST_F(PassivesTest, PassivesFiredByGameCode) {
    warrior().health->setValue(1);
    Passives::FleeceDescendPassive fleece;
    EXPECT_EQ(fleece.key, "PASSIVE_FLEECE");
    EXPECT_TRUE(fleece.trigger(warrior()));
    EXPECT_EQ(warrior().health->getValue(), 2);

    auto protection = vuz::make<Passives::ProtectionPassive>();
    warrior().addIntrinsic(protection);
    EXPECT_EQ(dynamic_cast<PlayerMortality &>(*warrior().mortality).onTakeDamagePassive, protection);
    EXPECT_EQ(protection->getName(), "Protection");
    EXPECT_EQ(protection->getLevelDescription(), "Become temporarily invulnerable after taking damage.");
    warrior().mortality->takeDamage(1, foe.get());
    auto invulnerable = warrior().hasStatus(Status::Type::INVULN);
    EXPECT_TRUE(invulnerable);
}

// The tiles passed in decide, for the monster itself stays at (4,6) during both calls. Ending on
// (4,6), next to the warrior, gives 10 + 7 = 17 energy; ending on (1,8) gives nothing.
TEST_F(PassivesTest, CourageRewardsStandingBesideTheWarrior) {
    Passives::CouragePassive courage;
    courage.amount = 7;
    warrior().energy->setValue(10);
    EXPECT_TRUE(courage.onMove(*foe, *foe, board.at(4, 7), board.at(4, 6)));
    EXPECT_EQ(warrior().energy->getValue(), 17);
    EXPECT_FALSE(courage.onMove(*foe, *foe, board.at(4, 6), board.at(1, 8)));
    EXPECT_EQ(warrior().energy->getValue(), 17);
}

} // namespace
} // namespace zerel
