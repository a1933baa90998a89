#include "game/items/Xbow.h"

#include <gtest/gtest.h>

#include "engine/graphics/TileSprite.h"
#include "engine/tile/Tile.h"
#include "engine/world/World.h"
#include "support/game/Board.h"

namespace zerel {
namespace {

// A slot that records the text the crossbow puts on it.
class TextSlot : public test::FakeItemSlot {
public:
    void setCustomText(const std::string &text) override { shown = text; }
    void clearCustomText() override { shown = "(none)"; }
    void updateItemGraphic() override { graphics++; }
    std::string shown;
    int graphics = 0;
};

TEST(XbowTest, FiresOnceThenMustBeLoadedAndRecoils) {
    test::Board board;
    board.player->setAndMoveToTile(board.at(4, 5));
    auto target = board.place(test::monster(), 4, 8);
    auto xbow = Xbow::create(board.player.get());
    auto slot = vuz::make<TextSlot>();
    xbow->slot = slot.get();
    EXPECT_EQ(xbow->key, "crossbow");
    EXPECT_EQ(xbow->getOwner(), board.player.get());
    EXPECT_EQ(xbow->abilities, (std::vector<vuz::Ref<Ability>>{xbow->fire, xbow->load, xbow->drop}));
    EXPECT_EQ(xbow->basicAbility, xbow->fire);
    EXPECT_TRUE(xbow->loaded);
    EXPECT_FALSE(xbow->load->isUsable());
    xbow->fire->user = board.player.get();
    EXPECT_EQ(xbow->fire->getNewLocation(board.at(4, 8)), board.at(4, 3));

    ASSERT_TRUE(xbow->fire->useOnTile(board.player.get(), board.at(4, 8)));
    EXPECT_FALSE(xbow->loaded);
    EXPECT_EQ(xbow->basicAbility, xbow->load);
    EXPECT_EQ(slot->shown, "LOAD");
    EXPECT_EQ(slot->graphics, 1);
    EXPECT_FALSE(xbow->fire->isUsable());
    EXPECT_FALSE(xbow->fire->useOnTile(board.player.get(), board.at(4, 8)));
    board.world().finaliseTurn(true);
    EXPECT_TRUE(target->isDead());
    EXPECT_EQ(board.where(*board.player), "(4,3)");

    ASSERT_TRUE(xbow->load->useOnTile(board.player.get(), board.player->getTile()));
    EXPECT_TRUE(xbow->loaded);
    EXPECT_EQ(xbow->basicAbility, xbow->fire);
    EXPECT_EQ(slot->shown, "(none)");
    EXPECT_TRUE(xbow->fire->isUsable());
}

// The recoil stops at the board's edge.
TEST(XbowTest, TheRecoilPreviewStopsAtTheEdge) {
    test::Board board;
    auto xbow = Xbow::create(board.player.get());
    board.player->setAndMoveToTile(board.at(4, 1));
    xbow->fire->user = board.player.get();
    EXPECT_EQ(xbow->fire->getNewLocation(board.at(4, 3)), board.at(4, 0));
    board.player->setAndMoveToTile(board.at(4, 0));
    EXPECT_EQ(xbow->fire->getNewLocation(board.at(4, 2)), nullptr);
}

} // namespace
} // namespace zerel
