/*
 * Checks the buckler upgrades in three ways: their catalogue entries, the change made by a single
 * one to the Bash of a fresh kit, and several stacked on one kit and then used on two demons. As
 * with other upgrades, takeChoice() is given no target and acts on the Kit constructed last. The
 * stacked test works on the fixture's own kit and so must not construct another. The tile counts
 * rest on a board where a tile has six neighbours.
 */
#include "game/upgrades/buckler/BashCone.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/HUD/Resource.h"
#include "engine/tile/Tile.h"
#include "game/abilities/Bash.h"
#include "game/items/Buckler.h"
#include "game/upgrades/buckler/BashCD.h"
#include "game/upgrades/buckler/BashCD2.h"
#include "game/upgrades/buckler/BashCone2.h"
#include "game/upgrades/buckler/BashForce.h"
#include "game/upgrades/buckler/BashForce2.h"
#include "game/upgrades/buckler/BashRing.h"
#include "game/upgrades/buckler/BashSelfKnock.h"
#include "game/upgrades/buckler/BashShielding.h"
#include "game/upgrades/buckler/BashShielding2.h"
#include "support/game/Kit.h"
#include "support/game/UpgradeRows.h"

namespace zerel {
namespace {

using test::along;
using vuz::Ref;
using AOE = Ability::AOEType;

class BucklerUpgradesTest : public ::testing::Test {
protected:
    // Has to name the tile the player is placed on below, because directions and distances in the
    // tests are measured from it.
    Tile *centre() { return board.at(4, 5); }

