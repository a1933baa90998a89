/*
 * Checks the sorts, both through the shared Sort instance and through the static one-shot calls of
 * TimSort and ComparableTimSort, by comparator and by natural order. Most results are compared
 * with the standard library's own sorts, using items whose keys repeat so that a lost order among
 * equals shows. Other tests pin down the number of comparisons, range errors, references left
 * behind by a sorter and the reaction to an inconsistent comparator. Two helpers build an input
 * whose run lengths put the sorter's stack of pending runs under the greatest strain.
 */
#include "vuz/utils/Sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "vuz/utils/Array.h"

using namespace vuz;

namespace {

// An item ordered by key only, remembering where it started so stability can be checked.
class Keyed : public Object {
public:
    Keyed(int key, int seq) : key(key), seq(seq) {}
    int compareTo(const Keyed &other) const { return key < other.key ? -1 : (key > other.key ? 1 : 0); }
    int key, seq;
};

struct CountingComparator : Comparator<Ref<Keyed>> {
    int compare(const Ref<Keyed> &a, const Ref<Keyed> &b) const override {
        count++;
        return a->compareTo(*b);
    }
    // Mutable because compare is const. It keeps adding up over several sorts until a test resets
    // it.
    mutable int count = 0;
};

std::vector<Ref<Keyed>> keyedItems(const std::vector<int> &keys) {
    std::vector<Ref<Keyed>> items;
    for (size_t i = 0; i < keys.size(); i++)
        items.push_back(make<Keyed>(keys[i], static_cast<int>(i)));
    return items;
}

// Takes its argument by value, so the caller's items keep their order and can be sorted again by
// the code under test.
std::vector<Ref<Keyed>> stableSorted(std::vector<Ref<Keyed>> items) {
    std::stable_sort(items.begin(), items.end(), [](auto &a, auto &b) { return a->key < b->key; });
    return items;
}

// The same seed gives the same keys in each run. A range smaller than n forces repeated keys; it
// must not be 0, as it is the divisor.
std::vector<int> randomKeys(int n, int range, unsigned seed) {
    std::mt19937 random(seed);
    std::vector<int> keys(n);
    for (auto &k : keys)
        k = static_cast<int>(random() % range);
    return keys;
}

// Run lengths that break the weaker run-stack invariant, so its run stack grows past its bound.
std::vector<int> adversarialRunLengths(int minRun, int length) {
    // Filled from the back: each new length goes to the front, so the last runs of the array are
    // settled first.
    std::vector<int> runs;
    // Splits x into runs that add up to x, peeling off x - newTotal until the rest is below 2 *
    // minRun + 1. With minRun 20, x = 41 gives newTotal 21, so 20 and then 21 go to the front. No
    // piece falls below minRun, since the sorter would lengthen a shorter run and spoil the
    // layout.
    auto wrong = [&](int x) {
        while (x >= 2 * minRun + 1) {
            int newTotal = x / 2 + 1;
            if (3 * minRun + 3 <= x && x <= 4 * minRun + 1)
                newTotal = 2 * minRun + 1;
            else if (5 * minRun + 5 <= x && x <= 6 * minRun + 5)
                newTotal = 3 * minRun + 3;
            else if (8 * minRun + 9 <= x && x <= 10 * minRun + 9)
                newTotal = 5 * minRun + 5;
            else if (13 * minRun + 15 <= x && x <= 16 * minRun + 17)
                newTotal = 8 * minRun + 9;
            runs.insert(runs.begin(), x - newTotal);
            x = newTotal;
        }
        runs.insert(runs.begin(), x);
    };
    // With minRun 20 this starts at y = 24 and x = 20. The first round leaves the runs 24, 20 and
    // a total of 44, then sets x = 24 + 20 + 1 = 45 and y = 24 + 46 = 70 for the next.
    int total = 0, y = minRun + 4, x = minRun;
    while (total + y + x <= length) {
        total += x + y;
        wrong(x);
        runs.insert(runs.begin(), y);
        // runs[1] is the last piece that wrong put in front, because y has just been inserted
        // before it.
        x = y + runs[1] + 1;
        y += x + 1;
    }
    if (total + x <= length) {
        total += x;
        wrong(x);
    }
    // The rest goes to the end so that the lengths add up to exactly the requested length; a rest
    // of 0 adds no values later.
    runs.push_back(length - total);
    return runs;
}

// Ascending runs of the given lengths, each run wholly below the one before.
std::vector<int> arrayOfRuns(const std::vector<int> &runs) {
    std::vector<int> values;
    // Counts down so that each run starts below the end of the one before, which is what ends a
    // run. Lengths 3 and 2 give 1000000, 1000001, 1000002, 0, 1. A run must stay shorter than
    // 1000000 to keep the blocks apart, and the product fits an int up to block 2147.
    int block = static_cast<int>(runs.size());
    for (int len : runs) {
        block--;
        for (int i = 0; i < len; i++)
            values.push_back(block * 1000000 + i);
    }
    return values;
}

} // namespace

