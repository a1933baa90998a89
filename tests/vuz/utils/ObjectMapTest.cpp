/*
 * Tests an open-addressing hash map through its public tables as well as its results. A key's hash
 * selects a slot, a collision moves on to the next slot with wrap-around, and removal shifts later
 * entries back so that lookups never meet a gap. Keys made with a chosen hash let the tests force
 * collisions and name exact slots. Further tests cover growth at the threshold, the cached
 * iterators, copying, shrinking, and maps that contain themselves. Many expectations hold just for
 * the table size in use, since a resize moves the entries.
 */
#include "vuz/utils/ObjectMap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "support/ErrorMessage.h"
#include "support/HashKey.h"
#include "vuz/utils/Array.h"
#include "vuz/utils/Collections.h"
#include "vuz/utils/Exceptions.h"
#include "vuz/utils/ObjectSet.h"
#include "vuz/utils/VuzRuntimeException.h"

using namespace vuz;
using vuz::test::errorMessageOf;
using vuz::test::key;

namespace {

using RefObjectMap = ObjectMap<Ref<Object>, Ref<Object>>;

// Key names in iteration order.
std::string order(RefObjectMap &map) {
    std::string out;
    for (auto &e : map)
        out += e.key->toString();
    return out;
}

// Consults a fallback key after each lookup that misses, as a subclass may; a new key must still be stored
// with its own hash, not the fallback's.
class FallbackMap : public RefObjectMap {
public:
    // The base lookup runs twice on a miss, and the first result is the one returned. If the map
    // kept the latest hash in a shared field, the second lookup would overwrite it before put
    // stored the new key.
    KeySlot locateKey(const Ref<Object> &key) const override {
        KeySlot at = RefObjectMap::locateKey(key);
        if (!at.found()) fallbackSeen += RefObjectMap::locateKey(fallback).found();
        return at;
    }
    Ref<Object> fallback = test::key("fallback", 99);
    // Mutable because locateKey is const but has to count.
    mutable int fallbackSeen = 0;
};

// Switches iterator allocation on for a scope, and off again even when the scope ends by an
// exception. The destructor writes false instead of restoring the earlier value, so these guards
// must not be nested.
struct AllocateIterators {
    AllocateIterators() { Collections::allocateIterators = true; }
    ~AllocateIterators() { Collections::allocateIterators = false; }
};

} // namespace

TEST(ObjectMapTest, TableSizeRule) {
    // The size is capacity / load factor rounded up, raised to a power of two, and at least 2. For
    // example 51 / 0.8 = 63.75 becomes 64, while 100 / 0.8 = 125 becomes 128.
    struct Case {
        int32_t capacity;
        int32_t size;
    } cases[] = {{0, 2}, {1, 2}, {2, 4}, {16, 32}, {32, 64}, {51, 64}, {100, 128}, {1000, 2048}};
    for (auto &c : cases) {
        SCOPED_TRACE(c.capacity);
        EXPECT_EQ(ObjectSet<int32_t>::tableSize(c.capacity, 0.8f), c.size);
    }
    EXPECT_EQ(errorMessageOf([] { ObjectSet<int32_t>::tableSize(-1, 0.8f); }), "capacity must be >= 0: -1");
    // 900000000 / 0.8 is 1125000000, and the next power of two, 2^31, does not fit in an int32_t.
    EXPECT_THROW(ObjectSet<int32_t>::tableSize(900000000, 0.8f), ArgumentException);
    EXPECT_EQ(errorMessageOf([] { RefObjectMap(900000000); }), "The required capacity is too large: 900000000");
    RefObjectMap map;
    EXPECT_EQ(errorMessageOf([&] { map.ensureCapacity(900000000); }), "The required capacity is too large: 900000000");
}

