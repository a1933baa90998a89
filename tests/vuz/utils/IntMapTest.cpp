/*
 * Checks hash maps from int and 64-bit keys to object references, with expected slots and orders
 * written out as numbers. Key 0 marks an empty slot in the table, so its entry is held in
 * hasZeroValue and zeroValue beside it, yet still counts in size, hash, equality, text and walks.
 * A null value is a legal entry, so presence has to be asked through containsKey. Each kind of
 * iterator stays usable only until the map is asked for another of that kind.
 */
#include "vuz/utils/IntMap.h"

#include <gtest/gtest.h>

#include "support/HashKey.h"
#include "vuz/utils/Exceptions.h"
#include "vuz/utils/LongArray.h"
#include "vuz/utils/LongMap.h"
#include "vuz/utils/VuzRuntimeException.h"

using namespace vuz;
using vuz::test::key;

namespace {
using RefIntMap = IntMap<Ref<Object>>;

// Asks for a new key iterator, which invalidates one obtained earlier from the same map.
template <class M> std::string keyOrder(M &map) {
    std::string out;
    auto keys = map.keys();
    while (keys->hasNext_)
        out += std::to_string(keys->next()) + " ";
    return out;
}
} // namespace

TEST(IntMapTest, Placement) {
    RefIntMap map, larger(100);
    struct Case {
        int32_t key, slot;
    } cases[] = {{1, 39}, {2, 15}, {3, 54}, {4, 30}, {5, 5}, {-1, 24}};
    // The home slot of a key before any collision. The default table has 64 slots; in the larger
    // map each slot is double the small one or one more: 39 becomes 79, 15 becomes 30 and 54
    // becomes 109.
    for (auto &c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(map.place(c.key), c.slot);
    }
    EXPECT_EQ(larger.place(1), 79);
    EXPECT_EQ(larger.place(2), 30);
    EXPECT_EQ(larger.place(3), 109);

    LongMap<Ref<Object>> longs;
    struct LongCase {
        int64_t key;
        int32_t slot;
    } longCases[] = {{1, 39}, {2, 15}, {int64_t(1) << 32, 7}, {(int64_t(1) << 32) + 1, 31}, {-1, 32}};
    // The high half of a long key takes part: 1 and 2^32 + 1 share their low 32 bits but go to
    // slots 39 and 31.
    for (auto &c : longCases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(longs.place(c.key), c.slot);
    }
}

TEST(IntMapTest, ZeroKeyLivesBesideTheTable) {
    RefIntMap map;
    auto v = key("v", 0);
    EXPECT_EQ(map.put(0, v), nullptr);
    EXPECT_EQ(map.size, 1);
    // The table stays all zero although size is 1, as the entry for key 0 is not stored there.
    for (int32_t k : map.keyTable)
        EXPECT_EQ(k, 0);
    EXPECT_EQ(map.get(0), v);
    EXPECT_EQ(keyOrder(map), "0 ");
    EXPECT_EQ(map.toString(), "[0=v]");
    EXPECT_EQ(map.remove(0), v);
    EXPECT_EQ(map.get(0, v), v);
    EXPECT_EQ(map.remove(0), nullptr);
    EXPECT_EQ(map.size, 0);

    // With a null value get(0) looks the same as for an absent key; only containsKey tells them
    // apart.
    map.put(0, nullptr);
    EXPECT_TRUE(map.containsKey(0));
    EXPECT_EQ(map.get(0), nullptr);
    EXPECT_TRUE(map.containsValue(nullptr, false));
    EXPECT_EQ(map.findKey(nullptr, false, -1), 0);
}

TEST(IntMapTest, OrderTextAndGrowth) {
    RefIntMap map;
    for (int32_t k : {1, 2, 3})
        map.put(k, key("v" + std::to_string(k), 0));
    // The slots are 15 for 2, 39 for 1 and 54 for 3; the walk goes up them and the text comes
    // down.
    EXPECT_EQ(keyOrder(map), "2 1 3 ");
    EXPECT_EQ(map.toString(), "[3=v3, 1=v1, 2=v2]");
    map.put(0, nullptr);
    EXPECT_EQ(keyOrder(map), "0 2 1 3 ");
    EXPECT_EQ(map.toString(), "[0=null, 3=v3, 1=v1, 2=v2]");
    RefIntMap empty;
    EXPECT_EQ(empty.toString(), "[]");

    // The key 0 counts in size, so the table doubles one insertion earlier.
    RefIntMap grow;
    grow.put(0, nullptr);
    for (int32_t k = 1; k <= 49; k++)
        grow.put(k, nullptr);
    // Key 0 and 1 to 49 make 50 entries, which 64 slots still take; the 51st doubles the table.
    EXPECT_EQ(grow.keyTable.size(), 64u);
    grow.put(50, nullptr);
    EXPECT_EQ(grow.keyTable.size(), 128u);
    EXPECT_TRUE(grow.containsKey(0));
}

