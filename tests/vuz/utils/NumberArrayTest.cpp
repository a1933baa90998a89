/*
 * Pins down the growable arrays of int, long, short, byte and float: growth, editing, errors,
 * equality, sorting, wrapping and random picks. Each array has a size and a separate backing
 * store, items, whose length is the capacity; toString shows only the elements within size. The
 * ordered flag decides whether edits keep the sequence and whether equality looks at contents. The
 * random tests share one generator through MathUtils, so they reseed it before every run they
 * compare.
 */
#include "vuz/utils/NumberArray.h"

#include <gtest/gtest.h>

#include "support/ErrorMessage.h"

#include <cmath>
#include <functional>
#include <limits>

#include "vuz/math/MathUtils.h"
#include "vuz/math/RandomXS128.h"
#include "vuz/utils/ByteArray.h"
#include "vuz/utils/FloatArray.h"
#include "vuz/utils/IntArray.h"
#include "vuz/utils/LongArray.h"
#include "vuz/utils/NumberUtils.h"
#include "vuz/utils/ShortArray.h"

using namespace vuz;

namespace {

using test::errorMessageOf;

// Builds the array first and sets the flag afterwards, as with() is given just the values.
Ref<IntArray> ints(std::initializer_list<int32_t> values, bool ordered = true) {
    auto array = IntArray::with(values);
    array->ordered = ordered;
    return array;
}

} // namespace

TEST(NumberArrayTest, GrowthRules) {
    IntArray array;
    for (int i = 0; i < 16; i++)
        array.add(i);
    EXPECT_EQ(array.items.size(), 16u);
    // The 17th element finds 16 slots full, and the store grows by a factor of 1.75: 16 * 1.75 =
    // 28.
    array.add(16);
    EXPECT_EQ(array.items.size(), 28u);

    IntArray full(true, 10);
    for (int i = 0; i < 10; i++)
        full.add(i);
    // Adding several values in one call grows by 1.8 instead: 10 * 1.8 = 18, where 1.75 would give
    // 17.
    full.add(1, 2, 3, 4);
    EXPECT_EQ(full.items.size(), 18u);

    IntArray none;
    // A copy takes its capacity from the source's size, not from its capacity, so it starts with
    // no slots. The first add then jumps to the minimum of 8.
    IntArray copy(none);
    EXPECT_EQ(copy.items.size(), 0u);
    copy.add(1);
    EXPECT_EQ(copy.items.size(), 8u);

    IntArray sized;
    // Asking for more than the default 16 slots allocates exactly the requested size.
    sized.setSize(20);
    EXPECT_EQ(sized.items.size(), 20u);
    EXPECT_EQ(sized.size, 20);

    IntArray three(true, 3);
    three.add(1, 2);
    // Five elements are needed, and 2 * 1.8 gives only 3, so the minimum of 8 applies.
    three.add(3, 4, 5);
    EXPECT_EQ(three.items.size(), 8u);
    EXPECT_EQ(three.toString(), "[1, 2, 3, 4, 5]");
}

// Without order, a removal fills the hole with the last element, so [1, 2, 3] becomes [3, 2], and
// an insertion moves the displaced element to the end. With order, the tail shifts instead.
// insertRange opens a gap but does not clear it: two slots at index 1 still hold 2 and 3, followed
// by the shifted 2 and 3. Adding an array to itself must copy just its original elements.
TEST(NumberArrayTest, OrderedAndUnorderedChanges) {
    struct Case {
        bool ordered;
        std::function<void(IntArray &)> change;
        std::string expected;
    } cases[] = {
        {false, [](IntArray &a) { EXPECT_EQ(a.removeIndex(0), 1); }, "[3, 2]"},
        {true, [](IntArray &a) { EXPECT_EQ(a.removeIndex(0), 1); }, "[2, 3]"},
        {false, [](IntArray &a) { a.insert(0, 9); }, "[9, 2, 3, 1]"},
        {true, [](IntArray &a) { a.insert(1, 9); }, "[1, 9, 2, 3]"},
        {true, [](IntArray &a) { a.insertRange(1, 2); }, "[1, 2, 3, 2, 3]"},
        {true, [](IntArray &a) { EXPECT_TRUE(a.removeValue(2)); }, "[1, 3]"},
        {true, [](IntArray &a) { EXPECT_FALSE(a.removeValue(7)); }, "[1, 2, 3]"},
        {true, [](IntArray &a) { a.swap(0, 2); }, "[3, 2, 1]"},
        {true, [](IntArray &a) { a.reverse(); }, "[3, 2, 1]"},
        {true, [](IntArray &a) { EXPECT_EQ(a.pop(), 3); }, "[1, 2]"},
        {true, [](IntArray &a) { a.truncate(1); }, "[1]"},
        {true, [](IntArray &a) { a.incr(1, 10); }, "[1, 12, 3]"},
        {true, [](IntArray &a) { a.mul(3); }, "[3, 6, 9]"},
        {true, [](IntArray &a) { a.incr(-1); }, "[0, 1, 2]"},
        {true, [](IntArray &a) { a.addAll(a); }, "[1, 2, 3, 1, 2, 3]"},
        {true,
         [](IntArray &a) {
             // Takes two elements starting at offset 1, which skips the 7.
             a.addAll(*ints({7, 8, 9}), 1, 2);
         },
         "[1, 2, 3, 8, 9]"},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.expected);
        // Every row edits in place, so each starts from its own [1, 2, 3].
        auto array = ints({1, 2, 3}, c.ordered);
        c.change(*array);
        EXPECT_EQ(array->toString(), c.expected);
    }
}

