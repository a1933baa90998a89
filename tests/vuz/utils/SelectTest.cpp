/*
 * Checks selection of the kth lowest item, where k counts from 1. The first and last rank are
 * found by a scan that leaves the items in place, while the ranks between rearrange them around
 * the result, so the tests copy their input when they need it again. Comparators that count their
 * calls or compare only part of an item make the cost and the choice among equal items visible.
 */
#include "vuz/utils/Select.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

using namespace vuz;

namespace {

struct Ascending : Comparator<int> {
    int compare(const int &a, const int &b) const override {
        count++;
        return a < b ? -1 : (a > b ? 1 : 0);
    }
    // Mutable because compare is const; tests that reuse the comparator set it back to 0
    // themselves.
    mutable int count = 0;
};

// Values tagged with their first position, compared by value only.
struct Tagged {
    int value, tag;
};
struct ByValue : Comparator<Tagged> {
    // Only the sign of the difference matters. The subtraction would overflow for ints far apart,
    // but the values here lie between 1 and 4.
    int compare(const Tagged &a, const Tagged &b) const override { return a.value - b.value; }
};

} // namespace

TEST(SelectTest, SmallestAndLargestRankScanWithoutReordering) {
    ByValue comparator;
    std::vector<Tagged> items{{3, 0}, {1, 1}, {2, 2}, {1, 3}};
    // The lowest value 1 stands at indexes 1 and 3, and the first of them is returned; likewise
    // for the two 4s in maxima.
    EXPECT_EQ(Select<Tagged>::instance().selectIndex(std::span(items), comparator, 1, 4), 1);
    std::vector<Tagged> maxima{{1, 0}, {4, 1}, {2, 2}, {4, 3}};
    EXPECT_EQ(Select<Tagged>::instance().selectIndex(std::span(maxima), comparator, 4, 4), 1);
    for (int i = 0; i < 4; i++) {
        EXPECT_EQ(items[i].tag, i);
        EXPECT_EQ(maxima[i].tag, i);
    }

    Ascending counting;
    std::vector<int> values{5, 3, 8, 1, 9};
    Select<int>::instance().selectIndex(std::span(values), counting, 5, 5);
    // One pass over five items compares each item after the first once, hence 5 - 1 = 4.
    EXPECT_EQ(counting.count, 4);
    std::vector<int> single{7};
    counting.count = 0;
    EXPECT_EQ(Select<int>::instance().selectIndex(std::span(single), counting, 1, 1), 0);
    EXPECT_EQ(counting.count, 0);
}

TEST(SelectTest, QuickselectFindsEveryRank) {
    Ascending comparator;
    // A fixed seed gives the same items in each run. Taking them modulo 20 guarantees ties among
    // the 101 items.
    std::mt19937 random(3);
    for (int n : {3, 10, 101}) {
        std::vector<int> original(n);
        for (auto &v : original)
            v = static_cast<int>(random() % 20);
        auto sorted = original;
        std::sort(sorted.begin(), sorted.end());
        for (int k = 1; k <= n; k++) {
            SCOPED_TRACE(testing::Message() << n << " rank " << k);
            // Selecting reorders the items, so each rank starts from a fresh copy.
            auto items = original;
            int index = Select<int>::instance().selectIndex(std::span(items), comparator, k, n);
            ASSERT_EQ(items[index], sorted[k - 1]);
            // Runs on the items the call above has already rearranged; the order they arrive in
            // must not change the value found.
            EXPECT_EQ(Select<int>::instance().select(std::span(items), comparator, k, n), sorted[k - 1]);
            // The outer ranks are only scanned for, so nothing is partitioned around their index.
            if (k > 1 && k < n) {
                for (int i = 0; i < index; i++)
                    EXPECT_LE(items[i], items[index]);
                for (int i = index + 1; i < n; i++)
                    EXPECT_GE(items[i], items[index]);
            }
            // Sorting both gives equal lists only if the selection moved items without losing or
            // duplicating one.
            std::sort(items.begin(), items.end());
            EXPECT_EQ(items, sorted);
        }
    }
    std::vector<int> descending{5, 4, 3, 2, 1};
    int index = Select<int>::instance().selectIndex(std::span(descending), comparator, 2, 5);
    EXPECT_EQ(descending[index], 2);
    EXPECT_NE(descending, (std::vector<int>{5, 4, 3, 2, 1}));
}

TEST(SelectTest, EqualItemsStayPresent) {
    ByValue comparator;
    std::vector<Tagged> items;
    for (int i = 0; i < 9; i++)
        items.push_back({4, i});
    int index = Select<Tagged>::instance().selectIndex(std::span(items), comparator, 5, 9);
    EXPECT_EQ(items[index].value, 4);
    std::vector<int> tags;
    for (auto &t : items)
        tags.push_back(t.tag);
    // All nine items compare equal, so only their tags can show that one was overwritten by
    // another.
    std::sort(tags.begin(), tags.end());
    for (int i = 0; i < 9; i++)
        EXPECT_EQ(tags[i], i);
}

TEST(SelectTest, Errors) {
    Ascending comparator;
    std::vector<int> items{1, 2, 3, 4};
    // The first case also has k above size, so its message shows that the size is checked first.
    struct Case {
        int k, size;
        const char *message;
    } cases[] = {{1, 0, "cannot select from empty array (size < 1)"},
                 {5, 4, "Kth rank is larger than size. k: 5, size: 4"},
                 {0, 4, "nth_lowest must be greater than 0, 1 = first, 2 = second..."}};
    for (auto &c : cases) {
        SCOPED_TRACE(c.message);
        comparator.count = 0;
        try {
            Select<int>::instance().selectIndex(std::span(items), comparator, c.k, c.size);
            FAIL();
        } catch (const VuzRuntimeException &e) {
            EXPECT_STREQ(e.what(), c.message);
        }
        // The arguments are refused before any item is compared.
        EXPECT_EQ(comparator.count, 0);
    }
    // Rank 2 of 5 is valid in itself, but the span holds only 4 items.
    EXPECT_THROW(Select<int>::instance().selectIndex(std::span(items), comparator, 2, 5), IndexException);
}
