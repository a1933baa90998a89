/*
 * Places a fleece and a portal, activates the single interaction of each, and checks the code that
 * reaches the mode. The fleece has to be picked up on purpose and then leaves the board, while the
 * portal's interaction is automatic and the warrior can step onto its tile.
 */
#include "game/features/Fleece.h"

#include <gtest/gtest.h>

#include "engine/graphics/TileSprite.h"
#include "game/features/Portal.h"
#include "support/game/Board.h"

namespace zerel {
namespace {

TEST(FleeceTest, PickingItUpTellsTheModeOnce) {
    test::Board board;
    auto fleece = board.place(vuz::make<Fleece>(), 4, 5);
    EXPECT_EQ(fleece->key, "FLEECE");
    EXPECT_EQ(fleece->graphic->getTextureString(), "dung_fleece");
    ASSERT_EQ(fleece->interactions.size, 1);
    auto pickup = fleece->interactions.get(0);
    EXPECT_FALSE(pickup->automatic);
    EXPECT_EQ(pickup->getName(), "ENTITY_FLEECE_INTERACT");

    EXPECT_TRUE(pickup->activate(fleece.get(), board.player.get()));
    EXPECT_EQ(board.mode->codes, (std::vector<int32_t>{Fleece::PICKUP_FLEECE}));
    EXPECT_FALSE(fleece->hasTile());
    EXPECT_EQ(board.fixture.game.calls, (std::vector<std::string>{"reportEvent event_pick_up_the_fleece"}));

    // The fleece is off the board by now, so a second activation fails and the mode gets no second
    // code.
    EXPECT_FALSE(pickup->activate(fleece.get(), board.player.get()));
    EXPECT_EQ(board.mode->codes.size(), 1u);
}

TEST(FleeceTest, APortalAsksTheModeAndIsWalkedOnto) {
    for (bool saTiles : {true, false}) {
        SCOPED_TRACE(saTiles);
        test::Board board(nullptr, saTiles);
        auto portal = board.place(vuz::make<Portal>(), 4, 5);
        EXPECT_EQ(portal->key, "PORTAL");
        EXPECT_EQ(portal->graphic->animationMode, TileSprite::AnimationMode::LOOP);
        ASSERT_EQ(portal->interactions.size, 1);
        auto use = portal->interactions.get(0);
        EXPECT_TRUE(use->automatic);
        // The portal must not block its tile, as the warrior has to stand on it.
        EXPECT_TRUE(board.player->setAndMoveToTile(board.at(4, 5)));
        EXPECT_TRUE(use->activate(portal.get(), board.player.get()));
        EXPECT_EQ(board.mode->codes, (std::vector<int32_t>{Portal::AT_PORTAL}));
    }
}

} // namespace
} // namespace zerel
