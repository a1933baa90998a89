/*
 * Checks the filtering iterator of Predicate, which looks ahead in a source iterator until an item
 * passes, and the iterable that wraps it. VectorIterable is the source: it counts iterator
 * requests and supports remove, so the tests can see what the filter asks of it. The number helper
 * and the even predicate both allow nulls, which brings out the case where an accepted item looks
 * like the end.
 */
#include "vuz/utils/Predicate.h"

#include <gtest/gtest.h>

#include <vector>

using namespace vuz;

namespace {
// A minimal iterable over a vector whose iterator supports remove, standing in for a container.
class VectorIterable : public Iterable<Ref<int>> {
public:
    std::vector<Ref<int>> items;
    int requests = 0;

    class It : public Iterator<Ref<int>> {
    public:
        // Holds a reference to the source, so the source must outlive its iterators.
        explicit It(VectorIterable &owner) : owner_(owner) {}
        bool hasNext() override { return index_ < owner_.items.size(); }
        Ref<int> &next() override { return owner_.items[index_++]; }
        // Steps back to the item last returned and erases it, leaving the index on the item that
        // followed. It needs a prior next, or the index would go below zero.
        void remove() override { owner_.items.erase(owner_.items.begin() + --index_); }

    private:
        VectorIterable &owner_;
        size_t index_ = 0;
    };

    Ref<Iterator<Ref<int>>> iterator() override {
        requests++;
        return std::make_shared<It>(*this);
    }
};

VectorIterable numbers(std::initializer_list<int> values) {
    VectorIterable iterable;
    // A negative number stands for a null item: {-1, 2, -1} becomes null, 2, null.
    for (int v : values)
        iterable.items.push_back(v < 0 ? nullptr : std::make_shared<int>(v));
    return iterable;
}

FunctionPredicate<Ref<int>> even([](const Ref<int> &v) { return !v || *v % 2 == 0; });
} // namespace

TEST(PredicateTest, FiltersAndReturnsNullPastTheEnd) {
    auto source = numbers({1, 2, 3, 4});
    Predicate<Ref<int>>::PredicateIterator it(source, even);
    EXPECT_TRUE(it.hasNext());
    EXPECT_TRUE(it.hasNext()); // consumes nothing
    EXPECT_EQ(*it.next(), 2);
    EXPECT_EQ(*it.next(), 4); // next without hasNext still finds the item
    EXPECT_EQ(it.next(), nullptr);
    EXPECT_FALSE(it.hasNext());
}

TEST(PredicateTest, AcceptedNullItemsAreSkipped) {
    auto source = numbers({-1, 2, -1});
    Predicate<Ref<int>>::PredicateIterator it(source, even);
    EXPECT_TRUE(it.hasNext()); // stops on the accepted null, which is not held
    EXPECT_EQ(*it.next(), 2);  // so next scans on past it
    EXPECT_TRUE(it.hasNext());
    EXPECT_EQ(it.next(), nullptr);
    EXPECT_FALSE(it.hasNext());
}

TEST(PredicateTest, RemoveAfterNextButNotAfterHasNext) {
    auto source = numbers({1, 2, 3, 4});
    Predicate<Ref<int>>::PredicateIterator it(source, even);
    EXPECT_EQ(*it.next(), 2);
    it.remove();
    EXPECT_EQ(source.items.size(), 3u);
    EXPECT_TRUE(it.hasNext());
    // After 2 is removed, hasNext has already scanned past 3 to 4. Removing now would erase 4,
    // which the caller has not seen, so it is refused.
    try {
        it.remove();
        FAIL();
    } catch (const VuzRuntimeException &e) {
        EXPECT_STREQ(e.what(), "Cannot remove between a call to hasNext() and next().");
    }
}

TEST(PredicateTest, IterableReusesItsIteratorAndAsksTheSourceEachTime) {
    auto source = numbers({1, 2, 3, 4, 6});
    Predicate<Ref<int>>::PredicateIterable iterable(source, even);
    for (int walk = 0; walk < 2; walk++) {
        std::vector<int> seen;
        for (auto &v : iterable.items())
            seen.push_back(*v);
        EXPECT_EQ(seen, (std::vector<int>{2, 4, 6}));
    }
    // The filter iterator is reused, but each walk has to fetch a new source iterator to start
    // from the beginning.
    EXPECT_EQ(source.requests, 2);
    auto first = iterable.iterator();
    auto second = iterable.iterator();
    EXPECT_EQ(first, second);
    Collections::allocateIterators = true;
    auto fresh = iterable.iterator();
    // The flag is static, so it is put back for whatever runs next in the process.
    Collections::allocateIterators = false;
    EXPECT_NE(fresh, second);
}
