/*
 * Exercises a map that keeps its keys and values in two parallel arrays and finds entries by
 * searching them. Most tests start from filled(), which numbers the values from 1 in key order,
 * and compare the text form to see order and content at once. The ordered flag decides whether
 * removal and insertion shift entries or move a single one. Positions are part of the contract, so
 * duplicates, bad indexes and iterator steps are checked by index.
 */
#include "vuz/utils/ArrayMap.h"

#include <gtest/gtest.h>

#include "support/ErrorMessage.h"
#include "support/HashKey.h"
#include "vuz/math/MathUtils.h"
#include "vuz/math/RandomXS128.h"
#include "vuz/utils/Array.h"
#include "vuz/utils/Exceptions.h"
#include "vuz/utils/VuzRuntimeException.h"

using namespace vuz;
using vuz::test::errorMessageOf;
using vuz::test::key;

namespace {
using StringIntArrayMap = ArrayMap<std::string, int32_t>;

Ref<StringIntArrayMap> filled(bool ordered, std::initializer_list<std::string> keys) {
    // The capacity of 16 leaves free slots behind the entries, which lets tests look at what
    // removal leaves there.
    auto map = make<StringIntArrayMap>(ordered, 16);
    int32_t v = 1;
    for (auto &k : keys)
        map->put(k, v++);
    return map;
}

} // namespace

TEST(ArrayMapTest, GrowthFromDefaultsAndZero) {
    StringIntArrayMap map;
    for (int i = 0; i < 16; i++)
        map.put("k" + std::to_string(i), i);
    EXPECT_EQ(map.capacity(), 16);
    // The 17th entry finds 16 slots full and capacity grows to 16 * 1.75 = 28. Starting from zero
    // the same factor would give nothing, so growth has a floor of 8.
    map.put("k16", 16);
    EXPECT_EQ(map.capacity(), 28);
    StringIntArrayMap empty(0);
    empty.put("a", 1);
    EXPECT_EQ(empty.capacity(), 8);
    EXPECT_THROW(StringIntArrayMap(-1), ArgumentException);
    EXPECT_FALSE(StringIntArrayMap::of()->ordered);
}

TEST(ArrayMapTest, PutReplacesInPlaceOrAppends) {
    auto map = filled(true, {"a", "b", "c"});
    // put returns the position of the entry: 1 for the replaced "b", and 3 for "d", which is
    // appended.
    EXPECT_EQ(map->put("b", 20), 1);
    EXPECT_EQ(map->put("d", 4), 3);
    EXPECT_EQ(map->toString(), "{a=1, b=20, c=3, d=4}");
    // put at index 0 of a key at position 2 moves it to the front.
    EXPECT_EQ(map->put("c", 30, 0), 0);
    EXPECT_EQ(map->toString(), "{c=30, a=1, b=20, d=4}");
    // A bad index is refused before the key's old entry is removed.
    EXPECT_EQ(errorMessageOf([&] { map->put("a", 9, 4); }), "4");
    EXPECT_THROW(map->put("e", 9, 5), IndexException);
    EXPECT_THROW(map->put("e", 9, -1), IndexException);
    EXPECT_EQ(map->toString(), "{c=30, a=1, b=20, d=4}");
    // With four entries, 4 is the append position for a new key. For "a" above it was out of
    // range, because taking out the old entry leaves three.
    EXPECT_EQ(map->put("e", 5, 4), 4);
}

