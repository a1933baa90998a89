/*
 * Follows one shielding cast from a priest to an ally: the scores it gives, a refused cast on an
 * empty tile, the cast itself, and the shield that appears once the turn is settled. The steps
 * build on each other, so their order matters: the ally has to wake before it is worth 5, and it
 * must be shielded before its score falls back to 0.
 */
#include "game/abilities/Protect.h"

#include <gtest/gtest.h>

#include "engine/ai/Mind.h"
#include "engine/entity/Bullet.h"
#include "engine/graphics/TileSprite.h"
#include "engine/tile/Tile.h"
#include "game/monsters/Goblin.h"
#include "support/game/Board.h"

namespace zerel {
namespace {

TEST(ProtectTest, AHomingWardShieldsTheAllyWhenItArrives) {
    test::Board board;
    auto priest = Goblin::createPriest(board.at(4, 5));
    auto ally = Goblin::createSword(board.at(4, 8));
    board.player->setAndMoveToTile(board.at(5, 5));
    auto &ward = static_cast<Protect &>(*priest->mind->abilities[0]);
    EXPECT_EQ(ward.bulletTweenType, Tween::TweenType::HOMING);

    // Scores: a sleeping ally gains nothing, an awake one 5, the warrior -10.
    EXPECT_EQ(ward.getScoreForEntity(*ally), 0.0f);
    ally->mind->sleeping = false;
    EXPECT_EQ(ward.getScoreForEntity(*ally), 5.0f);
    EXPECT_EQ(ward.getScoreForEntity(*board.player), -10.0f);

    EXPECT_FALSE(ward.useOnTile(priest.get(), board.at(4, 7)));
    ASSERT_TRUE(ward.useOnTile(priest.get(), board.at(4, 8)));
    EXPECT_EQ(ward.homingTarget.lock(), ally);
    EXPECT_EQ(ward.remainingCooldown, 3);
    EXPECT_FALSE(ally->isShielded()); // not before the ward arrives
    // Keeps a reference to the projectile found among the entities, so its graphic can still be
    // looked at after it has arrived.
    vuz::Ref<Bullet> ward_;
    Entity::M.each([&](const vuz::Ref<Entity> &e) {
        if (auto b = std::dynamic_pointer_cast<Bullet>(e)) ward_ = b;
    });
    ASSERT_TRUE(ward_);
    EXPECT_EQ(ward_->graphic->textureString, "proj_shield");
    board.world().finaliseTurn(false);
    EXPECT_TRUE(ally->isShielded());
    EXPECT_FALSE(ward_->graphic->active);
    EXPECT_EQ(ward.getScoreForEntity(*ally), 0.0f); // already shielded
}

} // namespace
} // namespace zerel
