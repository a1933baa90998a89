/*
 * Checks hash maps and sets keyed by int, where 0 marks an empty table slot and key 0 is therefore
 * kept apart. Walks take key 0 first and then the slots upwards; the text form takes key 0 and
 * then the slots downwards. The expected orders follow from the slot each key hashes to, so a
 * change to the hashing would change them. Asking a map for another iterator of the same kind
 * invalidates the earlier one.
 */
#include "vuz/utils/IntIntMap.h"

#include <gtest/gtest.h>

#include "vuz/utils/Exceptions.h"
#include "vuz/utils/IntArray.h"
#include "vuz/utils/IntSet.h"
#include "vuz/utils/VuzRuntimeException.h"

using namespace vuz;

TEST(IntIntMapTest, CountingAndDefaults) {
    IntIntMap map;
    // For an absent key the default is returned and default plus increment is stored, so two calls
    // return 0 and 1 and leave 2. Key 0 follows the same rule: it returns 10 and stores 15.
    EXPECT_EQ(map.getAndIncrement(5, 0, 1), 0);
    EXPECT_EQ(map.getAndIncrement(5, 0, 1), 1);
    EXPECT_EQ(map.get(5, -1), 2);
    EXPECT_EQ(map.getAndIncrement(0, 10, 5), 10);
    EXPECT_EQ(map.size, 2);
    EXPECT_EQ(map.get(0, -1), 15);
    // The last argument is what put returns when the key had no earlier value.
    EXPECT_EQ(map.put(7, 3, -1), -1);
    EXPECT_EQ(map.put(7, 4, -1), 3);
    EXPECT_EQ(map.remove(9, -1), -1);
    EXPECT_EQ(map.remove(0, -1), 15);
    EXPECT_EQ(map.get(0, -1), -1);
    EXPECT_EQ(map.zeroValue, 15); // the number stays in the field
    // The increment wraps around in 32 bits: one past INT32_MAX is stored as INT32_MIN.
    map.put(8, INT32_MAX);
    EXPECT_EQ(map.getAndIncrement(8, 0, 1), INT32_MAX);
    EXPECT_EQ(map.get(8, 0), INT32_MIN);
}

TEST(IntIntMapTest, ValueSearches) {
    IntIntMap map;
    // Only occupied slots may count in the search, or an empty map could seem to hold a 0.
    EXPECT_FALSE(map.containsValue(0));
    map.put(4, 0);
    EXPECT_TRUE(map.containsValue(0));
    EXPECT_EQ(map.findKey(0, -1), 4);
    map.put(0, 0);
    // Both keys hold 0, and key 0 is looked at before the table.
    EXPECT_EQ(map.findKey(0, -1), 0);
    EXPECT_EQ(map.findKey(9, -1), -1);
}

TEST(IntIntMapTest, HashEqualsOrderAndText) {
    IntIntMap map;
    map.put(1, 10);
    // The hash is the size plus key times 31 plus value for each entry: 1 + 31 + 10 = 42. Adding
    // 0=5 gives 2 + 41 + 5 = 48.
    EXPECT_EQ(map.hashCode(), 42);
    map.put(0, 5);
    EXPECT_EQ(map.hashCode(), 48);
    map.put(2, 20);
    map.put(3, 30);
    std::string keys;
    auto it = map.keys();
    while (it->hasNext_)
        keys += std::to_string(it->next());
    // Key 2 sits in slot 15, 1 in slot 39 and 3 in slot 54, so the walk gives 2, 1, 3 after the 0
    // and the text gives 3, 1, 2.
    EXPECT_EQ(keys, "0213");
    EXPECT_EQ(map.toString(), "[0=5, 3=30, 1=10, 2=20]");
    EXPECT_EQ(IntIntMap().toString(), "[]");

    IntIntMap a, b;
    a.put(5, 0);
    b.put(6, 0);
    // The sizes and values agree, so a key missing from the other map must not pass for one with
    // the value 0.
    EXPECT_FALSE(a.equals(&b));
    IntIntMap copy(map);
    EXPECT_TRUE(copy.equals(&map));
    copy.put(0, 6);
    EXPECT_FALSE(copy.equals(&map));
}

