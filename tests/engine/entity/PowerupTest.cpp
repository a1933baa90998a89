#include "engine/entity/Powerup.h"

#include <gtest/gtest.h>

#include "engine/entity/Monster.h"
#include "engine/tile/Tile.h"
#include "support/game/Board.h"

namespace zerel {
namespace {

// A power-up is a plain entity on the board with nothing of its own, and no monster.
TEST(PowerupTest, APlainEntityThatIsNoMonster) {
    test::Board board;
    auto plain = vuz::make<Entity>();
    auto powerup = board.place(vuz::make<Powerup>(), 4, 5);
    Entity &entity = *powerup;
    EXPECT_EQ(dynamic_cast<Monster *>(&entity), nullptr);
    EXPECT_EQ(powerup->key, plain->key);
    EXPECT_EQ(powerup->alignment, plain->alignment);
    EXPECT_EQ(powerup->body, nullptr);
    EXPECT_EQ(powerup->mind, nullptr);
    EXPECT_FALSE(powerup->isBlocker());
    EXPECT_EQ(board.at(4, 5)->getEntities().back(), powerup);
    EXPECT_EQ(Entity::M.findSingleOrNull<Powerup>(), powerup);
}

} // namespace
} // namespace zerel
