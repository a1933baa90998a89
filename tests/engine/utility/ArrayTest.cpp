/*
 * Pins down the rules of the game's Array: growth, ordered and unordered changes, identity against
 * equality, error texts, the shared iterator, random draws and stable sorting. Items with equal
 * numbers but separate objects show which kind of comparison a call uses. The random test replays
 * the expected draws on a second generator with the same seed, so a changed number of draws fails
 * as well as a changed result.
 */
#include "engine/utility/Array.h"

#include <gtest/gtest.h>

#include "support/game/Raised.h"
#include "vuz/math/RandomXS128.h"

namespace zerel::utility {
namespace {

using vuz::Ref;

// A reference item whose equality is its number, so identity and equality can be told apart.
class Item : public vuz::Object {
public:
    explicit Item(int n) : n(n) {}
    bool equals(const vuz::Object *other) const override {
        auto item = dynamic_cast<const Item *>(other);
        return item && item->n == n;
    }
    std::string toString() const override { return "#" + std::to_string(n); }
    int n;
};

// Makes a new object on each call, so item(1) equals an earlier item(1) but is never identical to
// it.
Ref<Item> item(int n) {
    return vuz::make<Item>(n);
}

std::string texts(const Array<Ref<Item>> &array) {
    return array.toString();
}

// Assignment is refused at compile time, while copy construction stays available and is used
// further down.
static_assert(!std::is_copy_assignable_v<Array<int>>);

TEST(GameArrayTest, GrowthFollowsTheGameRule) {
    struct Case {
        // Adding one more than the capacity forces a single growth to max(8, size * 1.75), cut to
        // a whole number. 16 gives 28, 8 gives 14 and 28 gives 49; 4 would give 7, so the minimum
        // of 8 applies.
        int capacity, adds, expectedCapacity;
    } cases[] = {{16, 17, 28}, {0, 1, 8}, {4, 5, 8}, {8, 9, 14}, {28, 29, 49}};
    for (auto c : cases) {
        SCOPED_TRACE(c.capacity);
        Array<int> array(c.capacity);
        for (int i = 0; i < c.adds; i++)
            array.add(i);
        EXPECT_EQ(array.capacity(), c.expectedCapacity);
        EXPECT_EQ(array.size, c.adds);
    }
    Array<int> batch(4);
    int source[] = {1, 2, 3, 4, 5};
    batch.addAll(std::span<const int>(source));
    EXPECT_EQ(batch.capacity(), 8); // max(8, 5 * 1.75 = 8)
}

TEST(GameArrayTest, EnsureCapacityGrowsWhenTheNeedMeetsTheCapacity) {
    // Four items plus four more is exactly 8. That already replaces the store at capacity 8 but
    // not at 9, so a pointer into items may go stale even when capacity() stays the same.
    Array<int> tight(8);
    for (int i = 0; i < 4; i++)
        tight.add(i);
    const int *before = tight.items.data();
    tight.ensureCapacity(4);
    EXPECT_EQ(tight.capacity(), 8);
    EXPECT_NE(tight.items.data(), before); // a new store of the same length
    Array<int> roomy(9);
    for (int i = 0; i < 4; i++)
        roomy.add(i);
    before = roomy.items.data();
    roomy.ensureCapacity(4);
    EXPECT_EQ(roomy.items.data(), before);
}

TEST(GameArrayTest, RemovalKeepsOrderOnlyWhenOrdered) {
    for (bool ordered : {false, true}) {
        // A bool argument sets the ordered flag, whereas an int sets the capacity.
        Array<Ref<Item>> array(ordered);
        for (int n : {1, 2, 3, 4})
            array.add(item(n));
        EXPECT_EQ(array.removeIndex(1)->n, 2);
        // Ordered removal shifts 3 and 4 down; unordered removal moves the last item, 4, into the
        // gap.
        EXPECT_EQ(texts(array), ordered ? "[#1, #3, #4]" : "[#1, #4, #3]");
        EXPECT_EQ(array.items[3], nullptr); // the freed slot holds no reference
    }
}

TEST(GameArrayTest, RemoveAllFlagMeansEqualityNotIdentity) {
    auto a = item(1), b = item(2), twinOfA = item(1);
    Array<Ref<Item>> byIdentity, byEquality, others;
    // The twin stands ahead of a, so a search by identity has to pass over an equal item first.
    for (auto &x : {twinOfA, a, b}) {
        byIdentity.add(x);
        byEquality.add(x);
    }
    others.add(a);
    // Mind the flags: true means equality for removeAll but identity for indexOf, so the two calls
    // in this test read in opposite ways.
    EXPECT_TRUE(byIdentity.removeAll(others, false));
    EXPECT_EQ(byIdentity.indexOf(twinOfA, true), 0); // the equal twin stays; a itself went
    EXPECT_EQ(byIdentity.indexOf(a, true), -1);
    EXPECT_TRUE(byEquality.removeAll(others, true));
    EXPECT_EQ(byEquality.indexOf(twinOfA, true), -1); // the first equal item went
    EXPECT_EQ(byEquality.indexOf(a, true), 0);
    Array<Ref<Item>> unknown;
    unknown.add(item(9));
    EXPECT_FALSE(byEquality.removeAll(unknown, true));
}

TEST(GameArrayTest, SearchDirectionsAndIdentity) {
    auto a = item(1), twin = item(1);
    Array<Ref<Item>> array;
    array.add(a);
    array.add(twin);
    EXPECT_EQ(array.indexOf(item(1), false), 0);
    EXPECT_EQ(array.lastIndexOf(item(1), false), 1);
    EXPECT_EQ(array.indexOf(twin, true), 1);
    EXPECT_EQ(array.indexOf(item(1), true), -1);
    EXPECT_FALSE(array.contains(nullptr));
    EXPECT_TRUE(array.remove(item(1)));
    EXPECT_EQ(array.first(), twin); // removed from the front
}

TEST(GameArrayTest, FirstLooksOnlyAtTheFirstSlot) {
    Array<Ref<Item>> array;
    array.add(item(1));
    array.clear();
    // After clear() the size is 0, yet first() reads the emptied slot and returns null. It throws
    // only when the store has no slot at all, as with capacity 0 below.
    EXPECT_EQ(array.first(), nullptr);
    Array<Ref<Item>> none(0);
    EXPECT_EQ(zerel::test::raised<vuz::IndexException>([&] { none.first(); }), "0");
}

TEST(GameArrayTest, IndexErrorsNameTheIndex) {
    Array<int> array;
    array.add(1);
    array.add(2);
    // The array holds two items, so 2 is the first bad index. swap(3, 4) has two bad ones and
    // names the first.
    struct Case {
        const char *name;
        std::function<void()> call;
        std::string message;
    } cases[] = {
        {"get", [&] { array.get(2); }, "2"},
        {"get negative", [&] { array.get(-1); }, "-1"},
        {"set", [&] { array.set(5, 0); }, "5"},
        {"swap first", [&] { array.swap(3, 4); }, "3"},
        {"swap second", [&] { array.swap(0, 4); }, "4"},
        {"removeIndex", [&] { array.removeIndex(2); }, "2"},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(zerel::test::raised<vuz::IndexException>(c.call), c.message);
    }
    Array<int> other;
    EXPECT_EQ(zerel::test::raised<vuz::ArgumentException>([&] { other.addAll(array, 1, 2); }),
              "offset + length must be <= size: 1 + 2 <= 2");
    EXPECT_THROW(array.insert(3, 0), vuz::IndexException);
    Array<int> empty;
    EXPECT_THROW(empty.pop(), vuz::IndexException);
    EXPECT_THROW(empty.peek(), vuz::IndexException);
    EXPECT_EQ(array.size, 2); // nothing changed by a failure
}

TEST(GameArrayTest, InsertUnorderedMovesTheDisplacedItemToTheEnd) {
    Array<int> ordered, unordered(false);
    for (int n : {1, 2, 3}) {
        ordered.add(n);
        unordered.add(n);
    }
    ordered.insert(0, 9);
    unordered.insert(0, 9);
    EXPECT_EQ(ordered.toString(), "[9, 1, 2, 3]");
    // Only the 1 at the insertion point moves, to the end; 2 and 3 keep their places.
    EXPECT_EQ(unordered.toString(), "[9, 2, 3, 1]");
}

TEST(GameArrayTest, SharedIteratorRestartsForEveryCaller) {
    Array<int> array;
    for (int n : {1, 2, 3})
        array.add(n);
    // iterator() rewinds and returns the same object, so nested loops over one array would disturb
    // each other. A separate ArrayIterable has its own position.
    auto &outer = array.iterator();
    EXPECT_EQ(outer.next(), 1);
    auto &inner = array.iterator();
    EXPECT_EQ(&inner, &outer);
    EXPECT_EQ(outer.next(), 1); // the inner call restarted the shared position
    Array<int>::ArrayIterable separate(array);
    auto &own = separate.iterator();
    EXPECT_EQ(own.next(), 1);
    EXPECT_EQ(outer.next(), 2);
    outer.next();
    EXPECT_EQ(zerel::test::raised<vuz::NoElementException>([&] { outer.next(); }), "3");
    // Removing through the iterator in an unordered array visits the moved last item next.
    Array<int> unordered(false);
    for (int n : {1, 2, 3, 4})
        unordered.add(n);
    auto &it = unordered.iterator();
    std::vector<int> seen;
    while (it.hasNext()) {
        int n = it.next();
        seen.push_back(n);
        // Removing 2 moves the last item, 4, into its slot, and the iterator goes back to that
        // slot. So 4 is visited before 3 and nothing is skipped.
        if (n == 2) it.remove();
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 4, 3}));
    EXPECT_EQ(unordered.toString(), "[1, 4, 3]");
}