TEST(IntIntMapTest, RemovalKeepsValueSlotsAndIterators) {
    IntIntMap map;
    map.put(1, 10); // slot 39
    map.remove(1, 0);
    EXPECT_EQ(map.keyTable[39], 0);
    EXPECT_EQ(map.valueTable[39], 10); // a vacated value slot keeps its number

    for (int32_t k : {0, 1, 2, 3})
        map.put(k, k * 10);
    auto values = map.values();
    int32_t sum = 0;
    while (values->hasNext()) {
        sum += values->next();
        // Removing during the walk must neither skip nor repeat an entry; the sum 0 + 10 + 20 + 30
        // proves each was seen once.
        values->remove();
    }
    EXPECT_EQ(sum, 60);
    EXPECT_EQ(map.size, 0);
    EXPECT_THROW(values->next(), NoElementException);
    EXPECT_THROW(values->remove(), StateException);
    auto first = map.entries();
    map.entries();
    EXPECT_THROW(first->next(), NoElementException); // past the end is tested before validity
    map.put(1, 1);
    first = map.entries();
    // This second call invalidates first. The map now holds an entry, so the end test no longer
    // hides the validity error.
    map.entries();
    EXPECT_THROW(first->next(), VuzRuntimeException);
}

TEST(IntSetTest, OrderTextFirstAndHash) {
    auto set = IntSet::with({1, 2, 3});
    std::string order;
    auto it = set->iterator();
    while (it->hasNext_)
        order += std::to_string(it->next());
    EXPECT_EQ(order, "213");
    EXPECT_EQ(set->toString(), "[3, 1, 2]");
    // The first key is the one in the lowest occupied slot, unless 0 is present, which goes ahead
    // of the table.
    EXPECT_EQ(set->first(), 2);
    set->add(0);
    EXPECT_EQ(set->first(), 0);
    EXPECT_EQ(set->toString(), "[0, 3, 1, 2]");
    EXPECT_TRUE(set->equals(set.get()));

    // A set's hash is its size plus the sum of its keys: {0, 5} gives 2 + 5 = 7.
    struct Case {
        std::vector<int32_t> keys;
        int32_t hash;
    } cases[] = {{{}, 0}, {{0}, 1}, {{5}, 6}, {{0, 5}, 7}};
    for (auto &c : cases) {
        IntSet s;
        s.addAll(std::span<const int32_t>(c.keys), 0, int32_t(c.keys.size()));
        EXPECT_EQ(s.hashCode(), c.hash);
    }
    IntSet empty;
    try {
        empty.first();
        FAIL();
    } catch (const StateException &e) {
        EXPECT_STREQ(e.what(), "IntSet is empty.");
    }
    EXPECT_EQ(empty.toString(), "[]");
}

TEST(IntSetTest, AddRemoveAndIteratorRemoval) {
    IntSet set;
    EXPECT_TRUE(set.add(0));
    EXPECT_FALSE(set.add(0));
    EXPECT_TRUE(set.add(7));
    EXPECT_FALSE(set.add(7));
    EXPECT_TRUE(set.remove(0));
    EXPECT_FALSE(set.remove(0));
    EXPECT_FALSE(set.contains(0));
    set.addAll({0, 1, 2, 3});
    EXPECT_EQ(set.size, 5);
    std::vector<int32_t> four{4};
    // The vector has one item but two are asked for: 4 is added, then position 1 raises.
    EXPECT_THROW(set.addAll(four, 0, 2), IndexException);
    EXPECT_TRUE(set.contains(4)); // the keys before the failing position stay added
    auto it = set.iterator();
    int n = 0;
    while (it->hasNext_) {
        it->next();
        it->remove();
        n++;
    }
    // The six are 0, 1, 2, 3, 4 and 7.
    EXPECT_EQ(n, 6);
    EXPECT_EQ(set.size, 0);
    IntSet other;
    other.add(9);
    IntSet copy(other);
    EXPECT_TRUE(copy.equals(&other));
}

TEST(IntIntMapTest, ToArrays) {
    IntIntMap map;
    for (int32_t k : {0, 1, 2, 3})
        map.put(k, k * 10);
    EXPECT_EQ(map.keys()->toArray()->toString(), "[0, 2, 1, 3]");
    IntArray values;
    values.add(-1);
    // The values are appended, so the -1 already in the array stays in front.
    EXPECT_EQ(map.values()->toArray(values).toString(), "[-1, 0, 20, 10, 30]");

    auto set = IntSet::with({0, 1, 2, 3});
    auto it = set->iterator();
    it->next();
    // Collects only what the iterator has left, which is why the 0 already taken is absent.
    EXPECT_EQ(it->toArray()->toString(), "[2, 1, 3]");
    IntArray four;
    four.add(1, 2, 3, 4);
    IntSet other;
    try {
        other.addAll(four, 2, 3);
        FAIL();
    } catch (const ArgumentException &e) {
        EXPECT_STREQ(e.what(), "offset + length must be <= size: 2 + 3 <= 4");
    }
    other.addAll(four);
    EXPECT_EQ(other.toString(), "[3, 1, 4, 2]"); // slots 54, 39, 30, 15
}
