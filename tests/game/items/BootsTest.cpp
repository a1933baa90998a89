/*
 * Covers the boots' leap, its three upgrades, the passive that refills energy, and the tumble. The
 * warrior starts at (4,5) with 100 energy; the tests call useOnTile and look at his tile, energy
 * and turn flags, while knocks, stuns and deaths of monsters are read after finaliseTurn(true).
 * Energy ties the parts together: a leap costs 50, and ending a move beside a monster gives 10
 * back. Positions are written with along(tile, direction, steps), which keeps the targets on the
 * lines from the centre.
 */
#include "game/items/Boots.h"

#include <gtest/gtest.h>

#include "engine/HUD/Resource.h"
#include "engine/component/Body.h"
#include "engine/graphics/TileSprite.h"
#include "engine/tile/Terrain.h"
#include "engine/tile/Tile.h"
#include "game/abilities/Leap.h"
#include "support/game/Kit.h"

namespace zerel {
namespace {

using test::along;
using test::demonAt;
using vuz::Ref;

// Blocks its tile but is no monster.
class Pillar : public Entity {
public:
    void constructed() override {
        Entity::constructed();
        body = vuz::make<ImmovableBody>(this, true);
    }
};

class BootsTest : public ::testing::Test {
protected:
    Tile *centre() { return board.at(4, 5); }
    bool leapTo(Tile *tile) { return leap.useOnTile(player.get(), tile); }
    bool targets(Tile *tile) {
        // Set here because a test may ask for targets before the first leap has given the ability
        // a user.
        leap.user = player.get();
        auto all = leap.getTargetableTiles();
        for (auto &target : all)
            if (target.get() == tile) return true;
        return false;
    }

