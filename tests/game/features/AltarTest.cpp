/*
 * Checks how an altar keeps its list of offers: sorted by getSortOrder, with one entry per C++
 * type, and emptied once the altar is used. The offers are small test types, so that order and
 * type can be chosen apart from each other, and their keys label them in the comparisons. Further
 * tests cover the altar's picture under both art settings and its name, which depends on the god
 * set on it.
 */
#include "game/features/Altar.h"

#include <gtest/gtest.h>

#include "engine/component/Status.h"
#include "engine/graphics/TileSprite.h"
#include "game/upgrades/Choice.h"
#include "game/upgrades/God.h"
#include "support/game/Board.h"

namespace zerel {
namespace {

// Upgrade kinds of the test with a chosen sort order.
template <int Order> class Ordered : public Choice {
public:
    explicit Ordered(std::string name) { key = std::move(name); }
    int32_t getSortOrder() override { return Order; }
};
struct First : Ordered<0> {
    using Ordered::Ordered;
};
struct Second : Ordered<1> {
    using Ordered::Ordered;
};
// Shares order 4 with OtherPlain but is a different type, so the altar takes both and their
// relative order can be tested.
struct Plain : Ordered<4> {
    using Ordered::Ordered;
};
struct OtherPlain : Ordered<4> {
    using Ordered::Ordered;
};
struct SpearUpgrade : Ordered<8> {
    using Ordered::Ordered;
};

std::vector<std::string> offers(Altar &altar) {
    std::vector<std::string> keys;
    for (int32_t i = 0; i < altar.interactions.size; i++)
        keys.push_back(*std::static_pointer_cast<Choice>(altar.interactions.items[i])->key);
    return keys;
}

TEST(AltarTest, OffersKeepTheirSortOrder) {
    test::Board board;
    auto altar = board.place(vuz::make<Altar>(), 3, 4);
    // The orders go in as 8, 4, 1, 4, 0 and come out as 0, 1, 4, 4, 8. P1 was added before P2 and
    // stays first; the null offer adds no entry.
    altar->addChoice(vuz::make<SpearUpgrade>("S"));
    altar->addChoice(vuz::make<Plain>("P1"));
    altar->addChoice(vuz::make<Second>("FORT"));
    altar->addChoice(vuz::make<OtherPlain>("P2"));
    altar->addChoice(vuz::make<First>("HEAL"));
    altar->addChoice(nullptr);
    EXPECT_EQ(offers(*altar), (std::vector<std::string>{"HEAL", "FORT", "P1", "P2", "S"}));
}

TEST(AltarTest, ASecondOfferOfAKindIsRefused) {
    test::Board board;
    auto altar = board.place(vuz::make<Altar>(), 3, 4);
    altar->addChoice(vuz::make<Plain>("P1"));
    altar->addChoice(vuz::make<Plain>("P1 again"));
    EXPECT_EQ(offers(*altar), (std::vector<std::string>{"P1"}));
    // The refused offer leaves one line in the error log, which names its key.
    int refusals = 0;
    for (auto &line : board.fixture.lines("error"))
        refusals += line.find("already have an interaction of this type: P1 again") != std::string::npos;
    EXPECT_EQ(refusals, 1);
}

TEST(AltarTest, UsingItClearsTheOffersAndThePrayer) {
    for (bool saTiles : {true, false}) {
        SCOPED_TRACE(saTiles);
        test::Board board(nullptr, saTiles);
        auto altar = board.place(vuz::make<Altar>(), 3, 4);
        EXPECT_EQ(altar->key, "ALTAR");
        EXPECT_TRUE(altar->isBlocker());
        altar->setPrayable();
        EXPECT_FALSE(altar->isUsed());
        altar->addChoice(vuz::make<Plain>("P1"));
        altar->setUsed();
        EXPECT_TRUE(altar->isUsed());
        EXPECT_EQ(altar->interactions.size, 0);
        EXPECT_EQ(altar->graphic->getTextureString(), saTiles ? "dung_altar_used" : "dung_altar");
        // Restoring must not make a used altar fresh again.
        altar->restore();
        EXPECT_TRUE(altar->isUsed());
    }
}

TEST(AltarTest, NamesComeFromTheGod) {
    test::Board board;
    auto altar = board.place(vuz::make<Altar>(), 3, 4);
    altar->god = &God::zeus();
    EXPECT_EQ(altar->getName(), "GOD_COMBO_ALTAR_NAME");
    EXPECT_EQ(altar->getFound(), "GOD_COMBO_FOUND");
}

} // namespace
} // namespace zerel