TEST(SortTest, BothSortsAreStableAcrossSizes) {
    // 31, 32 and 33 surround the length from which minimum run lengths are halved, as MinRunLength
    // shows.
    for (int n : {0, 1, 2, 5, 31, 32, 33, 100, 1000, 5000}) {
        SCOPED_TRACE(n);
        // About eight items share each key, which gives stability something to be tested on. The
        // maximum with 1 avoids a modulo by zero for sizes below 8.
        auto items = keyedItems(randomKeys(n, std::max(1, n / 8), n));
        auto expected = stableSorted(items);

        auto natural = items;
        Sort<Ref<Keyed>>::instance().sort(std::span(natural));
        EXPECT_EQ(natural, expected);

        auto compared = items;
        CountingComparator comparator;
        Sort<Ref<Keyed>>::instance().sort(std::span(compared), comparator);
        EXPECT_EQ(compared, expected);

        // The static calls must agree with the shared instance.
        auto oneShot = items;
        TimSort<Ref<Keyed>>::sort(std::span(oneShot), comparator);
        EXPECT_EQ(oneShot, expected);
        auto oneShotNatural = items;
        ComparableTimSort<Ref<Keyed>>::sort(std::span(oneShotNatural));
        EXPECT_EQ(oneShotNatural, expected);
    }
}

TEST(SortTest, PartlyOrderedInputsSortLikeAStableSort) {
    // Runs, plateaus and descents exercise galloping and both merge directions.
    std::vector<std::vector<int>> inputs;
    // sawtooth has ascending runs of 700 that overlap in value, and plateaus falls from 60 to 1 in
    // stretches of 50 equal keys.
    std::vector<int> sawtooth, plateaus, mixed;
    for (int i = 0; i < 3000; i++)
        sawtooth.push_back(i % 700);
    for (int i = 0; i < 3000; i++)
        plateaus.push_back((3000 - i) / 50);
    // The second half falls in groups of three equal keys: 1500, 1500, 1500, 1497 and so on, so it
    // is never strictly descending for long.
    for (int i = 0; i < 3000; i++)
        mixed.push_back(i < 1500 ? i : 3000 - i + (i % 3));
    inputs = {sawtooth, plateaus, mixed};
    for (size_t k = 0; k < inputs.size(); k++) {
        SCOPED_TRACE(k);
        auto items = keyedItems(inputs[k]);
        auto expected = stableSorted(items);
        auto sorted = items;
        CountingComparator comparator;
        Sort<Ref<Keyed>>::instance().sort(std::span(sorted), comparator, 0, static_cast<int>(sorted.size()));
        EXPECT_EQ(sorted, expected);
        sorted = items;
        Sort<Ref<Keyed>>::instance().sort(std::span(sorted), 0, static_cast<int>(sorted.size()));
        EXPECT_EQ(sorted, expected);
    }
}

TEST(SortTest, ComparisonCounts) {
    CountingComparator comparator;
    for (int n : {0, 1}) {
        auto items = keyedItems(std::vector<int>(n, 3));
        comparator.count = 0;
        Sort<Ref<Keyed>>::instance().sort(std::span(items), comparator);
        EXPECT_EQ(comparator.count, 0) << n;
    }
    // Already ascending input is one run, recognised by comparing each neighbouring pair once, so
    // n - 1 comparisons must do both for short and for long input.
    for (int n : {2, 31, 500}) {
        std::vector<int> ascending(n);
        for (int i = 0; i < n; i++)
            ascending[i] = i;
        auto items = keyedItems(ascending);
        comparator.count = 0;
        Sort<Ref<Keyed>>::instance().sort(std::span(items), comparator);
        EXPECT_EQ(comparator.count, n - 1) << n;
    }
}

TEST(SortTest, DescendingRanges) {
    // withTies runs 50, 49, 49, 48, 48 and so on. A descending run is put right by reversing it,
    // which would swap equal items if the run were allowed to include ties.
    std::vector<int> strict(100), withTies(100);
    for (int i = 0; i < 100; i++)
        strict[i] = 100 - i, withTies[i] = (100 - i) / 2;
    for (auto *keys : {&strict, &withTies}) {
        auto items = keyedItems(*keys);
        auto sorted = items;
        ComparableTimSort<Ref<Keyed>>::sort(std::span(sorted));
        EXPECT_EQ(sorted, stableSorted(items));
    }
}

TEST(SortTest, RangeChecks) {
    std::vector<int> values{5, 4, 3, 2, 1};
    struct Case {
        int from, to;
        const char *message;
        // Tells which of the two exception types is expected: a reversed range is an argument
        // error, a bound outside the list an index error.
        bool argument;
    } cases[] = {{3, 1, "fromIndex(3) > toIndex(1)", true}, {0, 6, "index=6", false}, {-1, 2, "index=-1", false}};
    for (auto &c : cases) {
        SCOPED_TRACE(c.message);
        try {
            Sort<int>::instance().sort(std::span(values), c.from, c.to);
            FAIL();
        } catch (const ArgumentException &e) {
            EXPECT_TRUE(c.argument);
            EXPECT_STREQ(e.what(), c.message);
        } catch (const IndexException &e) {
            EXPECT_FALSE(c.argument);
            EXPECT_STREQ(e.what(), c.message);
        }
        // A refused range must leave the values unsorted.
        EXPECT_EQ(values, (std::vector<int>{5, 4, 3, 2, 1}));
    }
    FunctionComparator<int> byValue([](int a, int b) { return a - b; });
    EXPECT_THROW(Sort<int>::instance().sort(std::span(values), byValue, 3, 1), ArgumentException);
    // The end is exclusive, so only indexes 1 to 3 are sorted and the outer 5 and 1 stay where
    // they are.
    Sort<int>::instance().sort(std::span(values), 1, 4);
    EXPECT_EQ(values, (std::vector<int>{5, 2, 3, 4, 1}));
}