    // The order of these members matters: kit needs the board, leap is a reference into the boots
    // that kit made, and player is placed on the finished board.
    test::Board board;
    test::Kit kit{board};
    Leap &leap = *kit.boots->leap;
    Ref<test::TestPlayer> player = board.place(board.player, 4, 5);
};

TEST_F(BootsTest, MadeAsTheWarriorsSandals) {
    auto &boots = *kit.boots;
    EXPECT_EQ(boots.key, "boots");
    EXPECT_EQ(boots.graphic->getTextureString(), "item_boots");
    EXPECT_EQ(boots.slotType, Item::SlotType::MISC);
    EXPECT_EQ(boots.resourceString, "energy");
    EXPECT_EQ(boots.basicAbility, boots.leap);
    ASSERT_EQ(boots.abilities.size(), 3u);
    EXPECT_EQ(boots.abilities[1], boots.tumble);
    EXPECT_EQ(boots.abilities[2], boots.drop);
    EXPECT_TRUE(boots.getIntrinsicOfType<Boots::BootsPassive>());
    EXPECT_EQ(boots.getDisplayName(), "sandals");
    board.fixture.setSaTiles(false);
    EXPECT_EQ(boots.getDisplayName(), "boots");
    EXPECT_EQ(leap.key, std::string(Leap::KEY));
    EXPECT_EQ(leap.resourceCost, 50);
    // The hint shows once when the leap stops being usable, held back to the end of the monsters' turn.
    auto &hint = *Boots::UNAVALIBLE_HINT;
    EXPECT_EQ(hint.key, "BOOTS_UNAVALIBLE");
    hint.setShown(false);
    boots.onUnavaliable();
    boots.onUnavaliable();
    EXPECT_TRUE(hint.isShown());
    EXPECT_EQ(board.mode->shown.size(), 1u);
    EXPECT_EQ(board.mode->delayedMenus.size, 1);
}

TEST_F(BootsTest, LeapsExactlyTwoTilesForHalfTheEnergy) {
    leap.user = player.get();
    // The ring at distance two has 12 tiles; the six neighbours are left out.
    EXPECT_EQ(leap.getTargetableTiles(centre()).size(), 12u);
    EXPECT_FALSE(targets(along(centre(), 0, 1)));
    ASSERT_TRUE(leapTo(along(centre(), 0, 2)));
    EXPECT_EQ(player->tile, along(centre(), 0, 2));
    EXPECT_EQ(kit.energy->getValue(), 50);
    EXPECT_TRUE(player->turnTaken);
    EXPECT_EQ(board.plays("leap"), 1);
    ASSERT_TRUE(leapTo(centre()));
    // Two leaps at 50 use up the 100, so the leap turns unusable and a third try leaves the
    // warrior where he is.
    EXPECT_EQ(kit.energy->getValue(), 0);
    EXPECT_FALSE(leap.isUsable());
    EXPECT_FALSE(leapTo(along(centre(), 3, 2)));
    EXPECT_EQ(player->tile, centre());
}

// One refill of 10 is given however many monsters stand next to the end tile, so three still bring
// 50 to 60. The return value answers another question: it is true from two monsters up.
TEST_F(BootsTest, MovesEndingNextToMonstersRefillTenEnergy) {
    struct Case {
        const char *name;
        int monsters;
        int gained;
        bool result;
    } cases[] = {{"none", 0, 0, false}, {"one", 1, 10, false}, {"two", 2, 10, true}, {"three", 3, 10, true}};
    Boots::BootsPassive passive;
    for (auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Ref<test::TestMonster>> demons;
        for (int i = 0; i < c.monsters; i++)
            demons.push_back(demonAt(along(centre(), i, 1)));
        kit.energy->setValue(50);
        EXPECT_EQ(passive.onMove(*kit.boots, *player, along(centre(), 3, 1), centre()), c.result);
        EXPECT_EQ(kit.energy->getValue(), 50 + c.gained);
        for (auto &demon : demons)
            demon->free();
    }
    // Without a resource the boots only count.
    kit.boots->resource = nullptr;
    // Shows that the return value does not hang on the energy: two neighbours still give true,
    // here even with no start tile.
    auto a = demonAt(along(centre(), 0, 1)), b = demonAt(along(centre(), 1, 1));
    EXPECT_TRUE(passive.onMove(*kit.boots, *player, nullptr, centre()));
}

TEST_F(BootsTest, AStrikingLeapTargetsMonstersButNoOtherBlockers) {
    // Three lines from the centre, two steps out: a monster, a fixed blocker and a free tile, so
    // the effect of the upgrade can be compared on all three.
    Tile *demonTile = along(centre(), 0, 2), *pillarTile = along(centre(), 2, 2), *free = along(centre(), 4, 2);
    demonAt(demonTile);
    vuz::make<Pillar>()->setAndMoveToTile(pillarTile);
    EXPECT_FALSE(targets(demonTile));
    EXPECT_FALSE(targets(pillarTile));
    EXPECT_TRUE(targets(free));
    leap.upgradeStriking();
    EXPECT_TRUE(targets(demonTile));
    EXPECT_FALSE(targets(pillarTile));
    EXPECT_TRUE(targets(free));
    EXPECT_FALSE(targets(along(centre(), 0, 1)));
    // Six tiles around the struck monster; a landing on a free tile strikes nobody, so it affects
    // none.
    EXPECT_EQ(leap.getAffectedTiles(demonTile).size(), 6u);
    EXPECT_TRUE(leap.getAffectedTiles(free).empty());
}

TEST_F(BootsTest, AStrikingLeapCrushesTheMonsterAndKnocksItsNeighbours) {
    auto descent = vuz::make<test::DescentMode>();
    // The leap is noted in the mode, where this test reads it from playerLeapedThisTurn; the
    // board's own mode is put back at the end.
    board.world().mode = descent;
    leap.upgradeStriking();
    Tile *target = along(centre(), 0, 2);
    auto crushed = demonAt(target);
    Tile *besideTile = along(target, 0, 1);
    auto beside = demonAt(besideTile);
    EXPECT_TRUE(leap.strikesOnLanding(target));
    EXPECT_FALSE(leap.strikesOnLanding(along(centre(), 3, 2)));
    ASSERT_TRUE(leapTo(target));
    EXPECT_TRUE(leap.didStrikeOnLanding());
    EXPECT_EQ(player->tile, target);
    board.world().finaliseTurn(true);
    EXPECT_TRUE(crushed->isDead());
    EXPECT_EQ(beside->tile, along(besideTile, 0, 1)); // one tile away from the landing
    EXPECT_FALSE(beside->isDead());
    // 100 - 50 for the leap + 10 for landing next to a monster = 60.
    EXPECT_EQ(kit.energy->getValue(), 60);
    EXPECT_EQ(board.plays("bash"), 1);
    EXPECT_TRUE(descent->playerLeapedThisTurn);
    board.world().mode = board.mode;
}

TEST_F(BootsTest, AStrikingLeapThatCannotLandLeavesTheMonsterStanding) {
    leap.upgradeStriking();
    Tile *target = along(centre(), 1, 2);
    auto demon = demonAt(target);
    // The ground turns to rock under the monster: the warrior cannot be put there.
    target->setTerrain(Terrain::ROCK());
    // A leap that cannot land must leave no trace: no strike, no cost, no turn used, and the
    // monster still holds its tile and lives through the turn end.
    EXPECT_FALSE(leapTo(target));
    EXPECT_FALSE(leap.didStrike);
    EXPECT_EQ(player->tile, centre());
    EXPECT_EQ(demon->tile, target);
    EXPECT_EQ(target->getBlocker(), demon);
    EXPECT_FALSE(demon->graphic->forceRunning);
    board.world().finaliseTurn(true);
    EXPECT_FALSE(demon->isDead());
    EXPECT_EQ(kit.energy->getValue(), 100);
    EXPECT_FALSE(player->turnTaken);
}

TEST_F(BootsTest, AStunningLandingStunsWhatIsStillAdjacentAfterTheKnocks) {
    Tile *target = along(centre(), 3, 2);
    leap.upgradeStunning();
    EXPECT_EQ(leap.damageType, DamageType::BASH);
    EXPECT_EQ(leap.aoeRange, 1);
    auto neighbour = demonAt(along(target, 4, 1));
    ASSERT_TRUE(leapTo(target));
    board.world().finaliseTurn(true);
    EXPECT_TRUE(neighbour->isStunned());
    // With striking too, the knock comes first: the knocked monster is no longer there to be stunned.
    board.place(player, 4, 5);
    kit.energy->setValue(100);
    leap.upgradeStriking();
    neighbour->removeStatus(Status::Type::STUNNED);
    auto crushed = demonAt(along(centre(), 0, 2));
    Tile *from = neighbour->tile;
    // The neighbour now stands three steps from the centre, right behind the monster about to be
    // crushed. The knock moves it to step four, two tiles from the landing and out of the stun's
    // range of 1.
    neighbour->setAndMoveToTile(along(crushed->tile, 0, 1));
    ASSERT_NE(neighbour->tile, from);
    EXPECT_EQ(leap.getAffectedTiles(crushed->tile).size(), 12u); // the neighbours twice
    ASSERT_TRUE(leapTo(crushed->tile));
    board.world().finaliseTurn(true);
    EXPECT_FALSE(neighbour->isStunned());
    EXPECT_EQ(neighbour->tile, along(centre(), 0, 4));
}

TEST_F(BootsTest, ASwiftLeapGivesABonusTurn) {
    leap.upgradeSwiftness();
    ASSERT_TRUE(leapTo(along(centre(), 5, 2)));
    EXPECT_TRUE(player->bonusTurn);
    EXPECT_TRUE(player->didSwiftLeapThisTurn);
    // The bonus turn allows no second leap.
    board.world().finaliseTurn(true);
    EXPECT_TRUE(player->didSwiftLeapLastTurn);
    // 50 energy is still there, enough for another leap, so the refusal does not come from the
    // cost.
    EXPECT_FALSE(leap.isUsable());
}

TEST_F(BootsTest, TumblesThroughAFreeNeighbour) {
    auto &tumble = *kit.boots->tumble;
    struct Case {
        const char *name;
        bool blockBeyond, blockNeighbour;
        int endSteps; // along direction 2 from the centre; 0: did not move
    } cases[] = {
        {"to the tile beyond", false, false, 2},
        {"onto the neighbour when the far side is taken", true, false, 1},
        {"not into a taken neighbour", false, true, 0},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.name);
        board.place(player, 4, 5);
        std::vector<Ref<test::TestMonster>> demons;
        if (c.blockBeyond) demons.push_back(demonAt(along(centre(), 2, 2)));
        if (c.blockNeighbour) demons.push_back(demonAt(along(centre(), 2, 1)));
        EXPECT_EQ(tumble.useOnTile(player.get(), along(centre(), 2, 1)), c.endSteps > 0);
        // With 0 steps along() gives the centre itself, so one check serves all three cases.
        EXPECT_EQ(player->tile, along(centre(), 2, c.endSteps));
        EXPECT_FALSE(player->turnTaken);
        for (auto &demon : demons)
            demon->free();
    }
}

} // namespace
} // namespace zerel