TEST(ObjectMapTest, ConstructionSizesAndThresholds) {
    // The threshold is the table size times the load factor 0.8, rounded down: 64 * 0.8 = 51.2
    // gives 51, and 2 * 0.8 = 1.6 gives 1.
    struct Case {
        int32_t capacity;
        int32_t table, threshold;
    } cases[] = {{0, 2, 1},    {3, 4, 3},       {6, 8, 6},       {12, 16, 12},    {25, 32, 25},
                 {51, 64, 51}, {102, 128, 102}, {204, 256, 204}, {409, 512, 409}, {819, 1024, 819}};
    for (auto &c : cases) {
        SCOPED_TRACE(c.capacity);
        RefObjectMap map(c.capacity);
        EXPECT_EQ(map.keyTable.size(), size_t(c.table));
        EXPECT_EQ(map.threshold, c.threshold);
    }
    RefObjectMap byDefault;
    EXPECT_EQ(byDefault.keyTable.size(), 64u);
    // 64 slots need 6 bits of index, and 64 - 6 = 58.
    EXPECT_EQ(byDefault.shift, 58);
    // NaN is in the list because it fails every ordered comparison, so a check for "too small or
    // too large" alone would let it through.
    for (float bad : {0.0f, 1.0f, -0.5f, std::numeric_limits<float>::quiet_NaN()}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(RefObjectMap(10, bad), ArgumentException);
    }
    // The load factor is tested before the capacity.
    EXPECT_EQ(errorMessageOf([] { RefObjectMap(-1, 1.5f); }), "loadFactor must be > 0 and < 1: 1.5");
}

TEST(ObjectMapTest, GrowsWhenThresholdIsReached) {
    RefObjectMap map;
    for (int i = 1; i <= 50; i++)
        map.put(key("k" + std::to_string(i), i), nullptr);
    EXPECT_EQ(map.keyTable.size(), 64u);
    // The table doubles as soon as the size reaches the threshold, so the 51st key triggers it
    // rather than the 52nd.
    map.put(key("k51", 51), nullptr);
    EXPECT_EQ(map.keyTable.size(), 128u);
    EXPECT_EQ(map.threshold, 102);
    for (int i = 1; i <= 51; i++)
        EXPECT_TRUE(map.containsKey(key("k" + std::to_string(i), i)));

    // Capacity 0 gives two slots and a threshold of 1, so the very first key already grows the
    // table to 4.
    RefObjectMap tiny(0);
    tiny.put(key("a", 1), nullptr);
    EXPECT_EQ(tiny.keyTable.size(), 4u);
    EXPECT_EQ(tiny.threshold, 3);
}

TEST(ObjectMapTest, Placement) {
    RefObjectMap map;
    struct Case {
        int32_t hash, slot;
    } cases[] = {{0, 0}, {1, 39}, {2, 15}, {3, 54}, {-1, 24}};
    for (auto &c : cases) {
        SCOPED_TRACE(c.hash);
        EXPECT_EQ(map.place(key("x", c.hash)), c.slot);
    }
    RefObjectMap larger(100);
    // Doubling the table adds one low bit to the slot: 39 becomes 2 * 39 + 1 = 79, and 15 becomes
    // 2 * 15 = 30.
    EXPECT_EQ(larger.place(key("x", 1)), 79);
    EXPECT_EQ(larger.place(key("x", 2)), 30);
}

TEST(ObjectMapTest, IterationFollowsSlotsAndTextIsDescending) {
    RefObjectMap map;
    map.put(key("a", 1), key("A", 0));
    map.put(key("b", 2), nullptr);
    map.put(key("c", 3), key("C", 0));
    // The keys sit in slots 15 (b), 39 (a) and 54 (c), whatever the order of insertion.
    EXPECT_EQ(order(map), "bac");
    EXPECT_EQ(map.toString(), "{c=C, a=A, b=null}");
    EXPECT_EQ(map.toString("; "), "c=C; a=A; b=null");
    RefObjectMap empty;
    EXPECT_EQ(empty.toString(), "{}");
    // The overload with a separator writes no braces, so an empty map gives an empty text.
    EXPECT_EQ(empty.toString(", "), "");
}