TEST(NumberArrayTest, RemoveRangeAndRemoveAll) {
    auto unordered = ints({1, 2, 3, 4, 5}, false);
    // Both ends are inclusive, so 1 and 2 go. The last two elements fill their places, which
    // leaves the 3 at the end.
    unordered->removeRange(0, 1);
    EXPECT_EQ(unordered->toString(), "[4, 5, 3]");
    auto ordered = ints({1, 2, 3, 4, 5});
    ordered->removeRange(0, 1);
    EXPECT_EQ(ordered->toString(), "[3, 4, 5]");

    auto array = ints({1, 1, 2});
    // Each listed value removes one occurrence, so the second 1 stays.
    EXPECT_TRUE(array->removeAll(*ints({1})));
    EXPECT_EQ(array->toString(), "[1, 2]");
    EXPECT_FALSE(array->removeAll(*ints({7})));
    // The array may be passed to itself and must still end up empty.
    EXPECT_TRUE(array->removeAll(*array));
    EXPECT_EQ(array->size, 0);
}

TEST(NumberArrayTest, Errors) {
    // Shared by all the rows below, which works only because a refused call leaves the array as it
    // was; that is checked after each one.
    auto array = ints({1, 2, 3});
    // Reading, changing or removing needs an index below size, while insertion also accepts index
    // == size, which appends. That is why insertion is tested with 4 and the others already fail
    // at 3.
    struct Case {
        const char *message;
        std::function<void()> call;
    } cases[] = {
        {"index can't be >= size: 3 >= 3", [&] { array->get(3); }},
        {"index can't be >= size: 3 >= 3", [&] { array->set(3, 0); }},
        {"index can't be >= size: 4 >= 3", [&] { array->incr(4, 1); }},
        {"index can't be >= size: 4 >= 3", [&] { array->mul(4, 1); }},
        {"index can't be >= size: 3 >= 3", [&] { array->removeIndex(3); }},
        {"index can't be > size: 4 > 3", [&] { array->insert(4, 0); }},
        {"index can't be > size: 4 > 3", [&] { array->insertRange(4, 2); }},
        {"first can't be >= size: 3 >= 3", [&] { array->swap(3, 0); }},
        {"second can't be >= size: 5 >= 3", [&] { array->swap(0, 5); }},
        {"end can't be >= size: 3 >= 3", [&] { array->removeRange(1, 3); }},
        {"start can't be > end: 2 > 1", [&] { array->removeRange(2, 1); }},
        {"offset + length must be <= size: 1 + 3 <= 3",
         [&] {
             // The limit is the source's size: 1 + 3 = 4 runs past its three elements.
             array->addAll(*ints({1, 2, 3}), 1, 3);
         }},
        {"additionalCapacity must be >= 0: -1", [&] { array->ensureCapacity(-1); }},
        {"newSize must be >= 0: -1", [&] { array->setSize(-1); }},
        {"newSize must be >= 0: -1", [&] { array->truncate(-1); }},
        {"newSize can't be < size: 2 < 3", [&] { array->resize(2); }},
        {"Illegal capacity: -1", [&] { IntArray bad(-1); }},
        // Sums past the largest int are refused, not wrapped.
        {"offset + length must be <= size: 2147483647 + 1 <= 3",
         [&] {
             array->addAll(*ints({1, 2, 3}), INT32_MAX, 1);
         }},
        {"Illegal capacity: 2147483650", [&] { array->ensureCapacity(INT32_MAX); }},
        {"Illegal capacity: 2147483650", [&] { array->insertRange(0, INT32_MAX); }},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(errorMessageOf(c.call), c.message);
        EXPECT_EQ(array->toString(), "[1, 2, 3]");
    }
    // Negative indexes, and a count larger than an empty span, are only required to throw
    // IndexException; their message is not fixed.
    for (auto call : std::vector<std::function<void()>>{
             [&] { array->get(-1); }, [&] { array->removeIndex(-1); }, [&] { array->insert(-1, 5); },
             [&] { array->removeRange(-1, 0); }, [&] { array->addAll(std::span<const int32_t>(), 0, 1); }})
        EXPECT_THROW(call(), IndexException);
    EXPECT_EQ(array->toString(), "[1, 2, 3]");
    // The capacity is still 3, so none of the refused calls grew the store before failing.
    EXPECT_EQ(array->items.size(), 3u);
}

