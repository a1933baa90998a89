/*
 * Checks an array that holds back removals between begin and end, so that a walk over it by index
 * sees steady positions. Removals are recorded as indexes and carried out by the end that matches
 * the outermost begin, while an added item goes to the tail at once. Calls that would move or
 * replace items are refused during a walk, and a bad index raises when it is given.
 */
#include "vuz/utils/DelayedRemovalArray.h"

#include <gtest/gtest.h>

#include "support/ErrorMessage.h"

using namespace vuz;

namespace {

using Letters = DelayedRemovalArray<std::string>;

using test::errorMessageOf;

} // namespace

TEST(DelayedRemovalArrayTest, RemovalsWaitForTheEnd) {
    for (bool ordered : {true, false}) {
        SCOPED_TRACE(ordered);
        auto array = Letters::with({"a", "b", "c", "d"});
        array->ordered = ordered;
        array->begin();
        // The item is returned right away, though it keeps its slot until end.
        EXPECT_EQ(array->removeIndex(1), "b");
        EXPECT_TRUE(array->removeValue("d", true));
        EXPECT_FALSE(array->removeValue("q", false));
        EXPECT_EQ(array->toString(""), "abcd");
        // Slots 1 and 3 were both found in the unmoved abcd, so a and c must be left whichever way
        // ordered is set.
        array->end();
        EXPECT_EQ(array->toString(""), "ac");
    }
}

TEST(DelayedRemovalArrayTest, NestedWalksAndRepeatedRemovals) {
    auto array = Letters::with({"a", "b", "c", "d", "e"});
    array->begin();
    array->begin();
    array->removeIndex(3);
    array->removeValue("d", false); // finds the same slot again
    // The range includes both its ends, so this records slots 0 and 1.
    array->removeRange(0, 1);
    // Closes only the inner walk; the recorded removals wait for the outer end.
    array->end();
    EXPECT_EQ(array->toString(""), "abcde");
    array->add("f");
    // The list names e twice, but slot 4 is dropped once: from abcdef go slots 0, 1, 3 and 4,
    // which leaves cf.
    EXPECT_TRUE(array->removeAll(*Array<std::string>::with({"e", "e"}), false));
    array->end();
    EXPECT_EQ(array->toString(""), "cf");
}

TEST(DelayedRemovalArrayTest, ClearDuringAWalk) {
    auto array = Letters::with({"a", "b", "c"});
    array->begin();
    array->clear();
    array->removeIndex(0); // covered by the clear
    // Lands at index 3, behind the three cleared slots, so the clear does not take it.
    array->add("e");
    array->end();
    EXPECT_EQ(array->toString(""), "e");

    array->begin();
    array->clear();
    array->end();
    EXPECT_EQ(array->size, 0);
    EXPECT_EQ(array->items[0], "");
}

TEST(DelayedRemovalArrayTest, RefusedDuringAWalk) {
    auto array = Letters::with({"b", "a"});
    EXPECT_EQ(errorMessageOf([&] { array->end(); }), "begin must be called before end.");
    array->begin();
    // Each of these could shift, replace or cut off items while recorded indexes still count on
    // the old positions.
    std::vector<std::function<void()>> calls{
        [&] { array->set(0, "x"); },
        [&] { array->insert(0, "x"); },
        [&] { array->insertRange(0, 1); },
        [&] { array->swap(0, 1); },
        [&] { array->pop(); },
        [&] { array->sort(); },
        [&] { array->reverse(); },
        [&] { array->shuffle(); },
        [&] { array->truncate(0); },
        [&] { array->setSize(0); },
        [&] { array->sort(FunctionComparator<std::string>([](auto &x, auto &y) { return x < y ? -1 : 1; })); },
    };
    for (size_t i = 0; i < calls.size(); i++)
        EXPECT_EQ(errorMessageOf(calls[i]), "Invalid between begin/end.") << i;
    EXPECT_EQ(array->toString(""), "ba");
    array->end();
    array->sort();
    EXPECT_EQ(array->toString(""), "ab");
}

// A bad index is refused when it is given, and records nothing that would fail again at the end.
TEST(DelayedRemovalArrayTest, BadIndexesAreCheckedBeforeRecording) {
    auto array = Letters::with({"a", "b", "c"});
    array->begin();
    EXPECT_EQ(errorMessageOf([&] { array->removeIndex(5); }), "index can't be >= size: 5 >= 3");
    EXPECT_THROW(array->removeIndex(-1), IndexException);
    // The end index is inclusive, so with three items 3 is already out of range.
    EXPECT_EQ(errorMessageOf([&] { array->removeRange(1, 3); }), "end can't be >= size: 3 >= 3");
    EXPECT_EQ(errorMessageOf([&] { array->removeRange(2, 1); }), "start can't be > end: 2 > 1");
    EXPECT_THROW(array->removeRange(-1, 0), IndexException);
    // The one removal that gets recorded: end takes away c alone, so the refused calls left
    // nothing behind.
    array->removeIndex(2);
    array->end();
    EXPECT_EQ(array->toString(""), "ab");
}

// During a walk nothing moves, so every item stays in reach of the search: the last one must be found too.
TEST(DelayedRemovalArrayTest, RemoveAllDuringAWalkReachesEveryItem) {
    auto array = Letters::with({"a", "b", "c", "d"});
    array->begin();
    EXPECT_TRUE(array->removeAll(*Array<std::string>::with({"b", "c", "d"}), false));
    EXPECT_EQ(array->toString(""), "abcd");
    array->end();
    EXPECT_EQ(array->toString(""), "a");
}
