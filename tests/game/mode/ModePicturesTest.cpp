// Pictures of what the player meets first in the ways to play, drawn with the real art: a generated level of
// the descent and the tutorial's first board.

#include <gtest/gtest.h>

#include "engine/ability/Ability.h"
#include "engine/ai/Mind.h"
#include "engine/entity/Entity.h"
#include "engine/entity/Ladder.h"
#include "engine/entity/Monster.h"
#include "engine/tile/Tile.h"
#include "engine/world/Level.h"
#include "engine/world/World.h"
#include "game/features/Altar.h"
#include "game/items/Spear.h"
#include "game/mode/FleeceMode.h"
#include "game/mode/PuzzleMode.h"
#include "game/zone/FleeceZone.h"
#include "support/game/DemonPlacements.h"
#include "support/game/HudFixture.h"
#include "vuz/math/MathUtils.h"
#include "vuz/math/RandomXS128.h"

namespace zerel {
namespace {

// Pixels that differ from the cleared frame.
int pictureLit(const std::vector<uint32_t> &pixels) {
    int count = 0;
    for (uint32_t p : pixels)
        count += (p & 0xffffff00u) != 0;
    return count;
}

int monsters() {
    int count = 0;
    Entity::M.each([&](const vuz::Ref<Entity> &entity) { count += dynamic_cast<Monster *>(entity.get()) != nullptr; });
    return count;
}

TEST(ModePicturesTest, ADescentLevel) {
    test::HudFixture fixture;
    fixture.build();
    auto mode = vuz::make<FleeceMode>();
    fixture.base.world->mode = mode;
    vuz::MathUtils::random_().setSeed(5);
    mode->hz = vuz::make<FleeceZone>();
    mode->hz->depth = 6;
    mode->hz->generateLevel();
    EXPECT_NE(Entity::M.findSingleOrNull<Altar>(), nullptr);
    EXPECT_NE(Entity::M.findSingleOrNull<Ladder>(), nullptr);
    EXPECT_EQ(monsters(), 6 * 7 / 10 + 2);
    // The new level fades in first.
    fixture.run(1.0f);
    EXPECT_GT(pictureLit(fixture.draw("descent-depth-6", true)), 256 * 160);
    fixture.base.world->mode = fixture.mode;
}

// A wizard on a descent level: its reach shown when the warrior taps it, then its beam.
TEST(ModePicturesTest, AWizardOnADescentLevel) {
    test::HudFixture fixture;
    fixture.build();
    auto mode = vuz::make<FleeceMode>();
    fixture.base.world->mode = mode;
    vuz::MathUtils::random_().setSeed(1);
    mode->hz = vuz::make<FleeceZone>();
    mode->hz->depth = 12;
    mode->hz->generateLevel();
    auto wizard = test::findDemon(Demons::Kind::WIZARD);
    ASSERT_TRUE(wizard);
    fixture.run(1.0f);
    fixture.base.world->player->showEntityTargeting(wizard.get());
    auto &beam = *wizard->mind->abilities.at(0);
    auto reach = beam.getTargetableTiles();
    ASSERT_FALSE(reach.empty());
    for (auto &tile : reach)
        EXPECT_EQ(tile->targetingState, Tile::TargetingState::MONSTER_TARGETABLE);
    fixture.run(0.5f);
    EXPECT_GT(pictureLit(fixture.draw("descent-wizard-reach", true)), 256 * 160);
    fixture.base.world->player->clearTargeting();
    ASSERT_TRUE(beam.useOnTile(wizard.get(), reach.front().get()));
    fixture.run(0.1f);
    EXPECT_GT(pictureLit(fixture.draw("descent-wizard-beam", true)), 256 * 160);
    fixture.base.world->mode = fixture.mode;
}

TEST(ModePicturesTest, TheTutorialsFirstBoard) {
    test::HudFixture fixture;
    fixture.build();
    auto mode = vuz::make<PuzzleMode>();
    fixture.base.world->mode = mode;
    // The board alone, without switching to a game screen.
    auto screen = Mode::gameScreenFactory;
    Mode::gameScreenFactory = nullptr;
    mode->handle(PuzzleMode::FIRST_PLAY);
    Mode::gameScreenFactory = screen;
    Player &warrior = *fixture.base.world->player;
    EXPECT_EQ(warrior.getTile(), fixture.base.world->level->getTileAtRS(4, 1).get());
    ASSERT_NE(warrior.spear, nullptr);
    EXPECT_TRUE(warrior.spear->hidden);
    // The new level fades in first.
    fixture.run(1.0f);
    EXPECT_GT(pictureLit(fixture.draw("tutorial-first-board", true)), 256 * 160);
    // Once the welcome is read: the board with the exit pointed at and no item slot shown.
    mode->clearMenus();
    fixture.run(0.5f);
    EXPECT_GT(pictureLit(fixture.draw("tutorial-first-board-played", true)), 256 * 160);
    fixture.base.world->mode = fixture.mode;
}

} // namespace
} // namespace zerel
