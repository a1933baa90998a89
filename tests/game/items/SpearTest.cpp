#include "game/items/Spear.h"

#include <gtest/gtest.h>

#include "engine/HUD/CooldownResource.h"
#include "engine/entity/Entity.h"
#include "engine/tile/Terrain.h"
#include "engine/tile/Tile.h"
#include "game/abilities/Beam.h"
#include "game/abilities/Lunge.h"
#include "game/abilities/Throw.h"
#include "support/game/Kit.h"

namespace zerel {
namespace {

using test::along;
using test::demonAt;
using vuz::Ref;

class SpearTest : public ::testing::Test {
protected:
    Tile *centre() { return board.at(4, 5); }
    // The warrior steps from where he stands to a tile, and the spear's move passives run as after his move.
    void moveTo(Tile *to) {
        Tile *from = board.player->getTile();
        ASSERT_TRUE(board.player->setAndMoveToTile(to));
        kit.spear->onMove(board.player.get(), from, to);
        board.player->onMove(board.player.get(), from, to);
    }

    test::Board board;
    test::Kit kit{board};
    Ref<test::TestPlayer> player = board.place(board.player, 4, 5);
};

TEST_F(SpearTest, MadeAsTheWarriorsSpear) {
    auto &spear = *kit.spear;
    EXPECT_EQ(spear.key, "SPEAR");
    EXPECT_EQ(spear.slotType, Item::SlotType::HAND);
    EXPECT_EQ(spear.basicAbility, spear.javlin);
    ASSERT_EQ(spear.abilities.size(), 3u);
    EXPECT_EQ(spear.abilities[0], spear.javlin);
    EXPECT_EQ(spear.abilities[1], spear.polevolt);
    EXPECT_EQ(spear.abilities[2], spear.drop);
    EXPECT_TRUE(spear.pickup->automatic);
    EXPECT_EQ(spear.getOwner(), player.get());
    EXPECT_TRUE(spear.passives.contains(spear.passive));
    EXPECT_FALSE(spear.resetRotationAfterTween); // the current art
    EXPECT_EQ(spear.javlin->maxRange, 2);
    EXPECT_EQ(spear.beam->maxRange, 2);
    EXPECT_EQ(spear.beam->aoeRange, 2);
    EXPECT_EQ(spear.lunge->targetingType, Ability::TargetingType::PASSIVE);
    EXPECT_FALSE(spear.lunge->takesTurn);
    // The legacy art turns the spear upright after a flight.
    board.fixture.setSaTiles(false);
    EXPECT_TRUE(Spear::create(nullptr)->resetRotationAfterTween);
}

TEST_F(SpearTest, LungesAtAMonsterOneTileBeyondAStraightMove) {
    struct Case {
        const char *name;
        int monsterDir, monsterSteps; // from the centre
        int moveDir, moveSteps;
        bool slashing;
        bool struck;
    } cases[] = {
        {"one step toward it", 0, 2, 0, 1, false, true},
        {"one step toward it, other direction", 3, 2, 3, 1, false, true},
        {"a straight vault toward it", 1, 3, 1, 2, false, true},
        {"one step sideways past it", 0, 2, 1, 1, false, false},
        {"one step toward it but it stands further", 0, 3, 0, 1, false, false},
        {"one step away from it", 0, 2, 3, 1, false, false},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.name);
        board.place(player, 4, 5);
        auto demon = demonAt(along(centre(), c.monsterDir, c.monsterSteps));
        kit.spear->passive->slashing = c.slashing;
        moveTo(along(centre(), c.moveDir, c.moveSteps));
        board.world().finaliseTurn(true);
        EXPECT_EQ(demon->isDead(), c.struck);
        if (!demon->isDead()) demon->free();
    }
    EXPECT_GE(board.plays("lunge"), 3);
}

TEST_F(SpearTest, ABentMoveLungesOnlyWhenSlashingAtTheTwoTilesBesideItsLastStep) {
    // A two-tile move that bends: up, then up-right.
    Tile *landing = along(along(centre(), 0, 1), 1, 1);
    Tile *from = centre();
    int d = from->getDirOfTileRoundedDown(landing);
    Tile *left = along(landing, d, 1), *right = along(landing, (d + 1) % 6, 1);
    ASSERT_EQ(from->getDirOfTile(landing, false), -1);
    for (bool slashing : {false, true}) {
        SCOPED_TRACE(slashing ? "slashing" : "plain");
        board.place(player, 4, 5);
        auto a = demonAt(left), b = demonAt(right);
        kit.spear->passive->slashing = slashing;
        EXPECT_EQ(kit.spear->passive->getAffectedTiles(*kit.spear, *player, from, landing).size(), slashing ? 2u : 0u);
        moveTo(landing);
        board.world().finaliseTurn(true);
        EXPECT_EQ(a->isDead(), slashing);
        EXPECT_EQ(b->isDead(), slashing);
        for (auto &demon : {a, b})
            if (!demon->isDead()) demon->free();
    }
}

TEST_F(SpearTest, LungeDepthReachesTheTileBehindAndShowsTheWholeRay) {
    auto &lunge = *kit.spear->lunge;
    lunge.aoeType = Ability::AOEType::RAY_FROM_USER;
    lunge.aoeRange += 1;
    auto near = demonAt(along(centre(), 0, 2)), far = demonAt(along(centre(), 0, 3));
    Tile *to = along(centre(), 0, 1);
    auto preview = kit.spear->passive->getAffectedTiles(*kit.spear, *player, centre(), to);
    ASSERT_EQ(preview.size(), 2u);
    EXPECT_EQ(preview[0].get(), near->tile);
    EXPECT_EQ(preview[1].get(), far->tile);
    // With nobody there, only the tile beyond shows.
    EXPECT_EQ(kit.spear->passive->getAffectedTiles(*kit.spear, *player, centre(), along(centre(), 3, 1)).size(), 1u);
    moveTo(to);
    board.world().finaliseTurn(true);
    EXPECT_TRUE(near->isDead());
    EXPECT_TRUE(far->isDead());
}

TEST_F(SpearTest, TheSwordCopyLungesOnlyWhileTheSpearIsAway) {
    auto sword = vuz::make<Spear::LungePassive>();
    sword->sword = true;
    player->addIntrinsic(sword);
    auto demon = demonAt(along(centre(), 0, 2));
    Tile *to = along(centre(), 0, 1);
    // Held: the sword copy stands back (the spear's own passive is not run here).
    EXPECT_TRUE(sword->getAffectedTiles(*player, *player, centre(), to).empty());
    EXPECT_FALSE(sword->onMove(*player, *player, centre(), to));
    // Thrown away, it lunges with the spear's lunge.
    ASSERT_TRUE(kit.spear->setTile(board.at(1, 3)));
    board.player->setAndMoveToTile(to);
    EXPECT_EQ(sword->getAffectedTiles(*player, *player, centre(), to).size(), 1u);
    EXPECT_TRUE(sword->onMove(*player, *player, centre(), to));
    board.world().finaliseTurn(true);
    EXPECT_TRUE(demon->isDead());
}

TEST_F(SpearTest, ALungeTakesNoTurnCostsNothingAndRaisesTheDescentsFlags) {
    auto descent = vuz::make<test::DescentMode>();
    board.world().mode = descent;
    kit.spear->resource = vuz::make<CooldownResource>(0);
    auto archer = demonAt(along(centre(), 2, 2), "ARCHER");
    moveTo(along(centre(), 2, 1));
    board.world().finaliseTurn(true);
    EXPECT_TRUE(archer->isDead());
    EXPECT_FALSE(player->turnTaken);
    EXPECT_TRUE(kit.spear->resource->isZero());
    EXPECT_TRUE(descent->lungedThisTurn);
    EXPECT_TRUE(descent->archerLungedThisTurn);
    // A lunge at nothing fails silently.
    EXPECT_FALSE(kit.spear->lunge->useOnTile(player.get(), along(centre(), 2, 3)));
    board.world().mode = board.mode;
}

TEST_F(SpearTest, ThrownItHitsTheBlockerAndStaysOnTheTile) {
    auto demon = demonAt(along(centre(), 5, 2));
    auto follow = vuz::make<Item>();
    kit.spear->javlin->postThrowItem = follow;
    ASSERT_TRUE(kit.spear->javlin->useOnTile(player.get(), demon->tile));
    EXPECT_EQ(kit.spear->tile, along(centre(), 5, 2));
    EXPECT_EQ(kit.spear->getOwner(), nullptr);
    EXPECT_EQ(follow->getOwner(), player.get());
    board.world().finaliseTurn(true);
    EXPECT_TRUE(demon->isDead());
    EXPECT_TRUE(player->turnTaken);
    EXPECT_EQ(board.plays("throw"), 1);
    EXPECT_EQ(board.plays("spear_hit"), 1);
    EXPECT_TRUE(kit.spear->tile->hasSpear());
}

TEST_F(SpearTest, AThrowThatCannotLandIsNotUsed) {
    Tile *rock = along(centre(), 0, 1);
    rock->setTerrain(Terrain::ROCK());
    EXPECT_FALSE(kit.spear->javlin->useOnTile(player.get(), rock));
    EXPECT_EQ(kit.spear->getOwner(), player.get());
    EXPECT_FALSE(player->turnTaken);
}

TEST_F(SpearTest, TheStandardThrowStunsTheRingAroundAnEmptyTileOnly) {
    auto &javlin = *kit.spear->javlin;
    javlin.standard = true;
    javlin.user = player.get();
    Tile *empty = along(centre(), 3, 2);
    auto beside = demonAt(along(empty, 3, 1)), other = demonAt(along(empty, 4, 1));
    EXPECT_EQ(javlin.getAffectedTiles(empty).size(), 7u); // the ring shows
    EXPECT_EQ(javlin.aoeType, Ability::AOEType::NONE);
    ASSERT_TRUE(javlin.useOnTile(player.get(), empty));
    board.world().finaliseTurn(true);
    EXPECT_TRUE(beside->isStunned());
    EXPECT_TRUE(other->isStunned());
    EXPECT_FALSE(beside->isDead());
    for (auto &around : empty->getNeighbours())
        EXPECT_TRUE(around->hasEffect());
    // On an occupied tile it only hits the blocker.
    kit.spear->setOwner(player.get());
    beside->removeStatus(Status::Type::STUNNED);
    EXPECT_EQ(javlin.getAffectedTiles(beside->tile).size(), 1u);
    ASSERT_TRUE(javlin.useOnTile(player.get(), other->tile));
    board.world().finaliseTurn(true);
    EXPECT_TRUE(other->isDead());
    EXPECT_FALSE(beside->isStunned());
}

TEST_F(SpearTest, TheStaffShootsABeamBlockedByItsCoolDown) {
    kit.spear->javlin->maxRange = 2;
    kit.spear->upgradeBeam();
    auto &spear = *kit.spear;
    EXPECT_EQ(spear.key, "STAFF");
    EXPECT_EQ(spear.basicAbility, spear.beam);
    EXPECT_EQ(spear.getOwner(), player.get());
    EXPECT_EQ(spear.abilities.size(), 3u);
    ASSERT_TRUE(std::dynamic_pointer_cast<CooldownResource>(spear.resource));
    EXPECT_EQ(spear.beam->maxRange, 2);
    EXPECT_EQ(spear.beam->maxCooldown, 0);
    auto near = demonAt(along(centre(), 1, 1)), far = demonAt(along(centre(), 1, 2)),
         beyond = demonAt(along(centre(), 1, 3));
    auto neutral = board.place(vuz::make<Entity>(), 4, 5);
    neutral->setAndMoveToTile(along(centre(), 1, 2));
    ASSERT_TRUE(spear.beam->useOnTile(player.get(), along(centre(), 1, 1)));
    EXPECT_TRUE(near->isDead());
    EXPECT_TRUE(far->isDead());
    EXPECT_FALSE(beyond->isDead());
    EXPECT_FALSE(neutral->isDead());
    EXPECT_EQ(board.plays("beam"), 1);
    // Two completed turns before the next shot.
    EXPECT_FALSE(spear.beam->isUsable());
    spear.resource->onTurnComplete();
    EXPECT_FALSE(spear.beam->isUsable());
    spear.resource->onTurnComplete();
    EXPECT_TRUE(spear.beam->isUsable());
}

TEST_F(SpearTest, ABeamHurtsOnlyTheOtherSide) {
    auto wizard = demonAt(along(centre(), 3, 2));
    auto other = demonAt(along(centre(), 3, 1));
    auto neutral = board.place(vuz::make<Entity>(), 4, 5);
    auto ray = vuz::make<Beam>(wizard.get());
    ray->start({board.tile(other->tile->r, other->tile->s), board.tile(4, 5)});
    EXPECT_FALSE(other->isDead());
    EXPECT_FALSE(neutral->isDead());
    EXPECT_EQ(player->health->getValue(), 2);
}

TEST_F(SpearTest, TheVaultReachesExactlyTwoTilesAndCoolsDown) {
    auto &volt = *kit.spear->polevolt;
    volt.user = player.get();
    auto targets = volt.getTargetableTiles();
    EXPECT_EQ(targets.size(), 12u);
    for (auto &tile : targets)
        EXPECT_EQ(tile->getRange(centre()), 2);
    ASSERT_TRUE(volt.useOnTile(player.get(), along(centre(), 4, 2)));
    EXPECT_EQ(player->tile, along(centre(), 4, 2));
    EXPECT_EQ(volt.remainingCooldown, 2);
    EXPECT_FALSE(volt.isUsable());
}

TEST_F(SpearTest, DroppedItLiesUnderTheWarriorAndIsNotPickedUpAtOnce) {
    ASSERT_TRUE(kit.spear->drop->useSelfTargeting(player.get()));
    EXPECT_EQ(kit.spear->tile, centre());
    EXPECT_TRUE(player->skipTileInteraction);
    EXPECT_TRUE(player->items.size() == 2u);
    // Not on ground it cannot lie on.
    kit.spear->setOwner(player.get());
    board.place(player, 4, 5);
    centre()->setTerrain(Terrain::ROCK());
    EXPECT_FALSE(kit.spear->drop->useSelfTargeting(player.get()));
}

} // namespace
} // namespace zerel