TEST(ArrayMapTest, SearchesAndDuplicateKeys) {
    auto map = filled(true, {"a", "b", "c"});
    // setKey does not look for the key elsewhere, so "a" now stands at 0 and 2. get searches from
    // the end and finds 3, while indexOfKey searches from the front and finds 0.
    map->setKey(2, "a");
    EXPECT_EQ(map->get("a"), 3); // the later position
    EXPECT_EQ(map->indexOfKey("a"), 0);
    EXPECT_EQ(map->get("zz", -1), -1);
    EXPECT_EQ(map->getKey(3, false), "a");

    ArrayMap<Ref<Object>, Ref<Object>> objects;
    auto v = key("v", 0);
    // Null is a valid key and a valid value. The flag on value searches selects identity when true
    // and equals when false, so a second key("v", 0) is found only with false.
    objects.put(nullptr, v);
    objects.put(key("n", 1), nullptr);
    EXPECT_EQ(objects.get(nullptr), v);
    EXPECT_TRUE(objects.containsValue(nullptr, false));
    EXPECT_TRUE(objects.containsValue(key("v", 0), false));
    EXPECT_FALSE(objects.containsValue(key("v", 0), true));
    EXPECT_EQ(objects.indexOfValue(v, true), 0);
    EXPECT_EQ(objects.removeKey(nullptr), v);
    EXPECT_FALSE(objects.removeValue(v, true));
    EXPECT_TRUE(objects.removeValue(nullptr, false));
    EXPECT_TRUE(objects.isEmpty());
}

TEST(ArrayMapTest, Errors) {
    auto map = filled(true, {"a", "b", "c"});
    EXPECT_EQ(errorMessageOf([&] { map->getKeyAt(3); }), "3");
    EXPECT_EQ(errorMessageOf([&] { map->removeIndex(3); }), "3");
    EXPECT_EQ(errorMessageOf([&] { map->insert(4, "x", 0); }), "4");
    EXPECT_THROW(map->getValueAt(-1), IndexException);
    EXPECT_EQ(errorMessageOf([&] { map->ensureCapacity(-2); }), "additionalCapacity must be >= 0: -2");
    auto two = filled(true, {"x", "y"});
    // The range is checked against the source map: offset 1 plus length 2 passes its size of 2.
    EXPECT_EQ(errorMessageOf([&] { map->putAll(*two, 1, 2); }), "offset + length must be <= size: 1 + 2 <= 2");
    StringIntArrayMap empty;
    EXPECT_EQ(errorMessageOf([&] { empty.firstKey(); }), "Map is empty.");
    EXPECT_THROW(empty.firstValue(), StateException);
    EXPECT_THROW(empty.peekKey(), IndexException);
    // A failed resize must leave the three entries in place.
    EXPECT_THROW(map->resize(2), RuntimeException); // fewer slots than entries
    EXPECT_EQ(map->size, 3);
}

TEST(ArrayMapTest, PutAllAppendsAndGrows) {
    StringIntArrayMap map;
    for (int i = 0; i < 14; i++)
        map.put("k" + std::to_string(i), i);
    StringIntArrayMap other;
    for (int i = 0; i < 8; i++)
        other.put("o" + std::to_string(i), i);
    // Only o4 to o7 are copied, to positions 14 to 17. The 18 entries exceed 16 slots, and
    // capacity follows the needed size: 18 * 1.75 = 31.5, cut to 31.
    map.putAll(other, 4, 4);
    EXPECT_EQ(map.capacity(), 31);
    EXPECT_EQ(map.size, 18);
    EXPECT_EQ(map.getKeyAt(14), "o4");
    map.putAll(other, 4, 1);
    EXPECT_EQ(map.size, 19); // a key can end up twice
}

TEST(ArrayMapTest, OrderedAndUnorderedRemoval) {
    auto unordered = filled(false, {"a", "b", "c"});
    // Unordered removal fills the gap with the last entry, so c lands at 0. Unordered insertion
    // does the reverse: the entry at that index moves to the end.
    unordered->removeIndex(0);
    EXPECT_EQ(unordered->toString(), "{c=3, b=2}");
    EXPECT_EQ(unordered->keys_[2], "");
    auto ordered = filled(true, {"a", "b", "c"});
    ordered->removeIndex(0);
    EXPECT_EQ(ordered->toString(), "{b=2, c=3}");
    unordered = filled(false, {"a", "b", "c"});
    unordered->insert(0, "z", 0);
    EXPECT_EQ(unordered->toString(), "{z=0, b=2, c=3, a=1}");

    auto map = filled(true, {"a", "b", "c"});
    map->truncate(5);
    EXPECT_EQ(map->size, 3);
    // Truncating resets the abandoned slots as well, so a value past the size reads 0 again; a
    // size above the current one, as before, changes nothing.
    map->truncate(1);
    EXPECT_EQ(map->size, 1);
    EXPECT_EQ(map->keys_[1], "");
    EXPECT_EQ(map->values_[2], 0);
    map = filled(true, {"a", "b", "c"});
    map->reverse();
    EXPECT_EQ(map->toString(), "{c=3, b=2, a=1}");
    // Clearing with a maximum capacity also swaps the 16 slots for 2.
    map->clear(2);
    EXPECT_EQ(map->capacity(), 2);
    EXPECT_EQ(map->toString(), "{}");
}