TEST(ObjectMapTest, StringKeysHashOverUtf16Units) {
    ObjectMap<std::string, int32_t> map;
    for (std::string k : {"a", "b", "c", "d", "e"})
        map.put(k, int32_t(k[0]));
    std::string keys;
    for (auto &e : map)
        keys += e.key;
    EXPECT_EQ(keys, "cebda"); // slots 11, 26, 36, 51, 60
    EXPECT_EQ(map.toString(), "{a=97, d=100, b=98, e=101, c=99}");
    // "cherry" shares slot 60 with "a"; the empty string is a key like any other.
    map.put("cherry", 1);
    map.put("", 2);
    EXPECT_EQ(map.keyTable[61], "cherry");
    EXPECT_EQ(map.get(""), 2);
    EXPECT_EQ(map.remove("a"), 97);
    EXPECT_EQ(map.keyTable[60], "cherry");
    // The value has to move together with its key during the back shift; a key moved alone would
    // now read the value of "a".
    EXPECT_EQ(map.get("cherry"), 1);
    EXPECT_EQ(map.get("zzz", -1), -1);
}

TEST(ObjectMapTest, BackShiftRemoval) {
    RefObjectMap map;
    // Equal hashes with different names: both keys want the same slot, and b lands in the one
    // after it.
    auto a = key("a", 7), b = key("b", 7);
    map.put(a, nullptr);
    map.put(b, nullptr);
    int32_t slot = map.place(a);
    EXPECT_EQ(map.keyTable[slot], a);
    EXPECT_EQ(map.keyTable[slot + 1], b);
    map.remove(a);
    EXPECT_EQ(map.keyTable[slot], b);
    EXPECT_EQ(map.keyTable[slot + 1], nullptr);

    // Wrap-around: both placed at slot 3 of 4, the second stored at slot 0.
    RefObjectMap wrap(2);
    auto c = key("c", 3), d = key("d", -2);
    wrap.put(c, nullptr);
    wrap.put(d, nullptr);
    EXPECT_EQ(wrap.keyTable[0], d);
    wrap.remove(c);
    // The back shift has to follow the chain across the end of the table, from slot 0 to slot 3.
    EXPECT_EQ(wrap.keyTable[3], d);
    EXPECT_EQ(wrap.keyTable[0], nullptr);

    // An entry already at its own placement stays.
    RefObjectMap stay(2);
    // e belongs in slot 0 and f in slot 1. Pulling f back to slot 0 would hide it, because its
    // lookup starts at slot 1 and would stop at the free slot there.
    auto e = key("e", 0), f = key("f", -1);
    stay.put(e, nullptr);
    stay.put(f, nullptr);
    stay.remove(e);
    EXPECT_EQ(stay.keyTable[1], f);
    EXPECT_EQ(stay.keyTable[0], nullptr);
}

TEST(ObjectMapTest, PutGetRemoveAndNullValues) {
    RefObjectMap map;
    auto first = key("k", 5), second = key("k", 5);
    auto v1 = key("v1", 0), v2 = key("v2", 0);
    EXPECT_EQ(map.put(first, v1), nullptr);
    EXPECT_EQ(map.put(second, v2), v1);
    EXPECT_EQ(map.size, 1);
    // Putting an equal key replaces the value but keeps the key object that was stored first.
    EXPECT_EQ(map.keyTable[map.locateKey(second).index], first);
    EXPECT_EQ(map.get(first), v2);

    auto nullKey = key("n", 9);
    map.put(nullKey, nullptr);
    // A stored null and a missing key both read as null here, so containsKey is the way to tell
    // them apart.
    EXPECT_EQ(map.get(nullKey), nullptr);
    EXPECT_TRUE(map.containsKey(nullKey));
    EXPECT_EQ(map.findKey(nullptr, false), nullKey);
    EXPECT_EQ(map.get(key("absent", 1), v1), v1);
    EXPECT_EQ(map.remove(key("absent", 1)), nullptr);
    EXPECT_EQ(map.remove(first), v2);
    EXPECT_EQ(map.size, 1);

    // The lambdas capture locals and have distinct types, so std::function is used to give them a
    // common one.
    for (auto op : std::initializer_list<std::function<void()>>{[&] { map.put(nullptr, v1); },
                                                                [&] { map.get(nullptr); }, [&] { map.remove(nullptr); },
                                                                [&] { map.containsKey(nullptr); }}) {
        EXPECT_EQ(errorMessageOf(op), "key cannot be null.");
    }
    EXPECT_EQ(map.size, 1);
}