    // The declaration order matters: the kit is built from the board, and bash is a reference into
    // that kit's buckler.
    test::Board board;
    test::Kit kit{board};
    Bash &bash = *kit.buckler->bash;
    Ref<test::TestPlayer> player = board.place(board.player, 4, 5);
};

TEST_F(BucklerUpgradesTest, CatalogueRows) {
    using test::UpgradeRow;
    // The first list of types names the step built on, as BashCD2 names BashCD. The second is kept
    // on both sides: BashRing names BashSelfKnock and BashCone2, and each of those names BashRing,
    // so changing one row calls for the matching change in the other.
    const UpgradeRow rows[] = {
        {BashCone::create(), "BASH_CONE", 0, 0, "icon_curve_up", 2, 0, false, {}, {}, ""},
        {BashRing::create(),
         "BASH_RING",
         0,
         5,
         "icon_ring",
         2,
         0,
         false,
         {typeid(BashCone)},
         {typeid(BashSelfKnock), typeid(BashCone2)},
         ""},
        {BashCone2::create(),
         "BASH_CONE2",
         0,
         5,
         "icon_curve_up_x2",
         2,
         0,
         false,
         {typeid(BashCone)},
         {typeid(BashRing)},
         "CHOICE_BASH_CONE2"},
        {BashSelfKnock::create(),
         "BASH_SELF_KNOCK",
         0,
         2,
         "icon_arrow_down",
         3,
         0,
         false,
         {},
         {typeid(BashRing)},
         "CHOICE_BASH_SELF_KNOCK"},
        {BashCD::create(), "BASH_CD", 0, 0, "", -1, 0, false, {}, {}, ""},
        {BashCD2::create(), "BASH_CD2", 1, 3, "", -1, 0, false, {typeid(BashCD)}, {}, "CHOICE_BASH_CD"},
        {BashShielding::create(), "BASH_PROT", 1, 2, "icon_shield_l1", 1, 1, false, {}, {}, "CHOICE_BASH_PROT"},
        {BashShielding2::create(),
         "BASH_PROT2",
         1,
         5,
         "icon_shield",
         1,
         2,
         false,
         {typeid(BashShielding)},
         {},
         "CHOICE_BASH_PROT2"},
        {BashForce::create(), "BASH_FORCE", 0, 0, "icon_angle_up", 0, 0, false, {}, {}, ""},
        {BashForce2::create(),
         "BASH_FORCE2",
         1,
         3,
         "icon_angle_up_x2",
         0,
         0,
         false,
         {typeid(BashForce)},
         {},
         "CHOICE_BASH_FORCE"},
    };
    for (auto &row : rows)
        test::expectRow(row, Choice::ItemType::BUCKLER, 10);
}

TEST_F(BucklerUpgradesTest, EachChangesTheBashOfAFreshWarrior) {
    struct Case {
        Ref<Choice> choice;
        std::function<void(Bash &)> check;
    } cases[] = {
        {BashCone::create(),
         [](Bash &b) {
             EXPECT_EQ(b.aoeType, AOE::CONE_120);
             EXPECT_EQ(b.aoeRange, 1);
         }},
        {BashCone2::create(),
         [](Bash &b) {
             // BashCone was not taken on this kit, so the cone shape must be there with BashCone2
             // alone.
             EXPECT_EQ(b.aoeType, AOE::CONE_120);
             EXPECT_EQ(b.aoeRange, 2);
         }},
        {BashRing::create(),
         [](Bash &b) {
             EXPECT_EQ(b.targetingType, Ability::TargetingType::SELF);
             EXPECT_EQ(b.aoeType, AOE::RING);
             EXPECT_EQ(b.aoeRange, 1);
         }},
        {BashSelfKnock::create(), [](Bash &b) { EXPECT_TRUE(b.newtonian); }},
        {BashCD::create(), [](Bash &b) { EXPECT_EQ(b.resourceCost, 3); }},
        {BashCD2::create(), [](Bash &b) { EXPECT_EQ(b.resourceCost, 3); }},
        {BashShielding::create(),
         [](Bash &b) {
             EXPECT_TRUE(b.shields);
             EXPECT_FALSE(b.protects);
         }},
        {BashShielding2::create(),
         [](Bash &b) {
             EXPECT_TRUE(b.protects);
             EXPECT_FALSE(b.shields);
         }},
        {BashForce::create(), [](Bash &b) { EXPECT_EQ(b.force, 2); }},
        {BashForce2::create(), [](Bash &b) { EXPECT_EQ(b.force, 2); }},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.choice->getKey());
        // Without a new kit the steps would pile up: BashCD2 expects a cost of 3, but on the kit
        // that had just taken BashCD it would be 2.
        test::Kit fresh(board);
        c.choice->takeChoice();
        c.check(*fresh.buckler->bash);
    }
}

TEST_F(BucklerUpgradesTest, StepsAddUpAndTheRingReplacesTheCone) {
    // The bash finds its tiles from where its user stands, so the user is set before the tiles are
    // asked for.
    bash.user = player.get();
    Tile *ahead = along(centre(), 0, 1);
    BashCone::create()->takeChoice();
    EXPECT_EQ(bash.getAffectedTiles(ahead).size(), 3u);
    BashCone2::create()->takeChoice();
    // The wider cone keeps the three tiles at distance one and adds five at distance two: 3 + 5 =
    // 8.
    EXPECT_EQ(bash.getAffectedTiles(ahead).size(), 8u);
    // Taken although the catalogue sets it against BashCone2: takeChoice() applies it all the
    // same, and the eight cone tiles give way to the six neighbours.
    BashRing::create()->takeChoice();
    EXPECT_EQ(bash.getAffectedTiles(ahead).size(), 6u);
    EXPECT_EQ(bash.getTargetableTiles().size(), 1u); // the warrior's own tile
    for (auto make : {BashCD::create, BashCD2::create, BashForce::create, BashForce2::create})
        make()->takeChoice();
    // One step of a pair gives cost 3 or force 2 in the test above. Both together give cost 2 and
    // force 3, so a step is worth one.
    EXPECT_EQ(bash.resourceCost, 2);
    EXPECT_EQ(bash.force, 3);
    // The ring shoves every neighbour three tiles away and the bash is ready again after two turns.
    auto a = test::demonAt(along(centre(), 1, 1)), b = test::demonAt(along(centre(), 4, 1));
    ASSERT_TRUE(bash.useSelfTargeting(player.get()));
    board.world().finaliseTurn(true); // the first of the two turns
    // Force 3 moves a demon from distance 1 to 1 + 3 = 4 along its own direction; the second demon
    // checks this for another side of the ring.
    EXPECT_EQ(a->tile, along(centre(), 1, 4));
    EXPECT_EQ(b->tile, along(centre(), 4, 4));
    // Cost 2 takes two turns to recover, so the bash is tested on both sides of the limit: not
    // ready after one turn, ready after the next.
    EXPECT_FALSE(bash.isUsable());
    // The second turn is told to the buckler's resource alone, without finishing another turn of
    // the whole world.
    kit.buckler->resource->onTurnComplete();
    EXPECT_TRUE(bash.isUsable());
}

} // namespace
} // namespace zerel