TEST(NumberArrayTest, EmptyArrays) {
    IntArray empty;
    EXPECT_EQ(errorMessageOf([&] { empty.first(); }), "Array is empty.");
    EXPECT_THROW(empty.peek(), IndexException);
    // pop checks first, so a failed pop leaves the size at 0.
    EXPECT_THROW(empty.pop(), IndexException);
    EXPECT_EQ(empty.size, 0);
    // The new element must land in slot 0, which would go wrong if the failed pop had lowered the
    // size.
    empty.add(5);
    EXPECT_EQ(empty.toString(), "[5]");
    EXPECT_EQ(IntArray().toString(), "[]");
    // The form with a separator adds no brackets, so an empty array gives an empty string rather
    // than [].
    EXPECT_EQ(IntArray().toString(";"), "");
    EXPECT_EQ(ints({1, 2})->toString(";"), "1;2");
    EXPECT_TRUE(IntArray().isEmpty());
    EXPECT_TRUE(ints({1})->notEmpty());
}

TEST(NumberArrayTest, EqualityAndHash) {
    EXPECT_TRUE(ints({1, 2})->equals(ints({1, 2}).get()));
    EXPECT_FALSE(ints({1, 2})->equals(ints({1, 3}).get()));
    EXPECT_FALSE(ints({1, 2})->equals(ints({1}).get()));
    // The element type counts: the same numbers in a long array are not equal.
    EXPECT_FALSE(ints({1, 2})->equals(LongArray::with({1, 2}).get()));
    EXPECT_FALSE(ints({1, 2})->equals(nullptr));
    // An unordered array equals only itself, from either side of the comparison, and its hash is
    // the identity hash to match.
    auto unordered = ints({1, 2}, false);
    EXPECT_FALSE(unordered->equals(ints({1, 2}, false).get()));
    EXPECT_FALSE(ints({1, 2})->equals(unordered.get()));
    EXPECT_TRUE(unordered->equals(unordered.get()));
    EXPECT_EQ(unordered->hashCode(), Object::identityHashCode(unordered.get()));
    EXPECT_EQ(IntArray().hashCode(), 1);

    // Capacity and leftovers play no part.
    IntArray roomy(true, 50);
    roomy.add(1, 2, 99);
    roomy.pop();
    EXPECT_TRUE(roomy.equals(ints({1, 2}).get()));

    // The hash starts at 1 and takes 31 * h + element, so {1, 2} gives 31 * 32 + 2 = 994. A long
    // folds its upper half into the lower one: 1 << 32 counts as 1, where plain truncation would
    // give 0. Short and byte elements keep their sign, and a float counts by its bit pattern.
    struct Case {
        const char *name;
        int32_t hash, expected;
    } cases[] = {
        {"int", ints({1, 2})->hashCode(), 31 * (31 + 1) + 2},
        {"long", LongArray::with({int64_t{1} << 32})->hashCode(), 31 + 1},
        {"short", ShortArray::with({-1})->hashCode(), 31 - 1},
        {"byte", ByteArray::with({-2})->hashCode(), 31 - 2},
        {"float", FloatArray::with({1.0f})->hashCode(), 31 + 0x3F800000},
    };
    for (auto &c : cases)
        EXPECT_EQ(c.hash, c.expected) << c.name;
}