TEST(ArrayMapTest, ShuffleDrawsOncePerEntry) {
    MathUtils::random_().setSeed(42);
    auto one = filled(true, {"a"});
    one->shuffle();
    EXPECT_EQ(one->getKeyAt(0), "a");
    auto map = filled(true, {"a", "b", "c", "d", "e"});
    MathUtils::random_().setSeed(42);
    map->shuffle();
    // Each value is its letter's place in the alphabet, so this fails if a key and its value are
    // moved apart.
    for (int32_t i = 0; i < map->size; i++)
        EXPECT_EQ(map->getValueAt(i), map->getKeyAt(i)[0] - 'a' + 1);
    MathUtils::random_().setSeed(42);
    // Repeats the draws of a five-entry shuffle, including the one for position 0. If the next
    // number matches after a real shuffle, the map used exactly as many draws.
    for (int32_t i = 4; i >= 0; i--)
        MathUtils::random(i);
    int32_t next = MathUtils::random(1000);
    MathUtils::random_().setSeed(42);
    filled(true, {"a", "b", "c", "d", "e"})->shuffle();
    EXPECT_EQ(MathUtils::random(1000), next);
}

TEST(ArrayMapTest, EqualsHashAndText) {
    auto a = filled(true, {"a", "b"});
    auto b = make<StringIntArrayMap>();
    b->put("b", 2);
    b->put("a", 1);
    EXPECT_TRUE(a->equals(b.get()));
    EXPECT_EQ(a->hashCode(), b->hashCode());
    // Each entry adds key hash * 31 + value hash. A plain sum ignores the order, as it must, since
    // maps filled in different orders are equal.
    EXPECT_EQ(a->hashCode(), 97 * 31 + 1 + 98 * 31 + 2);
    b->put("a", 3);
    EXPECT_FALSE(a->equals(b.get()));
    EXPECT_EQ(StringIntArrayMap().toString(), "{}");

    auto self = make<ArrayMap<Ref<Object>, Ref<Object>>>();
    // The map holds a Ref to itself here. Text and hash must not recurse into it: the key's hash 1
    // gives 31 and the map adds 0. The clear at the end breaks the cycle so the map can be freed.
    self->put(key("me", 1), self);
    EXPECT_EQ(self->toString(), "{me=(this)}");
    EXPECT_EQ(self->hashCode(), 31);
    self->clear();
}

TEST(ArrayMapTest, Iterators) {
    auto map = filled(true, {"a", "b", "c"});
    std::string seen;
    for (auto &e : *map)
        seen += e.key;
    EXPECT_EQ(seen, "abc");
    auto keys = map->keys();
    EXPECT_THROW(keys->remove(), IndexException);
    keys->next();
    // toArray collects what is still to come without moving the iterator, so two more calls of
    // next succeed before the end is reported with index 3.
    EXPECT_EQ(keys->toArray()->toString(), "[b, c]");
    keys->next();
    keys->next();
    EXPECT_EQ(errorMessageOf([&] { keys->next(); }), "3");
    auto first = map->values();
    // The second request makes the iterator from the first one invalid, so even hasNext on it
    // throws.
    map->values();
    EXPECT_THROW(first->hasNext(), VuzRuntimeException);

    auto unordered = filled(false, {"a", "b", "c"});
    auto it = unordered->entries();
    EXPECT_EQ(it->next().key, "a");
    it->remove(); // the last entry moves into the gap and is visited next
    EXPECT_EQ(it->next().key, "c");
    EXPECT_EQ(it->next().key, "b");
    EXPECT_FALSE(it->hasNext());
}
