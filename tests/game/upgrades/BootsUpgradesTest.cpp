/*
 * Checks the boots upgrades: their catalogue entries, what they do to a Leap, and how the energy
 * steps add up. An upgrade comes from create() and is applied with takeChoice(), which is given no
 * target; the effect shows on the Kit constructed last. The tests therefore make a Kit first, take
 * the choice next and read that same Kit afterwards.
 */
#include "game/upgrades/boots/LeapDist.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/HUD/Resource.h"
#include "engine/tile/Tile.h"
#include "game/abilities/Leap.h"
#include "game/items/Boots.h"
#include "game/upgrades/boots/LeapEnergy.h"
#include "game/upgrades/boots/LeapEnergy2.h"
#include "game/upgrades/boots/LeapEnergy3.h"
#include "game/upgrades/boots/LeapEnergy4.h"
#include "game/upgrades/boots/LeapStrike.h"
#include "game/upgrades/boots/LeapStun.h"
#include "game/upgrades/boots/LeapSwift.h"
#include "support/game/Kit.h"
#include "support/game/UpgradeRows.h"

namespace zerel {
namespace {

using vuz::Ref;

class BootsUpgradesTest : public ::testing::Test {
protected:
    // Members are initialised in the order they are declared, and both the kit and the player need
    // the board, so it has to stay first.
    test::Board board;
    test::Kit kit{board};
    Ref<test::TestPlayer> player = board.place(board.player, 4, 5);
};

TEST_F(BootsUpgradesTest, CatalogueRows) {
    // The two lists of types refer to other upgrades. The first names the step before, as
    // LeapEnergy2 names LeapEnergy. The second runs both ways: LeapSwift names LeapStrike and
    // LeapStun, and both of them name LeapSwift.
    const test::UpgradeRow rows[] = {
        {LeapDist::create(), "LEAP_DIST", 1, 0, "icon_angle_up_x2", 1, 1, true, {}, {}, ""},
        {LeapStun::create(), "LEAP_STUN", 2, 0, "icon_star", 2, 2, true, {}, {typeid(LeapSwift)}, ""},
        {LeapStrike::create(),
         "LEAP_STRIKE",
         1,
         5,
         "icon_sword",
         0,
         1,
         true,
         {},
         {typeid(LeapSwift)},
         "CHOICE_LEAP_STRIKE"},
        {LeapSwift::create(),
         "LEAP_SWIFT",
         2,
         0,
         "icon_energy",
         2,
         2,
         true,
         {},
         {typeid(LeapStrike), typeid(LeapStun)},
         "CHOICE_LEAP_SWIFT"},
        {LeapEnergy::create(), "LEAP_ENERGY", 0, 0, "", -1, 0, false, {}, {}, ""},
        {LeapEnergy2::create(), "LEAP_ENERGY2", 1, 3, "", -1, 0, false, {typeid(LeapEnergy)}, {}, ""},
        {LeapEnergy3::create(),
         "LEAP_ENERGY3",
         1,
         5,
         "",
         -1,
         0,
         false,
         {typeid(LeapEnergy2)},
         {},
         "CHOICE_LEAP_MAX_ENERGY"},
        {LeapEnergy4::create(), "LEAP_ENERGY4", 1, 7, "", -1, 0, false, {typeid(LeapEnergy3)}, {}, ""},
    };
    for (auto &row : rows)
        test::expectRow(row, Choice::ItemType::BOOTS, 9);
    // Two steps share the description of the step before.
    EXPECT_EQ(LeapEnergy2::create()->getDesc(), "CHOICE_LEAP_ENERGY_DESC");
    EXPECT_EQ(LeapEnergy3::create()->getDesc(), "CHOICE_LEAP_ENERGY3_DESC");
    EXPECT_EQ(LeapEnergy4::create()->getDesc(), "CHOICE_LEAP_ENERGY3_DESC");
    EXPECT_EQ(LeapEnergy4::create()->getName(), "CHOICE_LEAP_ENERGY4_NAME");
}

TEST_F(BootsUpgradesTest, EachChangesTheLeapOfAFreshWarrior) {
    struct Case {
        Ref<Choice> choice;
        std::function<void(Leap &)> check;
    } cases[] = {
        {LeapDist::create(),
         [](Leap &l) {
             EXPECT_EQ(l.maxRange, 3);
             EXPECT_EQ(l.minRange, 2);
         }},
        {LeapStun::create(),
         [](Leap &l) {
             EXPECT_TRUE(l.stunning);
             EXPECT_EQ(l.damageType, DamageType::BASH);
             EXPECT_FALSE(l.striking);
         }},
        {LeapStrike::create(),
         [](Leap &l) {
             EXPECT_TRUE(l.striking);
             EXPECT_FALSE(l.stunning);
         }},
        {LeapSwift::create(),
         [](Leap &l) {
             EXPECT_TRUE(l.swiftness);
             EXPECT_FALSE(l.striking);
         }},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.choice->getKey());
        // A new kit per case keeps earlier choices out: LeapStrike expects stunning to be false
        // although LeapStun was taken one pass before.
        test::Kit fresh(board);
        c.choice->takeChoice();
        c.check(*fresh.boots->leap);
    }
    // The longer leap lands two or three tiles away.
    test::Kit longer(board);
    LeapDist::create()->takeChoice();
    auto &leap = *longer.boots->leap;
    leap.user = player.get();
    // With six neighbours to a tile, the ring at distance n holds 6n tiles: 12 at two plus 18 at
    // three make 30, so the board's edge cuts none off.
    EXPECT_EQ(leap.getTargetableTiles().size(), 30u);
}

TEST_F(BootsUpgradesTest, EnergyStepsRaiseTheMaximumAndTheValue) {
    // Starts far below the maximum, so the rise from 30 to 50 is visible and not cut short by the
    // limit.
    kit.energy->setValue(30);
    LeapEnergy::create()->takeChoice();
    EXPECT_EQ(kit.energy->getValue(), 50);
    EXPECT_EQ(kit.energy->getMax(), 120);
    struct Step {
        Ref<Choice> choice;
        // The maximum expected after the step, counted on from 120: plus 15, plus 15, plus 10.
        int max;
    } steps[] = {{LeapEnergy2::create(), 135}, {LeapEnergy3::create(), 150}, {LeapEnergy4::create(), 160}};
    for (auto &step : steps) {
        step.choice->takeChoice();
        EXPECT_EQ(kit.energy->getMax(), step.max);
    }
    // The value rises by the same amounts as the maximum: 50 + 15 + 15 + 10 = 90.
    EXPECT_EQ(kit.energy->getValue(), 90);
}

} // namespace
} // namespace zerel