TEST(ObjectMapTest, StoresKeepTheirOwnLookupWhateverOtherLookupsRunBetween) {
    FallbackMap map;
    map.put(map.fallback, key("f", 0));
    for (int i = 0; i < 20; i++) // past the first threshold: the rebuild places keys by their stored hashes
        map.put(key("k" + std::to_string(i), i * 7), key("v" + std::to_string(i), 0));
    for (int i = 0; i < 20; i++) {
        SCOPED_TRACE(i);
        auto value = map.get(key("k" + std::to_string(i), i * 7));
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(value->toString(), "v" + std::to_string(i));
    }
    EXPECT_EQ(map.size, 21);
    // The first put misses before the fallback is stored and counts nothing. The 20 new keys each
    // miss once and then find the fallback; the later gets hit directly and add nothing.
    EXPECT_EQ(map.fallbackSeen, 20);
}

TEST(ObjectMapTest, ValueSearchesPreferTheHighestSlot) {
    RefObjectMap map;
    auto low = key("low", 2), high = key("high", 3); // slots 15 and 54
    auto value = key("v", 0), equal = key("v", 0);
    map.put(low, value);
    map.put(high, equal);
    // With false, values are compared by equals, so both entries match and the higher slot wins.
    // With true, the pointers must be the same, which leaves just the entry under low.
    EXPECT_EQ(map.findKey(value, false), high);
    EXPECT_EQ(map.findKey(value, true), low);
    EXPECT_TRUE(map.containsValue(key("v", 0), false));
    EXPECT_FALSE(map.containsValue(key("v", 0), true));
    EXPECT_FALSE(map.containsValue(nullptr, false));
    EXPECT_EQ(map.findKey(key("w", 0), false), nullptr);
}

TEST(ObjectMapTest, EqualsAndHashCode) {
    RefObjectMap a, b;
    EXPECT_EQ(a.hashCode(), 0);
    a.put(key("k", 5), nullptr);
    // Size 1 + key hash 5, with a null value adding 0.
    EXPECT_EQ(a.hashCode(), 6);
    b.put(key("other", 5), nullptr);
    EXPECT_FALSE(a.equals(&b)); // a key mapped to null is not an absent key
    RefObjectMap c;
    c.put(key("k", 5), nullptr);
    EXPECT_TRUE(a.equals(&c));
    // Identity applies to the values alone: the two maps hold different but equal key objects.
    // Once equal but distinct "v" objects are stored below, equalsIdentity fails while equals
    // still holds.
    EXPECT_TRUE(a.equalsIdentity(&c));
    auto v = key("v", 1);
    a.put(key("x", 1), v);
    c.put(key("x", 1), key("v", 1));
    EXPECT_TRUE(a.equals(&c));
    EXPECT_FALSE(a.equalsIdentity(&c));
    EXPECT_EQ(a.hashCode(), c.hashCode());

    // Unboxed values: a key mapped to 0 differs from an absent key.
    ObjectMap<std::string, int32_t> x, y;
    x.put("a", 0);
    y.put("b", 0);
    EXPECT_FALSE(x.equals(&y));
}

TEST(ObjectMapTest, MapHoldingItself) {
    auto map = make<RefObjectMap>();
    map->put(key("me", 1), map);
    map->put(map, key("v", 0));
    std::string text = map->toString();
    // The text is searched rather than compared whole, so the test does not depend on the slot the
    // map takes as its own key.
    EXPECT_NE(text.find("(this)=v"), std::string::npos) << text;
    EXPECT_NE(text.find("me=(this)"), std::string::npos) << text;
    EXPECT_EQ(map->hashCode(), 2 + 1 + 0); // itself is skipped
    map->clear();                          // break the cycle
}