TEST(NumberArrayTest, FloatEqualityFollowsIeee) {
    float nan = std::numeric_limits<float>::quiet_NaN();
    auto withNan = FloatArray::with({1.0f, nan});
    FloatArray copy(*withNan);
    // NaN differs from itself, so an exact copy is unequal. The next check passes because an
    // object is equal to itself before any element is compared.
    EXPECT_FALSE(withNan->equals(&copy));
    EXPECT_TRUE(withNan->equals(withNan.get()));
    EXPECT_FALSE(withNan->contains(nan));
    EXPECT_EQ(withNan->indexOf(nan), -1);
    // With an epsilon the NaN pair is accepted, even at 0: asking whether the difference exceeds
    // epsilon is false for NaN.
    for (float epsilon : {0.0f, 0.5f})
        EXPECT_TRUE(withNan->equals(&copy, epsilon)) << epsilon;

    auto zero = FloatArray::with({0.0f}), negativeZero = FloatArray::with({-0.0f});
    // The two zeros compare equal as numbers, but the hash uses their bits, which differ in the
    // sign.
    EXPECT_TRUE(zero->equals(negativeZero.get()));
    EXPECT_NE(zero->hashCode(), negativeZero->hashCode());
    EXPECT_EQ(zero->indexOf(-0.0f), 0);

    auto a = FloatArray::with({1.0f, 2.0f}), b = FloatArray::with({1.25f, 2.0f});
    // The bound is inclusive: 1.25 - 1.0 is exactly 0.25 and still matches.
    EXPECT_TRUE(a->equals(b.get(), 0.25f));
    EXPECT_FALSE(a->equals(b.get(), 0.2f));
    EXPECT_FALSE(a->equals(ints({1, 2}).get(), 1.0f));
    auto unordered = FloatArray::with({1.0f, 2.0f});
    unordered->ordered = false;
    // An epsilon does not lift the other conditions: both arrays must be ordered, unless they are
    // the same object.
    EXPECT_FALSE(a->equals(unordered.get(), 1.0f));
    EXPECT_TRUE(unordered->equals(unordered.get(), 0.0f));
    EXPECT_EQ(FloatArray::with({1.0f, -0.5f, 1e7f})->toString(), "[1.0, -0.5, 1.0E7]");
}

TEST(NumberArrayTest, FloatSortOrdersZerosAndNans) {
    // A NaN with the sign bit set and an extra low bit, to show that sorting puts it last
    // regardless of its sign.
    float nan = NumberUtils::intBitsToFloat(static_cast<int32_t>(0xFFC00001u));
    auto array = FloatArray::with({nan, 1.0f, -0.0f, 0.0f, -1.0f, 0.0f, -0.0f});
    array->sort();
    EXPECT_EQ(array->toString(), "[-1.0, -0.0, -0.0, 0.0, 0.0, 1.0, NaN]");
    // Sorting also rewrites the NaN to the canonical pattern; the raw conversion is needed here
    // because the other one would hide the difference.
    EXPECT_EQ(NumberUtils::floatToRawIntBits(array->items[6]), 0x7FC00000);

    auto unordered = ints({3, 1, 2}, false);
    unordered->sort();
    EXPECT_EQ(unordered->toString(), "[1, 2, 3]");
}

