/*
 * Exercises the challenge mode from seed to save. Date-based and numbered seeds are turned into
 * upgrade builds, whose picks are replayed against the selection rules, and finished runs are
 * followed into stored progress, streaks and an achievement. The fixture hooks a fresh mode into
 * the board's world, and a test that ends a run or reads the status first puts a zone at a seed.
 * Achievements and the random generator are shared across tests, so the code resets or reseeds
 * them where a result depends on them.
 */
#include "game/mode/ChallengeMode.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/Achievement.h"
#include "engine/Achievements.h"
#include "engine/menu/MenuEvent.h"
#include "engine/world/J.h"
#include "game/mode/HardChallengeMode.h"
#include "game/mode/NormalChallengeMode.h"
#include "game/upgrades/Choice.h"
#include "game/zone/ChallengeZone.h"
#include "support/game/Board.h"
#include "support/game/ModeTexts.h"
#include "vuz/math/MathUtils.h"
#include "vuz/math/RandomXS128.h"
#include "vuz/utils/Json.h"
#include "vuz/utils/JsonReader.h"
#include "vuz/utils/SerializationException.h"
#include "vuz/utils/StringWriter.h"

namespace zerel {
namespace {

// Keys are compared by value, so builds from two separate mode objects can be matched and a
// mismatch prints readable names.
std::vector<std::string> buildKeysOf(const ChallengeMode::Build &build) {
    std::vector<std::string> keys;
    for (int32_t i = 0; i < build.size; i++)
        keys.push_back(build.items[i]->getKey());
    return keys;
}

// Matches by reference identity, not by key: an equal but separately created choice would not be
// found.
bool holds(const ChallengeMode::Build &build, const vuz::Ref<Choice> &choice) {
    for (int32_t i = 0; i < build.size; i++)
        if (build.items[i] == choice) return true;
    return false;
}

// The board's world run by a challenge mode whose zone stands at a seed.
class ChallengeModeTest : public ::testing::Test {
protected:
    ChallengeModeTest() {
        mode = vuz::make<ChallengeMode>();
        board.world().mode = mode;
        Achievements::reset();
    }
    // The board's own mode goes back into the world before the members are destroyed, and
    // achievements are cleared again so that completed ones do not leak into the next test.
    ~ChallengeModeTest() override {
        board.world().mode = board.mode;
        Achievements::reset();
    }
    // Installs a new zone each time, so nothing set on the previous zone, such as its depth,
    // carries over.
    void at(int64_t seed) {
        mode->zone = vuz::make<ChallengeZone>();
        mode->zone->seed_ = seed;
    }
    std::vector<std::string> titles() { return test::menuTitles(*mode); }

