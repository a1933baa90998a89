/*
 * Pins down the behaviour of a growable array whose storage, items, may be longer than the number
 * of entries in use, size. Most tests build short arrays of one-letter objects and compare the
 * joined text, so content and order show in one string. Three things run through the cases: the
 * ordered flag, which decides between shifting items and moving the last one; matching by identity
 * or by equals; and the cached iterators, of which just one is valid at a time. Failing calls are
 * checked for their message and for leaving the array unchanged. The shuffle tests reseed the
 * shared random generator and replay its draws.
 */
#include "vuz/utils/Array.h"

#include <gtest/gtest.h>

#include "support/ErrorMessage.h"

#include "vuz/math/MathUtils.h"
#include "vuz/math/RandomXS128.h"

using namespace vuz;

namespace {

// An item equal to any other item of the same name.
class Named : public Object {
public:
    explicit Named(std::string name) : name(std::move(name)) {}
    bool equals(const Object *other) const override {
        // The cast gives null for a null argument and for another type, so both compare as
        // unequal.
        auto *named = dynamic_cast<const Named *>(other);
        return named != nullptr && named->name == name;
    }
    // The hash uses the same name as equals, so equal items share a hash and arrays of them can be
    // compared by hash.
    int32_t hashCode() const override { return stringHash(name); }
    std::string toString() const override { return name; }
    // This is the natural order that sort() uses on an array of Ref<Named>.
    int compareTo(const Named &other) const { return compareStrings(name, other.name); }
    std::string name;
};

// Equal to everything: shows which side of a comparison is asked.
class Greedy : public Object {
public:
    bool equals(const Object *) const override { return true; }
};

using Items = Array<Ref<Object>>;

// The return type hides Named, so items of these arrays offer no natural order to sort().
Ref<Object> named(const std::string &name) {
    return make<Named>(name);
}

// With a separator given, toString leaves out the brackets, so three items read as "abc".
std::string itemNames(const Items &array) {
    return array.toString("");
}

// a, b, c, ... as distinct items.
Ref<Items> letters(const std::string &text, bool ordered = true) {
    // Capacity equals the text length, so the storage starts out full. Tests use this to force
    // growth on the next add and to notice a changed capacity.
    auto array = make<Items>(ordered, static_cast<int32_t>(text.size()));
    for (char c : text)
        array->add(named(std::string(1, c)));
    return array;
}

using test::errorMessageOf;

} // namespace