TEST(ObjectMapTest, CachedIteratorsAlternateAndInvalidate) {
    RefObjectMap map;
    map.put(key("a", 1), nullptr);
    auto first = map.entries();
    auto second = map.entries();
    // The map keeps two iterators and hands them out in turn. Handing out one invalidates the
    // other, which then throws on use instead of silently sharing a position.
    EXPECT_NE(first, second);
    EXPECT_EQ(errorMessageOf([&] { first->hasNext(); }), "#iterator() cannot be used nested.");
    EXPECT_THROW(first->next(), VuzRuntimeException);
    EXPECT_TRUE(second->hasNext());
    EXPECT_EQ(map.entries(), first); // reset and valid again
    EXPECT_TRUE(first->hasNext());

    // A cached walk nested in another over the same map invalidates the outer walk; range-for nests.
    map.put(key("b", 2), nullptr);
    auto nested = [&] {
        for (auto &outer : IteratorRange(map.entries()))
            for (auto &inner : IteratorRange(map.entries()))
                (void)outer, (void)inner;
    };
    // The inner entries() call takes the second cached iterator, so the outer loop throws when it
    // tries to advance.
    EXPECT_THROW(nested(), VuzRuntimeException);
    int walks = 0;
    for (auto &outer : map)
        for (auto &inner : map)
            (void)outer, (void)inner, walks++;
    EXPECT_EQ(walks, 4);

    // From here to the end of the test every request creates its own iterator, so x and y stay
    // valid side by side and the nested walk makes 2 * 2 = 4 steps.
    AllocateIterators fresh;
    auto x = map.keys(), y = map.keys();
    EXPECT_TRUE(x->hasNext());
    EXPECT_TRUE(y->hasNext());
    walks = 0;
    for (auto &outer : IteratorRange(map.entries()))
        for (auto &inner : IteratorRange(map.entries()))
            (void)outer, (void)inner, walks++;
    EXPECT_EQ(walks, 4);
}

TEST(ObjectMapTest, IteratorErrorsAndRemoval) {
    RefObjectMap map;
    map.put(key("a", 1), nullptr);
    auto it = map.entries();
    EXPECT_EQ(errorMessageOf([&] { it->remove(); }), "next must be called before remove.");
    it->next();
    it->remove();
    // One next permits one remove; the removed entry is gone, so a second call has nothing to act
    // on.
    EXPECT_EQ(errorMessageOf([&] { it->remove(); }), "next must be called before remove.");
    EXPECT_THROW(it->next(), NoElementException);

    // Removing while walking visits every entry once, also those that shift back into the freed slot.
    for (int i = 0; i < 30; i++)
        map.put(key("k" + std::to_string(i), i % 4), nullptr);
    int visited = 0;
    auto walk = map.keys();
    while (walk->hasNext()) {
        walk->next();
        walk->remove();
        visited++;
    }
    EXPECT_EQ(visited, 30);
    EXPECT_EQ(map.size, 0);
    for (auto &k : map.keyTable)
        EXPECT_EQ(k, nullptr);
}