TEST(IntMapTest, EqualsAndHashCode) {
    LongMap<Ref<Object>> a, b;
    a.put(1, nullptr);
    b.put((int64_t(1) << 32) + 1, nullptr);
    // The size plus 31 times the key's low 32 bits, with nothing for a null value. The key 2^32 +
    // 1 thus hashes like 1, and equality must still compare the full keys.
    EXPECT_EQ(a.hashCode(), 1 + 31);
    EXPECT_EQ(b.hashCode(), 1 + 31);
    EXPECT_FALSE(a.equals(&b));
    EXPECT_EQ(b.keyTable[b.place((int64_t(1) << 32))], 0); // 2^32 is an ordinary key, stored in the table
    b.put(int64_t(1) << 32, nullptr);
    EXPECT_NE(b.keyTable[b.place((int64_t(1) << 32))], 0);

    RefIntMap withZero, without;
    withZero.put(0, nullptr);
    withZero.put(5, nullptr);
    without.put(5, nullptr);
    without.put(6, nullptr);
    // Both maps have two entries and share 5. Null values make an absent key look like a present
    // one, so the comparison has to check presence.
    EXPECT_FALSE(withZero.equals(&without));
    RefIntMap same;
    same.put(5, nullptr);
    same.put(0, nullptr);
    EXPECT_TRUE(withZero.equals(&same));
    EXPECT_EQ(withZero.hashCode(), same.hashCode());

    auto v = key("v", 3);
    withZero.put(0, v);
    // A different object with the same content: equal by equals but not by identity.
    same.put(0, key("v", 3));
    EXPECT_TRUE(withZero.equals(&same));
    EXPECT_FALSE(withZero.equalsIdentity(&same));
    // Size 2, plus 3 for the hash of the value at key 0, plus 5 * 31 for key 5, whose null adds
    // nothing: 160.
    EXPECT_EQ(withZero.hashCode(), 2 + 3 + 5 * 31);
}

TEST(IntMapTest, IteratorsAndZeroKey) {
    RefIntMap map;
    for (int32_t k : {0, 1, 2, 3})
        map.put(k, nullptr);
    auto keys = map.keys();
    // A removal needs a next before it, and each next allows just one.
    EXPECT_THROW(keys->remove(), StateException);
    EXPECT_EQ(keys->next(), 0);
    keys->remove();
    EXPECT_THROW(keys->remove(), StateException);
    EXPECT_FALSE(map.containsKey(0));
    EXPECT_EQ(keys->next(), 2); // the walk continues with slot 0 onwards
    EXPECT_EQ(map.size, 3);

    map.put(0, nullptr);
    auto entries = map.entries();
    int removed = 0;
    while (entries->hasNext()) {
        entries->next();
        entries->remove();
        removed++;
    }
    EXPECT_EQ(removed, 4);
    EXPECT_EQ(map.size, 0);
    EXPECT_THROW(entries->next(), NoElementException);

    auto first = map.values();
    map.values();
    // Even hasNext raises on an iterator that a later call to values has replaced.
    EXPECT_THROW(first->hasNext(), VuzRuntimeException);
}

TEST(IntMapTest, ClearAndCopy) {
    RefIntMap map;
    map.put(0, key("z", 0));
    map.put(7, nullptr);
    RefIntMap copy(map);
    EXPECT_TRUE(copy.equals(&map));
    // The copy refers to the same value object; values are not cloned.
    EXPECT_EQ(copy.zeroValue, map.zeroValue);
    map.clear();
    EXPECT_FALSE(map.hasZeroValue);
    EXPECT_EQ(map.zeroValue, nullptr);
    EXPECT_EQ(map.size, 0);
    // Clearing with a capacity also shrinks the table, here down to 2 slots.
    copy.clear(0);
    EXPECT_EQ(copy.keyTable.size(), 2u);
    EXPECT_FALSE(copy.containsKey(0));
}

TEST(IntMapTest, MapHoldingItself) {
    // Has to be held by a Ref, since the map stores references to itself as values. Text and hash
    // must not follow those: the text writes (this), and the hash is 2 + 1 * 31, from the size and
    // keys alone.
    auto map = make<RefIntMap>();
    map->put(0, map);
    map->put(1, map);
    EXPECT_EQ(map->toString(), "[0=(this), 1=(this)]");
    EXPECT_EQ(map->hashCode(), 2 + 31);
    // Breaks the cycle of references; otherwise the map would keep itself alive after the test.
    map->clear();
}

TEST(IntMapTest, KeysToArrayAfterTheZeroKey) {
    RefIntMap map;
    for (int32_t k : {0, 1, 2, 3})
        map.put(k, key("v" + std::to_string(k), 0));
    auto keys = map.keys();
    EXPECT_EQ(keys->next(), 0);
    // Only the keys not yet taken are collected, so 0 is missing.
    EXPECT_EQ(keys->toArray()->toString(), "[2, 1, 3]");
    EXPECT_EQ(map.values()->toArray()->toString(), "[v0, v2, v1, v3]");
    LongMap<Ref<Object>> longs;
    longs.put(int64_t(1) << 32, nullptr);
    LongArray target;
    // Keys beyond 32 bits come out whole, and toArray returns the array it was given.
    EXPECT_EQ(longs.keys()->toArray(target).toString(), "[4294967296]");
}