TEST(ArrayTest, GrowthRules) {
    Items array;
    std::vector<size_t> capacities;
    for (int i = 0; i < 86; i++) {
        array.add(nullptr);
        // Notes a capacity whenever it changes. Each step is the old one times 1.75, cut down: 16,
        // 28, 49, 85, 148. The loop runs to 86 because the 86th item is the first that 85 slots
        // cannot hold.
        if (capacities.empty() || capacities.back() != array.items.size()) capacities.push_back(array.items.size());
    }
    EXPECT_EQ(capacities, (std::vector<size_t>{16, 28, 49, 85, 148}));

    // Zero times any factor stays zero, so growth needs its floor of 8.
    Items empty(0);
    empty.add(nullptr);
    EXPECT_EQ(empty.items.size(), 8u);

    Items four(true, 8);
    for (int i = 0; i < 5; i++)
        four.add(nullptr);
    // Five items and four more need nine slots. Growing 5 by 1.75 gives 8 after cutting, one too
    // few, so this form needs a larger factor; 1.8 gives exactly 9.
    four.add(nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(four.items.size(), 9u);
    Items roomy;
    roomy.add(nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(roomy.items.size(), 16u);

    Items two(true, 3);
    two.add(nullptr, nullptr); // size + 1 >= capacity grows even when the two would fit
    EXPECT_EQ(two.items.size(), 3u);
    // Two items and two more need four slots where three exist. Growth from two would give 3, so
    // the floor of 8 applies.
    two.add(nullptr, nullptr);
    EXPECT_EQ(two.items.size(), 8u);
    EXPECT_EQ(two.size, 4);

    EXPECT_EQ(errorMessageOf([] { Items bad(-1); }), "Illegal capacity: -1");
}

TEST(ArrayTest, AddAllForms) {
    auto source = letters("abcd");
    Items array;
    // The numbers are a start and a count, not a start and an end: 1, 2 takes "bc".
    array.addAll(*source, 1, 2);
    EXPECT_EQ(itemNames(array), "bc");
    EXPECT_EQ(errorMessageOf([&] { array.addAll(*source, 3, 2); }), "start + count must be <= size: 3 + 2 <= 4");
    std::vector<Ref<Object>> plain{named("x"), named("y")};
    array.addAll(plain);
    array.addAll(std::span<const Ref<Object>>(plain), 1, 1);
    EXPECT_EQ(itemNames(array), "bcxyy");
    // The range passes the end of the two-item span, and the size of 5 below shows that nothing
    // was added before the refusal.
    EXPECT_THROW(array.addAll(std::span<const Ref<Object>>(plain), 1, 2), IndexException);
    EXPECT_EQ(array.size, 5);

    // Appending an array to itself while it grows.
    auto self = letters("abc");
    // All three slots are in use, so the append replaces the storage it is reading from. The
    // number of items to copy must also stay 3 while the size rises.
    self->addAll(*self);
    EXPECT_EQ(itemNames(*self), "abcabc");
}

TEST(ArrayTest, IndexChecks) {
    auto array = letters("abc");
    // All cases share one array, so each failing call has to leave it exactly as it was for the
    // next. Access needs an index below the size, while insertion also accepts the size itself,
    // hence "> size" in those messages. Adding 3 to the largest int gives 2147483650, which
    // appears in full only if the sum is made in a wider type.
    struct Case {
        const char *message;
        std::function<void()> call;
    } cases[] = {
        {"index can't be >= size: 3 >= 3", [&] { array->get(3); }},
        {"index can't be >= size: 3 >= 3", [&] { array->set(3, nullptr); }},
        {"index can't be >= size: 5 >= 3", [&] { array->removeIndex(5); }},
        {"index can't be > size: 4 > 3", [&] { array->insert(4, nullptr); }},
        {"index can't be > size: 4 > 3", [&] { array->insertRange(4, 1); }},
        {"first can't be >= size: 3 >= 3", [&] { array->swap(3, 0); }},
        {"second can't be >= size: 7 >= 3", [&] { array->swap(0, 7); }},
        {"end can't be >= size: 3 >= 3", [&] { array->removeRange(0, 3); }},
        {"start can't be > end: 2 > 1", [&] { array->removeRange(2, 1); }},
        {"additionalCapacity must be >= 0: -1", [&] { array->ensureCapacity(-1); }},
        {"newSize must be >= 0: -2", [&] { array->setSize(-2); }},
        {"newSize must be >= 0: -2", [&] { array->truncate(-2); }},
        // Sums past the largest int are refused, not wrapped.
        {"start + count must be <= size: 2147483647 + 1 <= 3", [&] { array->addAll(*letters("xyz"), INT32_MAX, 1); }},
        {"Illegal capacity: 2147483650", [&] { array->ensureCapacity(INT32_MAX); }},
        {"Illegal capacity: 2147483650", [&] { array->insertRange(1, INT32_MAX); }},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(errorMessageOf(c.call), c.message);
        EXPECT_EQ(itemNames(*array), "abc");
        // The capacity is checked too, since growing before refusing the call would leave the text
        // the same.
        EXPECT_EQ(array->items.size(), 3u);
    }
    // Negative indexes fail at the storage, still before anything changes.
    for (auto call : std::vector<std::function<void()>>{
             [&] { array->get(-1); }, [&] { array->removeIndex(-1); }, [&] { array->insert(-1, nullptr); },
             [&] { array->removeRange(-1, 1); }, [&] { array->swap(-1, 0); }})
        EXPECT_THROW(call(), IndexException);
    EXPECT_EQ(itemNames(*array), "abc");
    EXPECT_EQ(array->items.size(), 3u);
}

TEST(ArrayTest, InsertAndRemoveByDiscipline) {
    // Each change starts from "abc". Unordered removal at 0 puts the last item in the gap, giving
    // "cb"; unordered insertion at 0 sends the old first item to the end, giving "xbca".
    // insertRange(1, 2) moves "bc" two places up but does not clear the gap, so the old "bc" still
    // shows there.
    struct Case {
        bool ordered;
        std::function<void(Items &)> change;
        std::string expected;
    } cases[] = {
        {false, [](Items &a) { a.removeIndex(0); }, "cb"},
        {true, [](Items &a) { a.removeIndex(0); }, "bc"},
        {false, [](Items &a) { a.insert(0, named("x")); }, "xbca"},
        {true, [](Items &a) { a.insert(1, named("x")); }, "axbc"},
        {true, [](Items &a) { a.insertRange(1, 2); }, "abcbc"},
        {false, [](Items &a) { a.removeValue(named("a"), false); }, "cb"},
        {true, [](Items &a) { a.pop(); }, "ab"},
        {true, [](Items &a) { a.truncate(1); }, "a"},
        {true, [](Items &a) { a.swap(0, 2); }, "cba"},
        {true, [](Items &a) { a.reverse(); }, "cba"},
        {true, [](Items &a) { a.clear(); }, ""},
    };
    for (auto &c : cases) {
        auto array = letters("abc", c.ordered);
        c.change(*array);
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(itemNames(*array), c.expected);
        // Slots past the size must be null, otherwise the array would keep removed items alive
        // through its Refs.
        for (size_t i = array->size; i < array->items.size(); i++)
            if (c.expected != "abcbc") {
                EXPECT_EQ(array->items[i], nullptr) << i;
            }
    }
}

TEST(ArrayTest, RemoveRange) {
    // Both ends of the range are removed, so 1 to 2 takes two items. Unordered removal fills the
    // gap from the end: "abcdef" without 0 to 1 becomes "efcd". In "abcde" just two items follow
    // the gap, so both disciplines give "ade". When the range reaches the end, nothing is moved.
    struct Case {
        std::string start;
        bool ordered;
        int from, to;
        std::string expected;
    } cases[] = {{"abcde", false, 1, 2, "ade"},
                 {"abcde", true, 1, 2, "ade"},
                 {"abcdef", false, 0, 1, "efcd"},
                 {"abcdef", true, 0, 1, "cdef"},
                 {"abcdef", false, 2, 5, "ab"}};
    for (auto &c : cases) {
        SCOPED_TRACE(c.start + " " + c.expected);
        auto array = letters(c.start, c.ordered);
        array->removeRange(c.from, c.to);
        EXPECT_EQ(itemNames(*array), c.expected);
        for (size_t i = array->size; i < array->items.size(); i++)
            EXPECT_EQ(array->items[i], nullptr);
    }
}

TEST(ArrayTest, MatchingByIdentityOrEquals) {
    auto a = named("a");
    Items array;
    // The first and last items are equal but distinct objects, which lets the searches tell
    // identity from equals and front from back. A freshly made "a" is found by equals at 0 or 3,
    // and not at all by identity.
    array.add(a, nullptr, named("b"), named("a"));
    EXPECT_TRUE(array.contains(nullptr, false));
    EXPECT_EQ(array.indexOf(named("a"), false), 0);
    EXPECT_EQ(array.indexOf(named("a"), true), -1);
    EXPECT_EQ(array.lastIndexOf(named("a"), false), 3);
    EXPECT_EQ(array.lastIndexOf(a, true), 0);
    // The value sought is the receiver of equals.
    EXPECT_EQ(array.indexOf(make<Greedy>(), false), 0);
    // The reverse case: the stored item would agree to anything, but the sought "z" is the one
    // asked, and it refuses.
    Items greedy;
    greedy.add(make<Greedy>());
    EXPECT_EQ(greedy.indexOf(named("z"), false), -1);

    auto wanted = letters("ab");
    EXPECT_TRUE(array.containsAll(*wanted, false));
    EXPECT_FALSE(array.containsAll(*wanted, true));
    EXPECT_TRUE(array.containsAny(*wanted, false));
    // With nothing to look for, containsAll holds and containsAny does not.
    EXPECT_TRUE(array.containsAll(Items(), true));
    EXPECT_FALSE(array.containsAny(Items(), false));
}

TEST(ArrayTest, RemoveAllTakesOneMatchPerItem) {
    auto x = named("x");
    Items array;
    array.add(x, x, x);
    Items two;
    two.add(x, x);
    // Each entry of the argument takes away one match, so two entries leave one of three. The
    // result says whether the array changed.
    EXPECT_TRUE(array.removeAll(two, true));
    EXPECT_EQ(array.size, 1);
    Items other;
    other.add(named("y"));
    EXPECT_FALSE(array.removeAll(other, false));
    Items withNull;
    withNull.add(nullptr);
    EXPECT_FALSE(array.removeAll(withNull, false));

    auto self = letters("abab");
    // Target and argument are the same array, so a removal also changes the list of what to
    // remove. The result must still be empty.
    EXPECT_TRUE(self->removeAll(*self, false));
    EXPECT_EQ(self->size, 0);
}

TEST(ArrayTest, EmptyArrayErrors) {
    Items array;
    for (auto call :
         std::vector<std::function<void()>>{[&] { array.pop(); }, [&] { array.peek(); }, [&] { array.first(); }})
        EXPECT_EQ(errorMessageOf(call), "Array is empty.");
    // A failed pop must not have lowered the size already, or it would be -1 here.
    try {
        array.pop();
    } catch (const StateException &) {
    }
    EXPECT_EQ(array.size, 0);
}

TEST(ArrayTest, CapacityOperations) {
    auto array = letters("abc");
    // The request of 20 exceeds the floor of 8, so the storage becomes exactly 20 long and the new
    // slots are null.
    array->setSize(20);
    EXPECT_EQ(array->items.size(), 20u);
    EXPECT_EQ(array->size, 20);
    EXPECT_EQ(array->items[19], nullptr);
    // Lowering the size keeps the storage but clears the slots given up.
    array->setSize(2);
    EXPECT_EQ(itemNames(*array), "ab");
    EXPECT_EQ(array->items[2], nullptr);
    EXPECT_EQ(array->shrink().size(), 2u);
    // The argument counts slots beyond the current size. After shrinking to 2, one more needs 3
    // and is raised to 8; ten more need 12.
    EXPECT_EQ(array->ensureCapacity(1).size(), 8u);
    EXPECT_EQ(array->ensureCapacity(10).size(), 12u);
    // Storage may not become shorter than the two items it holds, and the refusal leaves them
    // alone.
    EXPECT_EQ(errorMessageOf([&] { array->resize(1); }), "newSize can't be < size: 1 < 2");
    EXPECT_EQ(itemNames(*array), "ab");
    Items small(true, 2);
    small.setSize(3);
    EXPECT_EQ(small.items.size(), 8u);
}

TEST(ArrayTest, EqualityHashAndText) {
    auto a = letters("ab"), b = letters("ab");
    EXPECT_TRUE(a->equals(b.get()));
    EXPECT_EQ(a->hashCode(), b->hashCode());
    // The hash starts at 1 and takes 31 * hash + item hash for each item, so for two items it
    // unrolls to this. A null item adds 0, and an empty array keeps the 1.
    EXPECT_EQ(a->hashCode(), 31 * (31 + stringHash("a")) + stringHash("b"));
    EXPECT_FALSE(a->equalsIdentity(b.get()));
    EXPECT_TRUE(a->equalsIdentity(a.get()));
    EXPECT_FALSE(a->equals(letters("abc").get()));
    EXPECT_FALSE(a->equals(nullptr));

    // An unordered array equals only itself, since its order carries no meaning to compare. Its
    // hash is therefore the identity hash, which keeps it in line with equals.
    auto unordered = letters("ab", false);
    EXPECT_FALSE(unordered->equals(letters("ab", false).get()));
    EXPECT_FALSE(a->equals(unordered.get()));
    EXPECT_TRUE(unordered->equals(unordered.get()));
    EXPECT_EQ(unordered->hashCode(), Object::identityHashCode(unordered.get()));

    Items withNull;
    withNull.add(named("1"), nullptr);
    EXPECT_EQ(withNull.toString(), "[1, null]");
    EXPECT_EQ(withNull.hashCode(), 31 * (31 + stringHash("1")));
    EXPECT_EQ(Items().toString(), "[]");
    EXPECT_EQ(Items().toString(";"), "");
    EXPECT_EQ(Items().hashCode(), 1);
    EXPECT_EQ(letters("abc")->toString("; "), "a; b; c");

    auto numbers = Array<float>::with({1.0f, 0.5f});
    EXPECT_EQ(numbers->toString(), "[1.0, 0.5]");
}

TEST(ArrayTest, FirstIteratorIsTheSecondCachedOne) {
    auto array = letters("ab");
    auto iterable = make<Items::ArrayIterable>(*array);
    // An iterable owns two iterators and hands them out in turn, beginning with the second: 2, 1,
    // 2. The array does the same with a pair of its own, so its third request returns the first
    // iterator again.
    auto first = iterable->iterator();
    EXPECT_EQ(first, iterable->iterator2);
    EXPECT_EQ(iterable->iterator(), iterable->iterator1);
    EXPECT_EQ(iterable->iterator(), first);
    auto one = array->iterator(), two = array->iterator();
    EXPECT_NE(one, two);
    EXPECT_EQ(array->iterator(), one);
}

TEST(ArrayTest, NestedCachedWalksFailAndSequentialWalksWork) {
    auto array = letters("abc");
    std::string seen;
    for (auto &item : IteratorRange(array->iterator()))
        seen += item->toString();
    // A second walk is fine once the first has ended, because the iterator it invalidates is no
    // longer in use.
    for (auto &item : IteratorRange(array->iterator()))
        seen += item->toString();
    EXPECT_EQ(seen, "abcabc");

    EXPECT_EQ(errorMessageOf([&] {
                  for (auto &outer : IteratorRange(array->iterator())) {
                      // Asking for the inner iterator invalidates the outer one, so the nested
                      // walk ends in an exception.
                      for (auto &inner : IteratorRange(array->iterator()))
                          (void)inner;
                      (void)outer;
                  }
              }),
              "#iterator() cannot be used nested.");

    // With this flag each request gets a new iterator, so nesting works and 3 * 3 = 9 pairs are
    // seen. The flag is global and must be reset, as other tests count on the cached pair.
    Collections::allocateIterators = true;
    int pairs = 0;
    for (auto &outer : IteratorRange(array->iterator()))
        for (auto &inner : IteratorRange(array->iterator()))
            pairs += outer != nullptr && inner != nullptr;
    Collections::allocateIterators = false;
    EXPECT_EQ(pairs, 9);
}

TEST(ArrayTest, RangeForNestsAndSeesItemsAddedDuringTheWalk) {
    auto array = letters("ab");
    std::string pairs;
    // Range-for does not go through the cached iterators, so nested loops work without the
    // allocation flag.
    for (auto &outer : *array)
        for (auto &inner : *array)
            pairs += outer->toString() + inner->toString() + " ";
    EXPECT_EQ(pairs, "aa ab ba bb ");

    // Growing replaces the storage; the walk reads it afresh and the item in hand stays valid.
    std::string seen;
    for (auto &item : *array) {
        // The limit ends the loop: 38 items are added to the first two, and each is visited
        // because the end is measured against the current size.
        if (array->size < 40) array->add(named("c"));
        seen += item->toString();
    }
    EXPECT_EQ(seen, "ab" + std::string(38, 'c'));
}

TEST(ArrayTest, IteratorStepsAndRemoval) {
    auto array = letters("abcd");
    auto it = array->iterator();
    std::string kept;
    while (it->hasNext()) {
        auto item = it->next();
        // "b" and "c" are neighbours, so this also shows that remove steps back: after "b" goes,
        // "c" slides into its place and must not be skipped.
        if (item->toString() == "b" || item->toString() == "c")
            it->remove();
        else
            kept += item->toString();
    }
    EXPECT_EQ(kept, "ad");
    EXPECT_EQ(itemNames(*array), "ad");
    // Two items remain, so the index reported past the end is 2. The failed step does not advance,
    // and a second call fails in the same way.
    EXPECT_EQ(errorMessageOf([&] { it->next(); }), "2");
    EXPECT_THROW(it->next(), NoElementException);

    auto fresh = array->iterator();
    // Before the first next there is no current item to remove. The refusal must leave both the
    // array and the iterator usable.
    EXPECT_THROW(fresh->remove(), IndexException);
    EXPECT_EQ(itemNames(*array), "ad");
    EXPECT_EQ(fresh->next()->toString(), "a");

    // The false forbids removal through iterators of this iterable, even after a valid next.
    auto readOnly = make<Items::ArrayIterable>(*array, false);
    auto walk = readOnly->iterator();
    walk->next();
    EXPECT_EQ(errorMessageOf([&] { walk->remove(); }), "Remove not allowed.");
}

TEST(ArrayTest, ItemOfAWalkOutlivesChangesToTheArray) {
    auto array = letters("ab");
    std::string seen;
    for (auto &item : *array) {
        // Clearing drops the array's Ref, so the walk has to hold one of its own for the item to
        // stay valid. The added "z" sits at index 0, which has already been passed, so the loop
        // ends after "a".
        array->clear();
        array->add(named("z"));
        seen += item->toString();
    }
    EXPECT_EQ(seen, "a");
}

TEST(ArrayTest, SelectReusesOneFilteredView) {
    auto array = letters("abca");
    FunctionPredicate<Ref<Object>> isA([](const Ref<Object> &item) { return item->toString() == "a"; });
    FunctionPredicate<Ref<Object>> isC([](const Ref<Object> &item) { return item->toString() == "c"; });
    auto view = array->select(isA);
    int count = 0;
    for (auto &item : view->items())
        count += item != nullptr;
    EXPECT_EQ(count, 2);
    // The same view is handed out again with the new predicate, so a view kept from an earlier
    // select changes its content: two matches for "a" become one for "c".
    EXPECT_EQ(array->select(isC), view);
    count = 0;
    for (auto &item : view->items())
        count += item != nullptr;
    EXPECT_EQ(count, 1);
}

TEST(ArrayTest, SortAndSelect) {
    Array<Ref<Named>> array;
    // Two equal names in separate objects make stability visible: b1 must stay ahead of b2 after
    // both sorts.
    auto b1 = make<Named>("b"), b2 = make<Named>("b");
    array.add(b1, make<Named>("c"), b2, make<Named>("a"));
    array.sort();
    EXPECT_EQ(array.toString(""), "abbc");
    EXPECT_EQ(array.get(1), b1);
    EXPECT_EQ(array.get(2), b2);
    FunctionComparator<Ref<Named>> descending(
        [](const Ref<Named> &x, const Ref<Named> &y) { return compareStrings(y->name, x->name); });
    array.sort(descending);
    EXPECT_EQ(array.toString(""), "cbba");
    EXPECT_EQ(array.get(1), b1);
    // Ranks count from 1 in the comparator's order. Under the descending one, rank 1 is "c", and
    // rank 4 is "a" at index 3.
    EXPECT_EQ(array.selectRanked(descending, 1)->name, "c");
    EXPECT_EQ(array.selectRankedIndex(descending, 4), 3);
    EXPECT_EQ(errorMessageOf([&] { array.selectRanked(descending, 0); }),
              "nth_lowest must be greater than 0, 1 = first, 2 = second...");
    EXPECT_EQ(errorMessageOf([&] { array.selectRankedIndex(descending, 0); }),
              "nth_lowest must be greater than 0, 1 = first, 2 = second...");
    // Items without a natural order cannot be sorted by it.
    EXPECT_THROW(letters("ba")->sort(), CastException);
}

TEST(ArrayTest, ShuffleAndRandomDrawFromTheSharedGenerator) {
    for (int n : {0, 1, 5, 40}) {
        SCOPED_TRACE(n);
        Array<int> array;
        for (int i = 0; i < n; i++)
            array.add(i);
        MathUtils::random_().setSeed(99);
        array.shuffle();
        int64_t afterShuffle = MathUtils::random_().getState(0);
        MathUtils::random_().setSeed(99);
        std::vector<int> expected(n);
        for (int i = 0; i < n; i++)
            expected[i] = i;
        // Replays the shuffle from the last index down to 0, swapping each item with one drawn
        // from 0 to i. Position 0 swaps with itself but still takes a draw, so dropping that step
        // would put the generator out of step. The lengths 0 and 1 cover the edges.
        for (int i = n - 1; i >= 0; i--)
            std::swap(expected[i], expected[MathUtils::random(i)]);
        EXPECT_EQ(MathUtils::random_().getState(0), afterShuffle);
        EXPECT_EQ(array.toArray(), expected);
    }
    Items empty;
    MathUtils::random_().setSeed(5);
    EXPECT_EQ(empty.random(), nullptr);
    // An empty array returns null without drawing, so the state equals that of a new generator
    // with the same seed.
    EXPECT_EQ(MathUtils::random_().getState(0), RandomXS128(5).getState(0));

    auto array = letters("abc");
    MathUtils::random_().setSeed(5);
    auto picked = array->random();
    MathUtils::random_().setSeed(5);
    // The pick is a single draw over 0 to 2, both ends included.
    EXPECT_EQ(picked, array->get(MathUtils::random(0, 2)));
}

TEST(ArrayTest, CopiesAndConversions) {
    auto source = letters("abc", false);
    // A copy takes over the ordered flag and the contents, in storage of the same length here.
    Items copy(*source);
    EXPECT_FALSE(copy.ordered);
    EXPECT_EQ(copy.items.size(), 3u);
    EXPECT_EQ(itemNames(copy), "abc");
    std::vector<Ref<Object>> plain{named("p"), named("q"), named("r")};
    // Start 1 and count 2 choose "qr" out of "pqr".
    Items part(true, std::span<const Ref<Object>>(plain), 1, 2);
    EXPECT_EQ(itemNames(part), "qr");
    EXPECT_EQ(part.toArray().size(), 2u);

    auto typed = copy.toArray<Ref<Named>>();
    EXPECT_EQ(typed[2]->name, "c");
    // One item that is no Named makes the typed conversion fail, where the three before it had
    // passed.
    copy.add(make<Object>());
    EXPECT_THROW(copy.toArray<Ref<Named>>(), CastException);

    auto with = Items::with({named("w"), nullptr});
    EXPECT_EQ(with->toString(), "[w, null]");
    EXPECT_EQ(Items::of(false, 3)->items.size(), 3u);
    EXPECT_FALSE(Items::of(false, 3)->ordered);
}

namespace {
// Records which operations the array reaches through its own virtual calls.
class Spy : public Array<Ref<Object>> {
public:
    using Array::addAll;
    using Array::Array;
    Ref<Object> removeIndex(int32_t index) override {
        // The call is logged before it is passed on, so the usual work still happens and the array
        // ends in its normal state.
        calls += "removeIndex ";
        return Array::removeIndex(index);
    }
    void truncate(int32_t newSize) override {
        calls += "truncate ";
        Array::truncate(newSize);
    }
    mutable std::string calls;
};
} // namespace

TEST(ArrayTest, InternalCallsGoThroughTheVirtualOperations) {
    // A subclass that overrides removeIndex or truncate must also see the calls made by other
    // operations. setSize goes through truncate even when it grows, here from 1 to 5, while
    // removal by value, by list and by iterator all reach removeIndex.
    struct Case {
        std::function<void(Spy &)> call;
        std::string expected;
    } cases[] = {
        {[](Spy &s) { s.setSize(5); }, "truncate "},
        {[](Spy &s) { s.removeValue(s.get(0), true); }, "removeIndex "},
        {[](Spy &s) { s.removeAll(*letters("a"), false); }, "removeIndex "},
        {[](Spy &s) {
             auto it = s.iterator();
             it->next();
             it->remove();
         },
         "removeIndex "},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.expected);
        Spy spy(true, 1);
        spy.add(named("a"));
        // Empties the log after the set-up, so it holds just the calls caused by the case.
        spy.calls.clear();
        c.call(spy);
        EXPECT_EQ(spy.calls, c.expected);
    }
}
