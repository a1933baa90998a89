/*
 * Covers small text, list and null helpers in U. The random pickers draw from the shared MathUtils
 * generator and report empty lists through the application log, so their test seeds the first and
 * records the second.
 */
#include "engine/common/U.h"

#include <gtest/gtest.h>

#include "support/RecordingApplication.h"
#include "vuz/math/RandomXS128.h"
#include "vuz/utils/StringBuilder.h"

namespace zerel {
namespace {

// Digits past the second are cut, not rounded: 3.999 gives 3.99. 2.05f is stored as about
// 2.04999995, so it gives 2.04. The minus sign must survive a zero whole part, as in -0.50.
TEST(UTest, ValueOfTruncatesToTwoDigits) {
    struct Case {
        float value;
        const char *text;
    } cases[] = {{2.5f, "2.50"},   {7, "7.00"}, {3.999f, "3.99"},  {2.05f, "2.04"},  {0.07f, "0.07"},
                 {10.1f, "10.10"}, {0, "0.00"}, {-1.25f, "-1.25"}, {-0.5f, "-0.50"}, {-3, "-3.00"}};
    for (auto c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(U::valueOf(c.value), c.text);
    }
    EXPECT_EQ(U::valueOf(2.5), "2.50");
}

// Numerals from 2 to 10 carry their own leading space; 1 gives empty text just as 0 does, and the
// values tried outside 0 to 10 give a plus sign.
TEST(UTest, RomanNumerals) {
    const char *expected[] = {"", "", " II", " III", " IV", " V", " VI", " VII", " VIII", " IX", " X"};
    for (int n = 0; n <= 10; n++)
        EXPECT_EQ(U::intToRoman(n), expected[n]) << n;
    EXPECT_EQ(U::intToRoman(11), "+");
    EXPECT_EQ(U::intToRoman(-1), "+");
}

// The vowel test is case-sensitive: "Apple" gets "a", so the article has to be added before the
// word is capitalised.
TEST(UTest, Articles) {
    struct Case {
        const char *word, *indefinite;
    } cases[] = {
        {"apple", "an apple"}, {"urn", "an urn"}, {"Apple", "a Apple"}, {"spear", "a spear"}, {"1 orc", "a 1 orc"}};
    for (auto c : cases) {
        SCOPED_TRACE(c.word);
        vuz::StringBuilder text{std::string_view(c.word)};
        U::addIndefinate(text);
        EXPECT_EQ(text.toString(), c.indefinite);
    }
    vuz::StringBuilder text{std::string_view("demon")};
    U::addDefinate(text);
    U::capitalise(text);
    EXPECT_EQ(text.toString(), "The demon");
    vuz::StringBuilder empty;
    EXPECT_THROW(U::capitalise(empty), vuz::IndexException);
    EXPECT_THROW(U::addIndefinate(empty), vuz::IndexException);
}

TEST(UTest, RandomPicksDrawOnceAndEmptyListsLog) {
    vuz::test::RecordingApplication app;
    vuz::MathUtils::random_().setSeed(5);
    // A twin with the same seed predicts each pick; equal next values at the end show one draw per
    // non-empty pick.
    vuz::RandomXS128 twin(5);
    std::vector<int> list{10, 20, 30, 40, 50};
    EXPECT_EQ(U::getRandomFromList(list), list[twin.nextInt(5)]);
    int index = twin.nextInt(5);
    // Read before the call, because the removal changes the list.
    int expected = list[index];
    EXPECT_EQ(U::removeRandomFromList(list), expected);
    EXPECT_EQ(list.size(), 4u);
    std::vector<int> empty;
    EXPECT_EQ(U::getRandomFromList(empty), 0);
    EXPECT_EQ(U::removeRandomFromList(empty), 0);
    EXPECT_EQ(vuz::MathUtils::random_().nextLong(), twin.nextLong()); // empty lists drew nothing
    auto lines = app.lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].kind, "error");
    EXPECT_EQ(lines[0].tag, "STATIC");
    EXPECT_EQ(lines[0].message, "list is empty");
}

TEST(UTest, EqualsNullsAndErrorText) {
    auto a = vuz::make<vuz::Object>();
    vuz::Ref<vuz::Object> none;
    EXPECT_TRUE(U::equals(none, none));
    EXPECT_FALSE(U::equals(none, a));
    EXPECT_FALSE(U::equals(a, none));
    EXPECT_TRUE(U::equals(a, a));
    std::vector<vuz::Ref<vuz::Object>> list;
    U::addIfNotNull(list, none);
    U::addIfNotNull(list, a);
    EXPECT_EQ(list.size(), 1u);
    // No exception gives empty text, while an exception without a message prints null in its
    // place.
    EXPECT_EQ(U::stackTraceToString(nullptr), "");
    EXPECT_EQ(U::stackTraceToString(std::make_exception_ptr(vuz::StateException("broken"))),
              "vuz::StateException: broken");
    EXPECT_EQ(U::stackTraceToString(std::make_exception_ptr(vuz::StateException())), "vuz::StateException: null");
}

} // namespace
} // namespace zerel
