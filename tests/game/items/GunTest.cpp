#include "game/items/Gun.h"

#include <gtest/gtest.h>

#include "engine/HUD/Resource.h"
#include "engine/graphics/TileSprite.h"
#include "engine/tile/Tile.h"
#include "game/abilities/WeaponAttack.h"
#include "game/items/Dagger.h"
#include "game/items/Sword.h"
#include "game/items/Whip.h"
#include "game/items/WizardHat.h"
#include "game/monsters/TavrinoDemon.h"
#include "support/game/Board.h"

namespace zerel {
namespace {

std::string keys(const Item &item) {
    std::string out;
    for (auto &ability : item.abilities)
        out += std::string(out.empty() ? "" : ", ") + ability->key.value_or("?");
    return out;
}

TEST(GunTest, EachWeaponFromItsFactory) {
    struct Case {
        std::function<vuz::Ref<Item>(EntityOwner *)> make;
        const char *key, *sprite, *abilities;
        Item::SlotType slot;
        bool basic, bump;
    } cases[] = {
        {[](EntityOwner *o) { return Gun::create(o); }, "revolver", "item_gun", "?, DROP", Item::SlotType::HAND, true,
         false},
        {[](EntityOwner *o) { return Whip::create(o); }, "bull whip", "item_whip", "DROP", Item::SlotType::HAND, true,
         false},
        {[](EntityOwner *o) { return Sword::create(o); }, "sword", "item_sword", "DROP", Item::SlotType::HAND, false,
         true},
        {[](EntityOwner *o) { return Dagger::create(o); }, "dagger", "item_sword", "THROW, DROP", Item::SlotType::HAND,
         false, true},
        {[](EntityOwner *o) { return WizardHat::create(o); }, "wizard hat", "item_wizardhat",
         "BEAM, Fireball, Blink, DROP", Item::SlotType::HEAD, true, false},
    };
    test::Board board;
    for (auto &c : cases) {
        SCOPED_TRACE(c.key);
        auto item = c.make(board.player.get());
        EXPECT_EQ(item->key, c.key);
        EXPECT_EQ(item->graphic->textureString, c.sprite);
        EXPECT_EQ(keys(*item), c.abilities);
        EXPECT_EQ(item->slotType, c.slot);
        EXPECT_EQ(item->basicAbility != nullptr, c.basic);
        EXPECT_EQ(item->bumpAbility != nullptr, c.bump);
        EXPECT_EQ(item->getOwner(), board.player.get());
        EXPECT_EQ(item->drop->item, item.get());
    }
}

TEST(GunTest, SixShotsAndNoMore) {
    test::Board board;
    board.player->setAndMoveToTile(board.at(4, 5));
    auto gun = Gun::create(board.player.get());
    auto target = board.place(test::monster(), 4, 7);
    EXPECT_FALSE(gun->fireGun->useOnTile(board.player.get(), board.at(3, 5))); // nothing there: no shot spent
    for (int shot = 0; shot < 6; shot++)
        EXPECT_TRUE(gun->fireGun->useOnTile(board.player.get(), board.at(4, 7))) << shot;
    EXPECT_TRUE(target->isDead());
    EXPECT_EQ(gun->resource->getValue(), 0);
    EXPECT_FALSE(gun->fireGun->useOnTile(board.player.get(), board.at(4, 7)));
}

TEST(GunTest, TheWhipDisarmsOrPulls) {
    test::Board board;
    board.player->setAndMoveToTile(board.at(4, 5));
    auto whip = Whip::create(board.player.get());
    auto demon = TavrinoDemon::createSword(board.at(4, 7));
    ASSERT_TRUE(whip->use->useOnTile(board.player.get(), board.at(4, 7)));
    EXPECT_EQ(demon->key, "demon");
    EXPECT_FALSE(demon->isDead());
    EXPECT_EQ(board.where(*board.player), "(4,5)");
    ASSERT_TRUE(whip->use->useOnTile(board.player.get(), board.at(4, 3)));
    board.world().finaliseTurn(true);
    EXPECT_EQ(board.where(*board.player), "(4,3)");
}

// Walking past a monster with the dagger stabs it; walking away from it does not.
TEST(GunTest, TheDaggerStabsWhatItsHolderWalksPast) {
    test::Board board;
    board.player->setAndMoveToTile(board.at(4, 5));
    auto dagger = Dagger::create(board.player.get());
    Tile *from = board.at(4, 5), *to = board.at(4, 6);
    Tile *beside = nullptr;
    for (auto &tile : from->getNeighbours())
        if (to->isNeighbour(tile.get()) && !beside) beside = tile.get();
    ASSERT_TRUE(beside);
    auto passed = board.place(test::monster(), beside->r, beside->s);
    auto behind = board.place(test::monster(), 4, 4);
    auto &stab = static_cast<Dagger::StabPassive &>(*dagger->getIntrinsicOfType<Dagger::StabPassive>());
    EXPECT_TRUE(stab.onMove(*dagger, *board.player, from, to));
    board.world().finaliseTurn(true);
    EXPECT_TRUE(passed->isDead());
    EXPECT_FALSE(behind->isDead());
}

} // namespace
} // namespace zerel