TEST(GameArrayTest, RandomAndShuffleDrawLikeATwinGenerator) {
    vuz::MathUtils::random_().setSeed(77);
    vuz::RandomXS128 twin(77);
    Array<int> empty;
    // An empty array yields the default value without drawing, so the twin makes no draw for it or
    // for the empty shuffle.
    EXPECT_EQ(empty.random(), 0);
    empty.shuffle();
    Array<int> one;
    one.add(5);
    EXPECT_EQ(one.random(), 5);
    // One item still costs a draw although the result is certain, so the twin has to draw as well.
    twin.nextInt(1);
    one.shuffle(); // one draw of random(0)
    twin.nextInt(1);
    Array<int> array;
    std::vector<int> expected;
    for (int n = 0; n < 7; n++) {
        array.add(n);
        expected.push_back(n);
    }
    array.shuffle();
    // Repeats the shuffle from the last index down to 0, including the draw at 0 that can only
    // swap an item with itself. Ending at 1 would leave the twin one draw behind.
    for (int i = 6; i >= 0; i--)
        std::swap(expected[i], expected[twin.nextInt(i + 1)]);
    EXPECT_EQ(array.toArray(), expected);
    int picked = array.random();
    EXPECT_EQ(picked, expected[twin.nextInt(7)]);
    EXPECT_EQ(vuz::MathUtils::random_().nextLong(), twin.nextLong()); // no extra draws anywhere
}