TEST(NumberArrayTest, PerTypeArithmeticAndSearch) {
    auto bytes = ByteArray::with({127, 5});
    // Byte arithmetic wraps at 8 bits: 127 + 1 becomes -128, and 5 * 100 = 500 is stored as 500 -
    // 512 = -12.
    bytes->incr(0, 1);
    EXPECT_EQ(bytes->get(0), -128);
    bytes->mul(1, 100);
    EXPECT_EQ(bytes->get(1), static_cast<int8_t>(500));
    // Removal from a byte array returns a 32-bit int. decltype does not run the call, so the
    // element is still there for the next line.
    static_assert(std::is_same_v<decltype(bytes->removeIndex(0)), int32_t>);
    EXPECT_EQ(bytes->removeIndex(0), -128);

    auto shorts = ShortArray::with({-1, 3, -1, 4});
    EXPECT_EQ(shorts->lastIndexOf(-1), 2);
    // Only the low 16 bits are kept: 65537 = 65536 + 1 is stored as 1.
    shorts->add(65537);
    EXPECT_EQ(shorts->peek(), 1);
    shorts->incr(32767);
    EXPECT_EQ(shorts->get(0), 32766);

    auto longs = LongArray::with({70000, 5, 70000});
    EXPECT_EQ(longs->lastIndexOf(70000), 2);
    // 5 plus the largest long wraps to the smallest long plus 4.
    longs->incr(std::numeric_limits<int64_t>::max());
    EXPECT_EQ(longs->get(1), std::numeric_limits<int64_t>::min() + 4);
    EXPECT_EQ(LongArray::with({int64_t{1} << 40})->toString(), "[1099511627776]");

    auto wrapping = ints({std::numeric_limits<int32_t>::max(), 1 << 30});
    // The int cases wrap too: the largest int plus 1 becomes the smallest, and (1 << 30) * 4 = 1
    // << 32 leaves 0.
    wrapping->incr(0, 1);
    wrapping->mul(1, 4);
    EXPECT_EQ(wrapping->toString(), "[-2147483648, 0]");

    auto floats = FloatArray::with({0.1f});
    floats->incr(0.2f);
    EXPECT_EQ(floats->get(0), 0.1f + 0.2f);
}

TEST(NumberArrayTest, ShuffleAndRandomDrawFromTheSharedGenerator) {
    for (int n : {0, 1, 6}) {
        SCOPED_TRACE(n);
        LongArray array;
        for (int i = 0; i < n; i++)
            array.add(i);
        MathUtils::random_().setSeed(42);
        array.shuffle();
        // Taken before reseeding, so it can be compared with the state after the hand-written
        // shuffle; equal states show that both made the same draws.
        auto state = MathUtils::random_().getState(1);
        MathUtils::random_().setSeed(42);
        std::vector<int64_t> expected(n);
        for (int i = 0; i < n; i++)
            expected[i] = i;
        // Runs down to index 0 on purpose: swapping the first element with itself changes nothing,
        // but random(0) is still called so that the draws match those of shuffle().
        for (int i = n - 1; i >= 0; i--)
            std::swap(expected[i], expected[MathUtils::random(i)]);
        EXPECT_EQ(MathUtils::random_().getState(1), state);
        EXPECT_EQ(array.toArray(), expected);
    }
    MathUtils::random_().setSeed(8);
    // An empty array returns 0 without drawing, so the generator still matches a new one with the
    // same seed.
    EXPECT_EQ(FloatArray().random(), 0.0f);
    EXPECT_EQ(MathUtils::random_().getState(1), RandomXS128(8).getState(1));
    auto array = ints({10, 20, 30});
    MathUtils::random_().setSeed(8);
    int32_t picked = array->random();
    MathUtils::random_().setSeed(8);
    // Both bounds are inclusive, so 0 to 2 covers the three elements with a single draw.
    EXPECT_EQ(picked, array->get(MathUtils::random(0, 2)));
}

TEST(NumberArrayTest, ConstructionAndCapacity) {
    std::vector<int16_t> plain{1, 2, 3, 4};
    // Copies two elements from offset 1 and allocates exactly that many slots.
    ShortArray part(false, std::span<const int16_t>(plain), 1, 2);
    EXPECT_FALSE(part.ordered);
    EXPECT_EQ(part.items.size(), 2u);
    EXPECT_EQ(part.toString(), "[2, 3]");
    EXPECT_THROW(ShortArray(true, std::span<const int16_t>(plain), 3, 2), IndexException);

    auto array = ints({1, 2, 3});
    // Truncating lowers the size but leaves the old values in the store, so raising the size again
    // exposes them.
    array->truncate(1);
    array->setSize(3);
    EXPECT_EQ(array->toString(), "[1, 2, 3]"); // leftovers come back
    EXPECT_EQ(array->shrink().size(), 3u);
    // Room for one more than three elements means 4 slots, which is raised to the minimum of 8.
    EXPECT_EQ(array->ensureCapacity(1).size(), 8u);
    array->clear();
    EXPECT_EQ(array->size, 0);
    EXPECT_EQ(array->items[0], 1);
    EXPECT_EQ(array->toArray().size(), 0u);
}