TEST(SortTest, SorterKeepsNoReferencesAfterSorting) {
    Array<Ref<Keyed>> array;
    // The temporary vector lives until the loop ends, after which the array is the sole owner of
    // the items.
    for (auto &item : keyedItems(randomKeys(2000, 50, 7)))
        array.add(item);
    // A sorter that kept items in its working storage after the sort would hold a second
    // reference, and the counts below would be 2.
    CountingComparator comparator;
    array.sort(comparator);
    for (int i = 0; i < array.size; i++)
        ASSERT_EQ(array.items[i].use_count(), 1);
    array.sort();
    for (int i = 0; i < array.size; i++)
        ASSERT_EQ(array.items[i].use_count(), 1);
}

TEST(SortTest, InconsistentComparatorReportsTheContractAndKeepsEveryItem) {
    std::mt19937 random(1);
    // Answers -1, 0 or 1 at random, whatever the items. Such answers are not certain to be noticed
    // in a given sort, so up to 20 attempts are made and one report is enough.
    FunctionComparator<int> coinFlip([&](int, int) { return static_cast<int>(random() % 3) - 1; });
    bool raised = false;
    for (int attempt = 0; attempt < 20 && !raised; attempt++) {
        std::vector<int> values(2000);
        for (int i = 0; i < 2000; i++)
            values[i] = i;
        try {
            Sort<int>::instance().sort(std::span(values), coinFlip);
        } catch (const ArgumentException &e) {
            raised = true;
            EXPECT_STREQ(e.what(), "Comparison method violates its general contract!");
        }
        // Reached whether or not the sort threw. Sorting again must give 0 to 1999, so even an
        // aborted merge may not lose or repeat an item.
        std::sort(values.begin(), values.end());
        for (int i = 0; i < 2000; i++)
            ASSERT_EQ(values[i], i);
    }
    EXPECT_TRUE(raised);
}

TEST(SortTest, MinRunLength) {
    // A length is halved until it is below 32, and 1 is added if any halving dropped a remainder:
    // 33 becomes 16 + 1, and 65 goes through 32 to 16 + 1.
    std::pair<int, int> cases[] = {{31, 31}, {32, 16}, {33, 17}, {65, 17}};
    for (auto [n, expected] : cases)
        EXPECT_EQ(TimSort<int>::minRunLength(n), expected) << n;
}

// With only the top three runs checked, these run lengths need 21 stack slots where a one-shot sorter of
// this length has 19; the full invariant keeps the stack shallow.
TEST(SortTest, RunStackHoldsOnAdversarialRuns) {
    int length = 80000;
    // The minimum run length for 80000 is 20: halving leads through 39 to 19, with remainders
    // dropped on the way.
    auto runs = adversarialRunLengths(TimSort<int>::minRunLength(length), length);
    auto values = arrayOfRuns(runs);
    // Shows that the run lengths add up, as the stack bound under test depends on the array's
    // length.
    ASSERT_EQ(values.size(), static_cast<size_t>(length));
    auto expected = values;
    std::sort(expected.begin(), expected.end());

    auto natural = values;
    ComparableTimSort<int>::sort(std::span(natural));
    EXPECT_EQ(natural, expected);
    auto compared = values;
    FunctionComparator<int> byValue([](int a, int b) { return a < b ? -1 : (a > b ? 1 : 0); });
    TimSort<int>::sort(std::span(compared), byValue);
    EXPECT_EQ(compared, expected);
}

TEST(SortTest, NullComparatorSortsByNaturalOrder) {
    std::vector<std::string> words{"pear", "apple", "fig"};
    // A null comparator stands for natural order here rather than being an error.
    TimSort<std::string>::sort(std::span(words), 0, 3, nullptr);
    EXPECT_EQ(words, (std::vector<std::string>{"apple", "fig", "pear"}));
}

TEST(SortTest, ItemsWithoutNaturalOrderFailOnTheFirstComparison) {
    std::vector<Ref<Object>> one{make<Object>()};
    // A single item needs no comparison, so the missing order goes unnoticed; with two items it
    // surfaces at run time as a CastException.
    Sort<Ref<Object>>::instance().sort(std::span(one));
    std::vector<Ref<Object>> two{make<Object>(), make<Object>()};
    EXPECT_THROW(Sort<Ref<Object>>::instance().sort(std::span(two)), CastException);
}
