/*
 * Runs each spear upgrade against a real kit and reads the result off the spear, its abilities and
 * the warrior's items. Most tests follow one path: create a choice, call takeChoice, then look at
 * the spear of the newest kit, since the choice is never told which spear to change. The catalogue
 * test only compares fixed data. The throw tests go further and play the abilities out on the
 * board, where the order of throwing, ending the turn and looking for the item matters.
 */
#include "game/upgrades/spear/ThrowDist.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/tile/Tile.h"
#include "game/abilities/Beam.h"
#include "game/abilities/Lunge.h"
#include "game/abilities/Throw.h"
#include "game/items/Spear.h"
#include "game/upgrades/spear/LungeDepth.h"
#include "game/upgrades/spear/LungeSword.h"
#include "game/upgrades/spear/LungeWidth.h"
#include "game/upgrades/spear/ThrowBeam.h"
#include "game/upgrades/spear/ThrowDist2.h"
#include "game/upgrades/spear/ThrowDist3.h"
#include "game/upgrades/spear/ThrowFollow.h"
#include "game/upgrades/spear/ThrowRecall.h"
#include "game/upgrades/spear/ThrowStandard.h"
#include "support/game/Kit.h"
#include "support/game/UpgradeRows.h"

namespace zerel {
namespace {

using test::along;
using vuz::Ref;

class SpearUpgradesTest : public ::testing::Test {
protected:
    Tile *centre() { return board.at(4, 5); }
    bool holds(const Ref<Entity> &item) {
        return std::find(player->items.begin(), player->items.end(), item) != player->items.end();
    }

