#include "game/items/Buckler.h"

#include <gtest/gtest.h>

#include "engine/HUD/CooldownResource.h"
#include "engine/tile/Terrain.h"
#include "engine/tile/Tile.h"
#include "game/abilities/Bash.h"
#include "support/game/Kit.h"

namespace zerel {
namespace {

using test::along;
using test::demonAt;
using vuz::Ref;

class BucklerTest : public ::testing::Test {
protected:
    Tile *centre() { return board.at(4, 5); }
    bool bashAt(Tile *tile) { return bash.useOnTile(player.get(), tile); }

    test::Board board;
    test::Kit kit{board};
    Bash &bash = *kit.buckler->bash;
    Ref<test::TestPlayer> player = board.place(board.player, 4, 5);
};

TEST_F(BucklerTest, MadeAsTheWarriorsShield) {
    auto &buckler = *kit.buckler;
    EXPECT_EQ(buckler.key, "buckler");
    EXPECT_EQ(buckler.slotType, Item::SlotType::HAND);
    EXPECT_TRUE(buckler.noArm);
    EXPECT_TRUE(buckler.offHand);
    EXPECT_TRUE(std::dynamic_pointer_cast<CooldownResource>(buckler.resource));
    EXPECT_EQ(buckler.basicAbility, buckler.bash);
    ASSERT_EQ(buckler.abilities.size(), 2u);
    EXPECT_EQ(buckler.abilities[1], buckler.drop);
    EXPECT_EQ(buckler.getInfo(), "A dish-shaped wooden shield.  A band of bronze encircles the outer face");
    EXPECT_EQ(bash.resourceCost, Buckler::INITIAL_BASH_COOLDOWN);
    EXPECT_EQ(bash.targetingType, Ability::TargetingType::MELEE);
    // The hint shows once when the bash stops being usable, held back to the end of the monsters' turn.
    auto &hint = *Buckler::UNAVALIBLE_HINT;
    EXPECT_EQ(hint.key, "SHIELD_UNAVALIBLE");
    hint.setShown(false);
    buckler.onUnavaliable();
    buckler.onUnavaliable();
    EXPECT_TRUE(hint.isShown());
    EXPECT_EQ(board.mode->shown.size(), 1u);
    EXPECT_EQ(board.mode->delayedMenus.size, 1);
}

TEST_F(BucklerTest, KnocksTheMonsterForceTilesAway) {
    for (int force : {1, 2, 3}) {
        SCOPED_TRACE(force);
        kit.buckler->resource->setValue(0);
        bash.force = force;
        auto demon = demonAt(along(centre(), 1, 1));
        ASSERT_TRUE(bashAt(demon->tile));
        board.world().finaliseTurn(true);
        EXPECT_EQ(demon->tile, along(centre(), 1, 1 + force));
        EXPECT_EQ(player->tile, centre());
        demon->free();
    }
}

TEST_F(BucklerTest, SpentEvenIntoEmptyAirAndReadyAfterFourTurns) {
    ASSERT_TRUE(bashAt(along(centre(), 0, 1)));
    EXPECT_TRUE(player->turnTaken);
    EXPECT_EQ(board.plays("bash"), 1);
    EXPECT_TRUE(along(centre(), 0, 1)->hasEffect());
    for (int turn = 0; turn < Buckler::INITIAL_BASH_COOLDOWN; turn++) {
        EXPECT_FALSE(bash.isUsable());
        kit.buckler->resource->onTurnComplete();
    }
    EXPECT_TRUE(bash.isUsable());
}

TEST_F(BucklerTest, NewtonianBashRecoilsFromABlockedTileOnly) {
    bash.newtonian = true;
    bash.user = player.get();
    struct Case {
        const char *name;
        int force;
        bool blocked;
        int rockSteps; // behind the warrior; 0 for none
        int recoil;
    } cases[] = {
        {"into a monster", 1, true, 0, 1},
        {"into a monster, harder", 2, true, 0, 2},
        {"stops before ground it cannot pass", 3, true, 2, 1},
        {"into empty air", 2, false, 0, 0},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.name);
        board.place(player, 4, 5);
        kit.buckler->resource->setValue(0);
        bash.force = c.force;
        Ref<test::TestMonster> demon;
        if (c.blocked) demon = demonAt(along(centre(), 0, 1));
        if (c.rockSteps) along(centre(), 3, c.rockSteps)->setTerrain(Terrain::ROCK());
        Tile *preview = bash.getNewLocation(along(centre(), 0, 1));
        EXPECT_EQ(preview, c.recoil ? along(centre(), 3, c.recoil) : nullptr);
        ASSERT_TRUE(bashAt(along(centre(), 0, 1)));
        board.world().finaliseTurn(true);
        EXPECT_EQ(player->tile, along(centre(), 3, c.recoil));
        if (demon) demon->free();
        if (c.rockSteps) along(centre(), 3, c.rockSteps)->setTerrain(Terrain::FLOOR());
    }
}

TEST_F(BucklerTest, ShieldingAfterABash) {
    struct Case {
        bool shields, protects;
        bool shielded, invulnerable;
    } cases[] = {{false, false, false, false},
                 {true, false, true, false},
                 {false, true, false, true},
                 {true, true, false, true}};
    for (auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.shields) + std::to_string(c.protects));
        player->removeStatus(Status::Type::SHIELD);
        player->removeStatus(Status::Type::INVULN);
        kit.buckler->resource->setValue(0);
        bash.shields = c.shields;
        bash.protects = c.protects;
        ASSERT_TRUE(bashAt(along(centre(), 4, 1)));
        EXPECT_EQ(player->hasStatus(Status::Type::SHIELD), c.shielded);
        EXPECT_EQ(player->hasStatus(Status::Type::INVULN), c.invulnerable);
    }
}

} // namespace
} // namespace zerel