TEST(GameArrayTest, TextEqualityAndReverse) {
    Array<int> empty;
    EXPECT_EQ(empty.toString(), "[]");
    EXPECT_EQ(empty.toString("-"), "");
    Array<int> ordered, unordered(false);
    for (int n : {1, 2}) {
        ordered.add(n);
        unordered.add(n);
    }
    EXPECT_EQ(ordered.toString(), "[1, 2]");
    EXPECT_EQ(ordered.toString("-"), "1-2");
    // The ordered flag does not take part in equality; the contents decide.
    EXPECT_TRUE(ordered.equals(&unordered));
    unordered.add(3);
    EXPECT_FALSE(ordered.equals(&unordered));
    unordered.reverse();
    EXPECT_EQ(unordered.toString(), "[3, 2, 1]");
    Array<int> copy(unordered);
    // The copy is only as large as its contents, 3, and takes over the unordered flag.
    EXPECT_EQ(copy.capacity(), 3);
    EXPECT_FALSE(copy.ordered);
    copy.truncate(1);
    EXPECT_EQ(copy.toString(), "[3]");
    EXPECT_EQ(copy.shrink().size(), 1u);
}

TEST(GameArrayTest, SortIsStable) {
    Array<Ref<Item>> array;
    auto first = item(1), second = item(1);
    array.add(item(3));
    array.add(first);
    array.add(second);
    // The comparator returns 0 for the two items numbered 1, so only stability decides that first
    // stays ahead of second.
    array.sort(vuz::FunctionComparator<Ref<Item>>([](auto &a, auto &b) { return a->n - b->n; }));
    EXPECT_EQ(array.get(0), first);
    EXPECT_EQ(array.get(1), second);
}

} // namespace
} // namespace zerel::utility