    // Members are built in the order written: the kit needs the board, and the spear reference
    // needs the kit. The warrior is placed last, on the same tile that centre() returns.
    test::Board board;
    test::Kit kit{board};
    Spear &spear = *kit.spear;
    Ref<test::TestPlayer> player = board.place(board.player, 4, 5);
};

TEST_F(SpearUpgradesTest, CatalogueRows) {
    // Two links between rows must be kept by hand. The first type list names the step before, as
    // ThrowDist3 names ThrowDist2 and that names ThrowDist. The second list runs both ways:
    // ThrowStandard names ThrowBeam and ThrowBeam names ThrowStandard, so an entry added to one
    // row needs its partner in the other. Only the ThrowStandard row gives a value after the last
    // string; the others leave that field at its default.
    const test::UpgradeRow rows[] = {
        {LungeDepth::create(),
         "LUNGE_DEPTH",
         0,
         0,
         "icon_arrow_up",
         3,
         1,
         true,
         {},
         {typeid(LungeSword), typeid(LungeWidth)},
         ""},
        {LungeWidth::create(),
         "LUNGE_WIDTH",
         0,
         0,
         "icon_curve_up",
         3,
         1,
         true,
         {},
         {typeid(LungeDepth), typeid(LungeSword)},
         "CHOICE_LUNGE_WIDTH"},
        {LungeSword::create(),
         "LUNGE_SWORD",
         0,
         0,
         "icon_sword",
         3,
         0,
         true,
         {},
         {typeid(LungeDepth), typeid(LungeWidth)},
         "CHOICE_LUNGE_SWORD"},
        {ThrowDist::create(), "THROW_DIST", 0, 0, "icon_angle_up", 0, 0, false, {}, {}, ""},
        {ThrowDist2::create(), "THROW_DIST2", 1, 3, "icon_angle_up_x2", 0, 0, false, {typeid(ThrowDist)}, {}, ""},
        {ThrowDist3::create(),
         "THROW_DIST3",
         2,
         5,
         "icon_angle_up_x3",
         0,
         0,
         false,
         {typeid(ThrowDist2)},
         {},
         "CHOICE_THROW_DIST_SUPER"},
        {ThrowStandard::create(),
         "THROW_STANDARD",
         0,
         9,
         "icon_star",
         1,
         0,
         false,
         {},
         {typeid(ThrowBeam)},
         "CHOICE_THROW_STANDARD",
         2},
        {ThrowRecall::create(),
         "THROW_RECALL",
         0,
         0,
         "icon_arrow_left",
         2,
         0,
         true,
         {},
         {typeid(ThrowFollow), typeid(ThrowBeam)},
         "CHOICE_THROW_RECALL"},
        {ThrowFollow::create(),
         "THROW_FOLLOW",
         0,
         0,
         "icon_arrow_right",
         2,
         0,
         true,
         {},
         {typeid(ThrowBeam), typeid(ThrowRecall)},
         "CHOICE_THROW_FOLLOW"},
        {ThrowBeam::create(),
         "THROW_BEAM",
         1,
         0,
         "",
         -1,
         1,
         true,
         {},
         {typeid(ThrowStandard), typeid(ThrowFollow), typeid(ThrowRecall)},
         "CHOICE_THROW_BEAM"},
    };
    for (auto &row : rows)
        test::expectRow(row, Choice::ItemType::SPEAR, 8);
}

// Each check reads the spear after one upgrade alone, so the numbers here are those of a single
// step and not of a build-up.
TEST_F(SpearUpgradesTest, EachChangesTheSpearOfAFreshWarrior) {
    struct Case {
        Ref<Choice> choice;
        std::function<void(Spear &)> check;
    } cases[] = {
        {LungeDepth::create(),
         [](Spear &s) {
             EXPECT_EQ(s.lunge->aoeType, Ability::AOEType::RAY_FROM_USER);
             EXPECT_EQ(s.lunge->aoeRange, 2);
         }},
        {LungeWidth::create(),
         [](Spear &s) {
             EXPECT_TRUE(s.passive->slashing);
             EXPECT_FALSE(s.passive->sword);
         }},
        {LungeSword::create(),
         [](Spear &s) {
             // Both flags stay false because this upgrade leaves the spear's own passive as it
             // was; the sword comes as a separate passive on the warrior, which the next test
             // looks at.
             EXPECT_FALSE(s.passive->sword);
             EXPECT_FALSE(s.passive->slashing);
         }},
        {ThrowDist::create(),
         [](Spear &s) {
             EXPECT_EQ(s.javlin->maxRange, 3);
             EXPECT_EQ(s.beam->maxRange, 3);
             EXPECT_EQ(s.beam->aoeRange, 3);
         }},
        {ThrowStandard::create(), [](Spear &s) { EXPECT_TRUE(s.javlin->standard); }},
        {ThrowBeam::create(),
         [](Spear &s) {
             // The upgrade changes the weapon's key and makes the beam its basic ability, yet the
             // javlin's range is still checked, as both ranges are kept in step.
             EXPECT_EQ(s.key, "STAFF");
             EXPECT_EQ(s.basicAbility, s.beam);
             EXPECT_EQ(s.javlin->maxRange, 3);
             EXPECT_EQ(s.beam->maxRange, 3);
         }},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.choice->getKey());
        // Must be built before takeChoice, so that the choice lands on this spear and not on one
        // already changed by an earlier case.
        test::Kit fresh(board);
        c.choice->takeChoice();
        c.check(*fresh.spear);
    }
}

TEST_F(SpearUpgradesTest, TheSwordAddsASecondLungePassiveToTheWarrior) {
    LungeSword::create()->takeChoice();
    // The cast gives null when the warrior has no such passive, and the assertion then stops the
    // test before the pointer is used.
    auto sword = std::dynamic_pointer_cast<Spear::LungePassive>(player->getIntrinsicOfType<Spear::LungePassive>());
    ASSERT_TRUE(sword);
    EXPECT_TRUE(sword->sword);
    // Shows that the warrior's passive is a second object, not the spear's own one with its flag
    // switched.
    EXPECT_NE(sword, spear.passive);
}

TEST_F(SpearUpgradesTest, RangeStepsReachTheBeamAndRenameThemselves) {
    // Taken before the beam, while ThrowDist2 comes after it, so the final range of 5 covers steps
    // on both sides of ThrowBeam.
    ThrowDist::create()->takeChoice();
    // Without the beam the plain texts apply, so these checks have to come before ThrowBeam is
    // taken.
    EXPECT_FALSE(ThrowDist::playerHasBeam());
    EXPECT_EQ(ThrowDist::create()->getName(), "CHOICE_THROW_DIST_NAME");
    EXPECT_EQ(ThrowDist2::create()->getDesc(), "CHOICE_THROW_DIST_DESC");
    ThrowBeam::create()->takeChoice();
    EXPECT_TRUE(ThrowDist::playerHasBeam());
    ThrowDist2::create()->takeChoice();
    EXPECT_EQ(spear.javlin->maxRange, 5);
    EXPECT_EQ(spear.beam->maxRange, 5);
    EXPECT_EQ(spear.beam->aoeRange, 5);
    struct Case {
        Ref<Choice> choice;
        const char *name, *desc;
    } cases[] = {
        {ThrowDist::create(), "CHOICE_THROW_DIST_ALT_NAME", "CHOICE_THROW_DIST_ALT_DESC"},
        {ThrowDist2::create(), "CHOICE_THROW_DIST2_ALT_NAME", "CHOICE_THROW_DIST_ALT_DESC"},
        {ThrowDist3::create(), "CHOICE_THROW_DIST3_ALT_NAME", "CHOICE_THROW_DIST3_ALT_DESC"},
    };
    // These texts depend on the warrior's present state: ThrowDist gave its plain name above and
    // gives the ALT one here, with the beam as the difference. ThrowDist and ThrowDist2 share one
    // description key, while ThrowDist3 has its own.
    for (auto &c : cases) {
        EXPECT_EQ(c.choice->getName(), c.name);
        EXPECT_EQ(c.choice->getDesc(), c.desc);
    }
    // The staff's beam reaches five tiles.
    auto far = test::demonAt(along(centre(), 0, 5));
    // The tile aimed at is one step out and the demon stands five steps along the same line, so
    // its death shows that the beam runs on past the aimed tile.
    ASSERT_TRUE(spear.beam->useOnTile(player.get(), along(centre(), 0, 1)));
    EXPECT_TRUE(far->isDead());
}

TEST_F(SpearUpgradesTest, TheRecallItemCallsTheSpearBack) {
    ThrowRecall::create()->takeChoice();
    // Taken from the javlin after the choice, and kept so that the later checks follow this very
    // item in and out of the warrior's hands.
    auto recall = spear.javlin->postThrowItem;
    ASSERT_TRUE(std::dynamic_pointer_cast<ThrowRecall::Return>(recall));
    EXPECT_EQ(recall->key, "return");
    EXPECT_EQ(recall->slotType, Item::SlotType::TEMP);
    EXPECT_FALSE(holds(recall)); // held spear: nothing to call back yet
    ASSERT_TRUE(spear.javlin->useOnTile(player.get(), along(centre(), 1, 2)));
    // The item is looked for only after the turn has been finalised, once the throw has left the
    // spear away from its owner.
    board.world().finaliseTurn(true);
    EXPECT_TRUE(holds(recall));
    // Raised by hand, so that finding it false afterwards proves the recall itself lowered it.
    player->skipTileInteraction = true;
    ASSERT_TRUE(recall->basicAbility->useSelfTargeting(player.get()));
    EXPECT_EQ(spear.getOwner(), player.get());
    EXPECT_FALSE(player->skipTileInteraction);
    EXPECT_EQ(board.plays("recall"), 1);
    // Taken while the spear lies on the board, the item comes at once.
    test::Kit away(board);
    // The spear has to be on a tile before the choice is taken, as that is the case under test.
    // The new kit is used because the first spear is back with its owner.
    away.spear->setTile(along(centre(), 3, 2));
    ThrowRecall::create()->takeChoice();
    EXPECT_TRUE(holds(away.spear->javlin->postThrowItem));
}

TEST_F(SpearUpgradesTest, TheFollowItemRunsToAFreeSpear) {
    // Put on the board first, so the follow item is handed over by takeChoice itself, with no
    // throw or end of turn between.
    spear.setTile(along(centre(), 5, 2));
    ThrowFollow::create()->takeChoice();
    auto follow = spear.javlin->postThrowItem;
    ASSERT_TRUE(std::dynamic_pointer_cast<ThrowFollow::Follow>(follow));
    EXPECT_EQ(follow->key, "follow");
    EXPECT_TRUE(holds(follow));
    auto &run = *follow->basicAbility;
    // A demon on the spear's own tile blocks the run, and freeing it makes the same ability usable
    // again, so the answer is worked out at each call and not stored.
    auto demon = test::demonAt(spear.tile);
    EXPECT_FALSE(run.isUsable());
    demon->free();
    EXPECT_TRUE(run.isUsable());
    ASSERT_TRUE(run.useSelfTargeting(player.get()));
    EXPECT_EQ(player->tile, spear.tile);
    EXPECT_EQ(board.plays("follow"), 1);
    // Ownership is set directly here, so the last check rests on the spear being held and not on
    // how it was picked up.
    spear.setOwner(player.get());
    EXPECT_FALSE(run.isUsable()); // held: no tile to run to
}

} // namespace
} // namespace zerel