    test::Board board;
    vuz::Ref<ChallengeMode> mode;
};

TEST_F(ChallengeModeTest, DailySeedsAndTheirBoundaries) {
    struct Case {
        int32_t year, month, day;
        int64_t seed;
        bool daily;
    };
    // Months count from zero: 31 December 2024 is 2024 * 400 + 11 * 31 + 31 = 809972. The last day
    // of 1999 gives 799972, below the first daily seed, 800001.
    const Case cases[] = {
        {2024, 0, 1, 2024 * 400 + 1, true},
        {2024, 11, 31, 2024 * 400 + 11 * 31 + 31, true},
        {2000, 0, 1, 800001, true},
        {1999, 11, 31, 1999 * 400 + 372, false},
    };
    for (const auto &c : cases) {
        int64_t seed = ChallengeMode::dailySeed(c.year, c.month, c.day);
        EXPECT_EQ(seed, c.seed) << c.year << "-" << c.month << "-" << c.day;
        EXPECT_EQ(mode->isDaily(seed), c.daily) << seed;
    }
    EXPECT_FALSE(mode->isDaily(800000));
    EXPECT_TRUE(mode->isDaily(800001));
    EXPECT_TRUE(mode->isDaily(ChallengeMode::todaysSeed()));
    EXPECT_EQ(mode->getEventLabel(800001), "DAILY");
    EXPECT_EQ(mode->getEventLabel(100007), "100007");
}

TEST_F(ChallengeModeTest, ABuildIsTheSameWhateverWasDrawnBefore) {
    const int64_t seeds[] = {0, 7, 99999, 100000, 100123, 810000};
    for (int64_t seed : seeds) {
        // The shared generator starts at a known state and is then advanced 17 draws, so a build
        // that depended on its position would differ the second time.
        vuz::MathUtils::random_().setSeed(42);
        auto first = buildKeysOf(vuz::make<ChallengeMode>()->getBuild(seed));
        for (int i = 0; i < 17; i++)
            vuz::MathUtils::random();
        // A new object is needed here, because the first one could simply return the build it had
        // kept.
        auto again = vuz::make<ChallengeMode>();
        EXPECT_EQ(buildKeysOf(again->getBuild(seed)), first) << seed;
        // Kept for the seed: asked again, the very same build without a draw.
        EXPECT_EQ(&again->getBuild(seed), &again->getBuild(seed));
    }
    EXPECT_NE(buildKeysOf(mode->getBuild(100000)), buildKeysOf(vuz::make<ChallengeMode>()->getBuild(100001)));
}

TEST_F(ChallengeModeTest, BuildsFollowTheirFamilysRules) {
    const auto &energyRegen = Choice::leapEnergyRegen(), &maxEnergy = Choice::leapMaxEnergy();
    bool hardHeldBoth = false;
    for (int64_t seed : {int64_t{0}, int64_t{100000}}) {
        bool hard = seed < ChallengeMode::NORMAL_SEED_OFFSET;
        for (int64_t n = seed; n < seed + 60; n++) {
            auto fresh = vuz::make<ChallengeMode>();
            auto &build = fresh->getBuild(n);
            // An assertion that stops the test, since the first and last items are indexed below
            // and must be two different picks.
            ASSERT_GE(build.size, 2) << n;
            EXPECT_TRUE(build.items[0] == energyRegen || build.items[0] == maxEnergy) << n;
            bool both = holds(build, energyRegen) && holds(build, maxEnergy);
            if (!hard) {
                EXPECT_FALSE(both) << n;
            }
            // A normal build may never hold both energy upgrades. A hard one may but need not, so
            // the flag gathers over all hard seeds and is checked once after the loops.
            hardHeldBoth |= hard && both;
            // Every pick met its requirements and conflicts at the time it was made.
            const auto &last = build.items[build.size - 1];
            bool healthLast =
                last == Choice::fortitude() || last == Choice::fortitude2() || last == Choice::fleeceRegenChoice();
            // A closing health upgrade is treated as the gift and left out of the replay, as it is
            // judged by the extra value instead.
            int32_t picks = healthLast ? build.size - 1 : build.size;
            // Grows one pick at a time, so each choice is tested only against those made before
            // it, not against the finished build.
            ChallengeMode::Build before;
            for (int32_t i = 0; i < picks; i++) {
                EXPECT_TRUE(fresh->isChoiceAvailable(*build.items[i], before)) << n << " " << build.items[i]->getKey();
                before.add(build.items[i]);
            }
            // The extra value counts the first choice and the main picks, which spend the family's budget.
            int32_t budget = hard ? 10 : 6, extra = build.items[0]->extraValue, i = 1;
            // The first choice adds its extra value but costs nothing, hence the start at 1. With
            // a budget of 6, a special pick of cost 1 leaves 4. Picks after the budget reaches
            // zero or less do not count towards the extra value.
            for (; budget > 0 && i < picks; i++) {
                budget -= build.items[i]->getCost() + (build.items[i]->isSpecial() ? 1 : 0);
                extra += build.items[i]->extraValue;
            }
            // The health gift follows the extra value and one random bit.
            std::vector<vuz::Ref<Choice>> allowed;
            if (extra <= 2)
                allowed = {Choice::fortitude(), Choice::fortitude2()};
            else if (extra <= 4)
                allowed = {Choice::fleeceRegenChoice(), Choice::fortitude()};
            else
                allowed = {nullptr, Choice::fleeceRegenChoice()};
            auto gift = healthLast ? last : nullptr;
            EXPECT_NE(std::find(allowed.begin(), allowed.end(), gift), allowed.end()) << n << " extra " << extra;
        }
    }
    EXPECT_TRUE(hardHeldBoth);
}

TEST_F(ChallengeModeTest, VisibleGiftsHideEarlierStages) {
    ChallengeMode::Build build;
    build.add(Choice::leapMaxEnergy());
    build.add(Choice::leapMaxEnergy2());
    build.add(Choice::bashCD());
    // The second stage is in the same build, so the first counts as outdated; the second has no
    // later stage there and stays visible.
    EXPECT_TRUE(mode->hasBetterVersion(*Choice::leapMaxEnergy(), build));
    EXPECT_FALSE(mode->hasBetterVersion(*Choice::leapMaxEnergy2(), build));
    EXPECT_TRUE(mode->isChoiceUpgrade(*Choice::leapMaxEnergy2(), build));
    EXPECT_FALSE(mode->isChoiceUpgrade(*Choice::bashCD(), build));
    for (int64_t seed : {int64_t{3}, int64_t{100003}}) {
        auto &full = mode->getBuild(seed);
        auto visible = mode->getVisibleChoices(seed);
        for (auto &choice : visible)
            EXPECT_FALSE(mode->hasBetterVersion(*choice, full)) << choice->getKey();
        // Starting at 1 compares neighbours and leaves an empty or single-item list without any
        // comparison.
        for (size_t i = 1; i < visible.size(); i++)
            EXPECT_LE(visible[i - 1]->compareTo(*visible[i]), 0);
    }
}

TEST_F(ChallengeModeTest, DailyStreakCountsFirstAttemptVictories) {
    // Month 2 is March, so day 1 is seed 812063 and each following day is one higher.
    auto daily = [](int day) { return ChallengeMode::dailySeed(2030, 2, day); };
    for (int day = 1; day <= 3; day++) {
        at(daily(day));
        mode->gameOver(true, "won");
        EXPECT_EQ(mode->getProgress(ChallengeMode::WIN_STREAK_KEY), day);
        // The fallback of -3 would come back for a missing entry, so reading 1 proves that the
        // victory was stored.
        EXPECT_EQ(mode->getPreferences()->getInteger(std::to_string(daily(day)), -3), 1);
    }
    EXPECT_TRUE(Achievements::getAchievement(std::string(ChallengeMode::DAILY_ACHIEVEMENT))->isComplete());
    EXPECT_EQ(titles().back(), "MENU_CHALLENGE_GAMEOVER_WIN");

    // A loss marks the day failed and ends the streak; a later victory that day does not count.
    at(daily(4));
    mode->gameOver(false, "slain");
    EXPECT_EQ(mode->getPreferences()->getInteger(std::to_string(daily(4)), -3), ChallengeMode::PROG_FAILED);
    EXPECT_EQ(mode->getProgress(ChallengeMode::WIN_STREAK_KEY), 0);
    EXPECT_EQ(titles().back(), "MENU_CHALLENGE_GAMEOVER_LOSS");
    at(daily(5));
    mode->gameOver(true, "won");
    EXPECT_EQ(mode->getProgress(ChallengeMode::WIN_STREAK_KEY), 1);
    at(daily(4));
    mode->gameOver(true, "won");
    // The late win replaces day 4's failed mark with 1, yet the streak falls from 1 to 0 instead
    // of rising to 2.
    EXPECT_EQ(mode->getProgress(ChallengeMode::WIN_STREAK_KEY), 0);
    EXPECT_EQ(mode->getPreferences()->getInteger(std::to_string(daily(4)), -3), 1);

    // Numbered challenges keep no daily bookkeeping.
    at(100004);
    mode->onFailed(100004);
    EXPECT_EQ(mode->getPreferences()->getInteger("100004", -3), ChallengeMode::PROG_NEVER_ATTEMPTED);
}

TEST_F(ChallengeModeTest, KeysStatusEntriesAndSave) {
    EXPECT_EQ(mode->getKey(), "challenge-daily");
    EXPECT_EQ(vuz::make<NormalChallengeMode>()->getKey(), "challenge-1");
    EXPECT_EQ(vuz::make<HardChallengeMode>()->getKey(), "challenge-2");
    EXPECT_EQ(J::tagOf(*mode), "MODE_CHALLENGE");
    EXPECT_EQ(J::tagOf(*vuz::make<NormalChallengeMode>()), "MODE_CHALLENGE_NORMAL");
    // The cast yields null if the tag creates any other type, so this checks the registration as
    // well as the name.
    EXPECT_NE(std::dynamic_pointer_cast<HardChallengeMode>(J::create("MODE_CHALLENGE_HARD")), nullptr);
    EXPECT_EQ(mode->getStatus(), "");
    at(100001);
    mode->zone->depth = 2;
    // No-break spaces hold the depth and the total of 3 together on one line.
    EXPECT_EQ(mode->getStatus(), "MENU_MISC_DEPTH\u00A02\u00A0/\u00A03");
    auto options = mode->getMenuOptions();
    ASSERT_EQ(options.size(), 1u);

    EXPECT_EQ(test::savedText(*mode), "{seed:100001,depth:2}");
    auto read = vuz::make<ChallengeMode>();
    vuz::Json reader;
    read->read(reader, vuz::JsonReader().parse("{\"seed\":8685739556529,\"depth\":3}"));
    // This seed needs more than 32 bits, so it would come back changed if it were narrowed while
    // reading.
    EXPECT_EQ(read->zone->seed_, 8685739556529LL);
    EXPECT_EQ(read->zone->depth, 3);
    // A depth no challenge has makes the save unusable.
    for (const char *text :
         {"{\"seed\":1,\"depth\":0}", "{\"seed\":1,\"depth\":4}", "{\"seed\":1,\"depth\":4294967297}"}) {
        SCOPED_TRACE(text);
        // The last text holds 2^32 + 1, which would wrap to 1 if narrowed to 32 bits first, so the
        // range has to be checked on the wide value.
        EXPECT_THROW(read->read(reader, vuz::JsonReader().parse(text)), vuz::SerializationException);
    }
}

} // namespace
} // namespace zerel
