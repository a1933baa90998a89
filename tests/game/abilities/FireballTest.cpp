#include "game/abilities/Fireball.h"

#include <gtest/gtest.h>

#include "engine/HUD/Resource.h"
#include "engine/entity/AnimatedEffect.h"
#include "engine/tile/Tile.h"
#include "support/game/Board.h"

namespace zerel {
namespace {

// The fireball flies along a line and bursts like a bomb where it lands.
TEST(FireballTest, BurstsWhereItLands) {
    test::Board board;
    auto caster = board.place(test::monster("USER"), 4, 5);
    auto hit = board.place(test::monster(), 4, 8);
    auto beside = board.place(test::monster(), 4, 9);
    auto clear = board.place(test::monster(), 4, 10);
    board.player->setAndMoveToTile(board.at(4, 7));
    auto fireball = vuz::make<Fireball>(caster.get());
    EXPECT_EQ(fireball->resourceCost, 50);
    auto reach = fireball->getTargetableTiles();
    EXPECT_EQ(reach.size(), 18u); // three along each line
    ASSERT_TRUE(fireball->useOnTile(caster.get(), board.at(4, 8)));
    EXPECT_FALSE(hit->isDead()); // the blast waits for the projectile
    board.world().finaliseTurn(false);
    EXPECT_FALSE(hit->hasTile());
    EXPECT_FALSE(beside->hasTile());
    EXPECT_TRUE(clear->hasTile());
    EXPECT_EQ(board.player->health->getValue(), 2);
    EXPECT_EQ(board.plays("explosion"), 1);
    int explosions = 0;
    Entity::M.each([&](const vuz::Ref<Entity> &e) {
        explosions += dynamic_cast<AnimatedEffect::ExplosionEffect *>(e.get()) ? 1 : 0;
    });
    EXPECT_EQ(explosions, 1);
}

} // namespace
} // namespace zerel
