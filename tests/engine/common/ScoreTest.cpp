/*
 * Exercises Score as a keyed store of typed values: what create() stamps on a new one, how reads
 * treat missing or mistyped entries, and how the comparator ranks totals. Time comes from a manual
 * clock, so stamps and equality can be checked to the millisecond.
 */
#include "engine/Score.h"

#include <gtest/gtest.h>

#include "engine/utility/Array.h"
#include "support/ManualClock.h"
#include "support/game/GameFakes.h"

namespace zerel {
namespace {

using vuz::Ref;

// The cause only tells apart scores with equal totals; the comparator must ignore it.
Ref<Score> withTotal(int total, const char *cause) {
    auto score = Score::createEmpty();
    score->putInteger(Score::TOTAL, total);
    score->putString(Score::CAUSE, cause);
    return score;
}

TEST(ScoreTest, CreateStampsVersionAndTime) {
    test::FakeGame game;
    game.versionString = "1.2";
    auto clock = vuz::test::ManualClock::install();
    auto score = Score::create();
    EXPECT_EQ(score->getInteger(Score::VERSION), ZerelGame::VERSION);
    EXPECT_EQ(score->getString(Score::VERSION_STRING), "1.2");
    EXPECT_EQ(score->getLong(Score::REAL_TIME), vuz::test::ManualClock::START_MILLIS);
    auto sameMillisecond = Score::create();
    EXPECT_TRUE(score->equals(sameMillisecond.get()));
    clock->advance(std::chrono::milliseconds(1));
    EXPECT_FALSE(score->equals(Score::create().get()));
    // The clock is installed through static state, so it is taken out before other tests run.
    vuz::TimeUtils::setClock(nullptr);
}

TEST(ScoreTest, TypedValues) {
    auto score = Score::createEmpty();
    EXPECT_FALSE(score->isVictory());
    EXPECT_EQ(score->getString(Score::CAUSE), std::nullopt);
    score->putBoolean(Score::VICTORY, true);
    EXPECT_TRUE(score->isVictory());
    score->putBoolean(Score::VICTORY, false);
    EXPECT_FALSE(score->isVictory());
    // A long does not read back as an integer even when, like 5, it would fit.
    score->putLong(Score::TOTAL, 5);
    EXPECT_THROW(score->getInteger(Score::TOTAL), vuz::StateException);
    EXPECT_FALSE(score->equals(nullptr));
}

TEST(ScoreTest, ComparatorOrdersHighestFirstAndTiesAreEqual) {
    Score::TotalScoreComparator compare;
    auto five = withTotal(5, "a"), nine = withTotal(9, "b"), otherFive = withTotal(5, "c");
    // -1 puts the first argument earlier, so 9 comes before 5 and the sort is descending.
    EXPECT_EQ(compare.compare(nine, five), -1);
    EXPECT_EQ(compare.compare(five, nine), 1);
    EXPECT_EQ(compare.compare(five, otherFive), 0);
    EXPECT_EQ(compare.compare(otherFive, five), 0);
    utility::Array<Ref<Score>> list;
    list.add(five);
    list.add(nine);
    list.add(otherFive);
    list.sort(Score::totalScoreComparator);
    EXPECT_EQ(list.get(0), nine);
    EXPECT_EQ(list.get(1), five); // equal totals keep their order
    EXPECT_EQ(list.get(2), otherFive);
}

} // namespace
} // namespace zerel