TEST(ObjectMapTest, ClearShrinkAndEnsureCapacity) {
    RefObjectMap map;
    map.put(key("a", 1), nullptr);
    // A capacity of 100 would call for 128 slots, but clear never enlarges: the table keeps its
    // 64.
    map.clear(100);
    EXPECT_EQ(map.keyTable.size(), 64u);
    EXPECT_EQ(map.size, 0);
    map.put(key("a", 1), nullptr);
    map.clear(0);
    EXPECT_EQ(map.keyTable.size(), 2u);
    EXPECT_EQ(errorMessageOf([&] { map.clear(-1); }), "capacity must be >= 0: -1");
    EXPECT_EQ(errorMessageOf([&] { map.shrink(-1); }), "maximumCapacity must be >= 0: -1");

    // Shrinking below the entries keeps a table that holds them all.
    RefObjectMap full;
    for (int i = 0; i < 40; i++)
        full.put(key("k" + std::to_string(i), i), nullptr);
    full.shrink(0);
    // 40 entries need 40 / 0.8 = 50 slots, so 64 is the smallest table allowed.
    EXPECT_EQ(full.keyTable.size(), 64u);
    // The argument counts additional entries: (40 + 100) / 0.8 = 175, which rounds up to 256.
    full.ensureCapacity(100);
    EXPECT_EQ(full.keyTable.size(), 256u);
    full.shrink(0);
    EXPECT_EQ(full.keyTable.size(), 64u);
    for (int i = 0; i < 40; i++)
        EXPECT_TRUE(full.containsKey(key("k" + std::to_string(i), i)));
}

TEST(ObjectMapTest, CopyKeepsSlotsAndOwnIterators) {
    RefObjectMap source(10, 0.5f);
    for (int i = 1; i <= 8; i++)
        source.put(key("k" + std::to_string(i), i), nullptr);
    RefObjectMap copy(source);
    // Comparing whole tables shows that collided keys kept their positions too, not merely that
    // the same keys are present.
    EXPECT_EQ(copy.keyTable, source.keyTable);
    EXPECT_EQ(copy.threshold, source.threshold);
    EXPECT_TRUE(copy.equals(&source));
    EXPECT_NE(copy.entries(), source.entries());

    // A load factor below 0.25 still copies into a table that holds every entry.
    RefObjectMap sparse(10, 0.1f);
    for (int i = 1; i <= 9; i++)
        sparse.put(key("k" + std::to_string(i), i), nullptr);
    RefObjectMap sparseCopy(sparse);
    EXPECT_EQ(sparseCopy.keyTable, sparse.keyTable);
    sparseCopy.put(key("new", 1000), nullptr);
    for (int i = 1; i <= 9; i++)
        EXPECT_TRUE(sparseCopy.containsKey(key("k" + std::to_string(i), i)));
}

TEST(ObjectMapTest, PutAllGoesInSlotOrder) {
    RefObjectMap source, target;
    source.put(key("a", 1), key("A", 0));
    source.put(key("b", 2), key("B", 0));
    target.putAll(source);
    EXPECT_TRUE(target.equals(&source));
    EXPECT_EQ(order(target), "ba");
}

TEST(ObjectMapTest, ToArrayContinuesFromThePosition) {
    RefObjectMap map;
    auto a = key("a", 1), b = key("b", 2), c = key("c", 3);
    map.put(a, b);
    map.put(b, c);
    map.put(c, a);
    auto keys = map.keys();
    keys->next(); // b, in slot 15
    // toArray collects what has not been visited yet and leaves the iterator at its end.
    auto rest = keys->toArray();
    EXPECT_EQ(rest->toString(), "[a, c]");
    EXPECT_FALSE(keys->hasNext());
    Array<Ref<Object>> values;
    values.add(nullptr);
    // The values are appended after what the array already holds, in the slot order of their keys
    // b, a, c.
    map.values()->toArray(values);
    EXPECT_EQ(values.toString(), "[null, c, b, a]");
}

TEST(ObjectMapTest, ResizeRefusesTablesThatCannotWork) {
    RefObjectMap map;
    for (int i = 0; i < 4; i++)
        map.put(key("k" + std::to_string(i), i), nullptr);
    // 3 and 48 are not powers of two, and 4 would be filled completely by the four entries,
    // leaving no free slot to end the search for a missing key.
    for (int32_t bad : {0, 1, 3, 4, 48, -8}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(map.resize(bad), ArgumentException);
    }
    // A refused resize leaves the table as it was.
    EXPECT_EQ(map.keyTable.size(), 64u);
    map.resize(8);
    EXPECT_EQ(map.keyTable.size(), 8u);
    for (int i = 0; i < 4; i++)
        EXPECT_TRUE(map.containsKey(key("k" + std::to_string(i), i)));
}
