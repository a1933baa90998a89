// What a descent altar offers when the warrior prays: drawn from the altar's own seed, shaped by its god.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/HUD/Resource.h"
#include "game/features/Altar.h"
#include "game/upgrades/Choice.h"
#include "game/upgrades/God.h"
#include "game/zone/FleeceZone.h"
#include "support/game/Board.h"
#include "vuz/math/MathUtils.h"
#include "vuz/math/RandomXS128.h"

namespace zerel {
namespace {

class AltarOffersTest : public ::testing::Test {
protected:
    AltarOffersTest() { zone->depth = 5; }
    // The keys a new altar of that god and seed offers at the first prayer.
    std::vector<std::string> offers(God &god, int32_t seed) {
        auto altar = board.place(vuz::make<Altar>(), 4, 4);
        altar->god = &god;
        altar->seed = seed;
        altar->setPrayable();
        zone->createChoices(*altar);
        auto keys = keysOf(*altar);
        altar->free();
        return keys;
    }
    static std::vector<std::string> keysOf(Altar &altar) {
        std::vector<std::string> keys;
        for (int32_t i = 0; i < altar.interactions.size; i++)
            keys.push_back(std::dynamic_pointer_cast<Choice>(altar.interactions.items[i])->getKey());
        return keys;
    }
    static bool inList(God &god, const std::string &key) {
        auto choices = god.getChoices();
        return std::any_of(choices.begin(), choices.end(), [&](auto &c) { return c->getKey() == key; });
    }

    test::Board board;
    vuz::Ref<FleeceZone> zone = vuz::make<FleeceZone>();
};

TEST_F(AltarOffersTest, TheSameSeedGivesTheSameOffers) {
    for (int32_t seed : {7, -91234567, 2024}) {
        SCOPED_TRACE(seed);
        vuz::MathUtils::random_().setSeed(1);
        auto first = offers(God::filler(), seed);
        for (int i = 0; i < 11; i++)
            vuz::MathUtils::random();
        EXPECT_EQ(offers(God::filler(), seed), first);
        // Restoration, fortitude while the warrior's maximum health is below 8, and three fillers.
        ASSERT_EQ(first.size(), 5u);
        EXPECT_EQ(first[0], Choice::restoration()->getKey());
        EXPECT_EQ(first[1], Choice::fortitude()->getKey());
        for (size_t i = 2; i < first.size(); i++)
            EXPECT_TRUE(inList(God::filler(), first[i])) << first[i];
    }
    board.world().player->health->set(8, 8);
    auto full = offers(God::filler(), 7);
    EXPECT_EQ(full.size(), 4u);
    EXPECT_EQ(std::count(full.begin(), full.end(), Choice::fortitude()->getKey()), 0);
}

TEST_F(AltarOffersTest, PrayingAgainShowsTheSameOffers) {
    auto altar = board.place(vuz::make<Altar>(), 4, 4);
    altar->god = &God::filler();
    altar->seed = 99;
    altar->setPrayable();
    zone->createChoices(*altar);
    auto first = keysOf(*altar);
    zone->createChoices(*altar);
    EXPECT_EQ(keysOf(*altar), first);
}

TEST_F(AltarOffersTest, GodsShapeTheirAltars) {
    // COMBO and BOOTS offer their own list and no fillers; LUNGE and SPEAR fill up to three.
    for (God *god : {&God::zeus(), &God::hermes()}) {
        SCOPED_TRACE(god->key);
        auto keys = offers(*god, 5);
        for (size_t i = 2; i < keys.size(); i++)
            EXPECT_TRUE(inList(*god, keys[i])) << keys[i];
    }
    for (God *god : {&God::artemis(), &God::athena()}) {
        SCOPED_TRACE(god->key);
        EXPECT_GE(offers(*god, 5).size(), 2u + 3u);
    }
}

// The fewest offered fillers come first: a filler offered often gives way to the others.
TEST_F(AltarOffersTest, FillersOfferedLeastComeFirst) {
    auto candidates = God::filler().getChoices();
    std::vector<vuz::Ref<Choice>> shown;
    for (auto &choice : candidates)
        if (!zone->isChoiceHidden(*choice)) shown.push_back(choice);
    ASSERT_GE(shown.size(), 6u);
    for (size_t i = 3; i < shown.size(); i++)
        zone->setOfferCount(shown[i], 0);
    for (size_t i = 0; i < 3; i++)
        zone->setOfferCount(shown[i], 5);
    auto keys = offers(God::filler(), 3);
    for (size_t i = 0; i < 3; i++)
        EXPECT_EQ(std::count(keys.begin(), keys.end(), shown[i]->getKey()), 0) << shown[i]->getKey();
}

} // namespace
} // namespace zerel
