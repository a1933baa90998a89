/*
 * Checks that OrderedMap and OrderedSet keep their hash table and their separate insertion order
 * in step through insertion, renaming, removal by key or index, iteration, copying and clearing.
 * The tests build a small container, change it through one call, then flatten the order into a
 * string with orderedKeys, so a wrong position shows up as a wrong letter. Content is compared
 * with the plain ObjectMap and ObjectSet, which must agree whatever the order. Refused calls are
 * followed by a check that nothing moved. Two tests put a container inside itself and clear it at
 * the end.
 */
#include "vuz/utils/OrderedMap.h"

#include <gtest/gtest.h>

#include "support/HashKey.h"
#include "vuz/utils/Exceptions.h"
#include "vuz/utils/ObjectMap.h"
#include "vuz/utils/ObjectSet.h"
#include "vuz/utils/OrderedSet.h"

using namespace vuz;
using vuz::test::key;

namespace {
using StringOrderedMap = OrderedMap<std::string, int32_t>;
using RefOrderedSet = OrderedSet<Ref<Object>>;

// Joins the keys in walk order with no separator, so the tests use one-letter keys to keep the
// result unambiguous.
std::string orderedKeys(StringOrderedMap &map) {
    std::string out;
    for (auto &e : map)
        out += e.key;
    return out;
}
// Same idea for sets: each item adds its own text, so a key built as key("a", 1) shows up as "a".
std::string orderedKeys(RefOrderedSet &set) {
    std::string out;
    for (auto &item : set)
        out += item->toString();
    return out;
}
Ref<StringOrderedMap> abc() {
    auto map = make<StringOrderedMap>();
    map->put("a", 1);
    map->put("b", 2);
    map->put("c", 3);
    return map;
}
} // namespace

TEST(OrderedMapTest, InsertionOrderAndText) {
    auto map = abc();
    // Putting an existing key replaces the value but keeps the position: a stays first and now
    // holds 10.
    map->put("a", 10);
    EXPECT_EQ(orderedKeys(*map), "abc");
    EXPECT_EQ(map->toString(), "{a=10, b=2, c=3}");
    EXPECT_EQ(map->toString("|"), "a=10|b=2|c=3");
    // The braces belong to the form without a separator, so an empty map gives "{}" there and an
    // empty string here below.
    EXPECT_EQ(StringOrderedMap().toString(), "{}");
    EXPECT_EQ(StringOrderedMap().toString(","), "");

    // Equal to a plain map with the same entries, whatever the orders.
    ObjectMap<std::string, int32_t> plain;
    plain.put("c", 3);
    plain.put("b", 2);
    plain.put("a", 10);
    // Equality is checked from both sides, because each class has to accept the other as its
    // argument. Equal maps must also share a hash code.
    EXPECT_TRUE(plain.equals(map.get()));
    EXPECT_TRUE(map->equals(&plain));
    EXPECT_EQ(plain.hashCode(), map->hashCode());

    // The live order decides iteration.
    map->orderedKeys()->reverse();
    // The key list is the map's own order and not a copy, so reversing it turns the next walk from
    // abc into cba.
    EXPECT_EQ(orderedKeys(*map), "cba");
}

TEST(OrderedMapTest, RangeForFollowsTheOrderThroughThePlainTypes) {
    auto map = abc();
    map->put("a", 10);
    std::string seen;
    // The loop sees just the base type, so the order survives only if iteration through an
    // ObjectMap reference still reaches the ordered iterator.
    ObjectMap<std::string, int32_t> &plain = *map;
    for (auto &e : plain)
        seen += e.key + "=" + std::to_string(e.value) + " ";
    EXPECT_EQ(seen, "a=10 b=2 c=3 ");

    RefOrderedSet set;
    // Both keys carry the number 1 and go in as z then y, so the expected "zy" reflects neither
    // the number nor the alphabet.
    set.add(key("z", 1));
    set.add(key("y", 1));
    ObjectSet<Ref<Object>> &plainSet = set;
    seen.clear();
    for (auto &item : plainSet)
        seen += item->toString();
    EXPECT_EQ(seen, "zy");
}

TEST(OrderedMapTest, RemovingTheKeyInHandDuringAWalk) {
    // The entry's key lives in the order, which the removal shifts; the right key still goes.
    auto map = abc();
    for (auto &e : *map) {
        if (e.key == "a") {
            EXPECT_EQ(map->remove(e.key), 1);
            // The walk stops straight after the removal, so the loop does not advance over an
            // order that has just shifted.
            break;
        }
    }
    EXPECT_EQ(map->toString(), "{b=2, c=3}");
    EXPECT_EQ(map->size, 2);
}

TEST(OrderedMapTest, AlterAndRemoveIndex) {
    auto map = abc();
    // Renaming keeps both the position and the value: b in the middle becomes d and still maps to
    // 2.
    EXPECT_TRUE(map->alter("b", "d"));
    EXPECT_EQ(orderedKeys(*map), "adc");
    EXPECT_EQ(map->get("d"), 2);
    EXPECT_FALSE(map->containsKey("b"));
    // Two refusals that return false: the new key a is already taken, and the old key x is not in
    // the map.
    EXPECT_FALSE(map->alter("d", "a"));
    EXPECT_FALSE(map->alter("x", "e"));
    EXPECT_TRUE(map->alterIndex(2, "z"));
    EXPECT_EQ(orderedKeys(*map), "adz");
    // With three entries the valid indexes are 0 to 2. A bad index gives false here, whereas
    // removeIndex throws for one.
    EXPECT_FALSE(map->alterIndex(3, "q"));
    EXPECT_FALSE(map->alterIndex(-1, "q"));

    auto other = abc();
    EXPECT_EQ(other->removeIndex(0), 1);
    EXPECT_EQ(orderedKeys(*other), "bc");
    // One entry has already gone, so two remain and index 2 is just past the end.
    EXPECT_THROW(other->removeIndex(2), IndexException);
    EXPECT_EQ(other->remove("c"), 3);
    EXPECT_EQ(orderedKeys(*other), "b");

    // Reference keys are needed here because a std::string key cannot be null.
    auto objects = make<OrderedMap<Ref<Object>, Ref<Object>>>();
    objects->put(key("a", 1), nullptr);
    try {
        objects->alter(key("a", 1), nullptr);
        FAIL();
    } catch (const ArgumentException &e) {
        EXPECT_STREQ(e.what(), "key cannot be null.");
    }
    EXPECT_THROW(objects->remove(nullptr), ArgumentException);
    // Neither refused call may have dropped or renamed the one entry.
    EXPECT_EQ(objects->size, 1);
}

TEST(OrderedMapTest, OrderedIteratorsRemoveAndToArray) {
    auto map = abc();
    std::string seen;
    auto entries = map->entries();
    while (entries->hasNext()) {
        seen += entries->next().key;
        // Removing the entry just returned must also step the cursor back; otherwise the walk
        // would skip b after removing a.
        entries->remove();
    }
    EXPECT_EQ(seen, "abc");
    EXPECT_EQ(map->size, 0);
    // The order has to empty together with the table, or later walks would look up keys that are
    // gone.
    EXPECT_EQ(map->orderedKeys()->size, 0);

    map = abc();
    auto values = map->values();
    auto array = values->toArray();
    EXPECT_EQ(array->toString(), "[1, 2, 3]");
    values->remove(); // the last entry of the order
    EXPECT_EQ(orderedKeys(*map), "ab");

    auto keys = map->keys();
    EXPECT_EQ(keys->toArray()->toString(), "[a, b]");
    // The keys iterator has no current entry after toArray, so remove throws, unlike the values
    // iterator above, which removed c.
    EXPECT_THROW(keys->remove(), StateException);
    keys = map->keys();
    EXPECT_EQ(keys->next(), "a");
    keys->remove();
    EXPECT_EQ(keys->next(), "b");
    EXPECT_EQ(orderedKeys(*map), "b");
}

TEST(OrderedMapTest, CopyPutAllAndClear) {
    auto map = abc();
    // The copy gets its own table and order: adding d to it leaves the source at three entries.
    StringOrderedMap copy(*map);
    EXPECT_EQ(orderedKeys(copy), "abc");
    copy.put("d", 4);
    EXPECT_EQ(map->size, 3);
    StringOrderedMap target;
    target.put("z", 0);
    // New keys are appended after the existing z in the order of the source map, giving zabcd.
    target.putAll(copy);
    EXPECT_EQ(orderedKeys(target), "zabcd");
    target.clear();
    EXPECT_EQ(orderedKeys(target), "");
    target.put("q", 1);
    // Clearing with a limit of 0 also shrinks the key table, which ends at two slots.
    target.clear(0);
    EXPECT_EQ(target.orderedKeys()->size, 0);
    EXPECT_EQ(target.keyTable.size(), 2u);
}

TEST(OrderedMapTest, MapHoldingItself) {
    auto map = make<OrderedMap<Ref<Object>, Ref<Object>>>();
    map->put(key("me", 1), map);
    EXPECT_EQ(map->toString(), "{me=(this)}");
    // The map holds a counted reference to itself, so without this clear its count would never
    // reach zero and it would leak.
    map->clear();
}

TEST(OrderedSetTest, PositionsAndFirst) {
    auto a = key("a", 1), b = key("b", 2), c = key("c", 3), d = key("d", 4);
    auto set = RefOrderedSet::with({a, b, c});
    EXPECT_EQ(orderedKeys(*set), "abc");
    EXPECT_EQ(set->first(), b); // the lowest table slot, not the first in order
    // Adding an item that is already present at a given position moves it there and returns false:
    // c goes from index 2 to 0, so abc becomes cab.
    EXPECT_FALSE(set->add(c, 0));
    EXPECT_EQ(orderedKeys(*set), "cab");
    EXPECT_TRUE(set->add(d, 1));
    EXPECT_EQ(orderedKeys(*set), "cdab");
    EXPECT_EQ(set->toString(), "{c, d, a, b}");
    EXPECT_EQ(set->toString("-"), "c-d-a-b");

    // A bad position is refused before anything changes.
    auto e = key("e", 5);
    EXPECT_THROW(set->add(e, 9), IndexException);
    EXPECT_THROW(set->add(e, -1), IndexException);
    EXPECT_FALSE(set->contains(e));
    // The item a is already present and the set holds four items, so a move can target indexes 0
    // to 3 and 4 is refused.
    EXPECT_THROW(set->add(a, 4), IndexException);
    EXPECT_EQ(orderedKeys(*set), "cdab");
    // An equal but different object is not found in the order by identity.
    EXPECT_THROW(set->add(key("a", 1), 0), IndexException);
    EXPECT_EQ(orderedKeys(*set), "cdab");
    EXPECT_EQ(set->size, 4);
}

TEST(OrderedSetTest, RemoveAlterAndIterator) {
    auto a = key("a", 1), b = key("b", 2), c = key("c", 3);
    auto set = RefOrderedSet::with({a, b, c});
    EXPECT_EQ(set->removeIndex(0), a);
    EXPECT_FALSE(set->contains(a));
    // The rename to a is accepted because a was removed just above. In contrast, the later rename
    // to c fails since c is still in the set.
    EXPECT_TRUE(set->alter(b, a));
    EXPECT_EQ(orderedKeys(*set), "ac");
    EXPECT_FALSE(set->alter(a, c));
    EXPECT_TRUE(set->alterIndex(1, b));
    EXPECT_EQ(orderedKeys(*set), "ab");
    EXPECT_TRUE(set->remove(a));
    EXPECT_EQ(orderedKeys(*set), "b");

    set = RefOrderedSet::with({a, b, c});
    auto it = set->iterator();
    // Nothing has been returned yet, so there is no current item to remove.
    EXPECT_THROW(it->remove(), StateException);
    std::string seen;
    while (it->hasNext()) {
        seen += it->next()->toString();
        it->remove();
    }
    EXPECT_EQ(seen, "abc");
    EXPECT_EQ(set->size, 0);

    set = RefOrderedSet::with({a, b, c});
    it = set->iterator();
    it->next();
    // The array holds what is left of the walk: a was already taken, so b and c remain and the
    // iterator is then exhausted.
    EXPECT_EQ(it->toArray()->toString(), "[b, c]");
    EXPECT_FALSE(it->hasNext());

    ObjectSet<Ref<Object>> plain;
    plain.addAll({c, a, b});
    EXPECT_TRUE(plain.equals(set.get()));
    EXPECT_TRUE(set->equals(&plain));

    RefOrderedSet copy(*set);
    copy.add(key("d", 4));
    EXPECT_EQ(orderedKeys(copy), "abcd");
    RefOrderedSet target;
    target.addAll(copy);
    EXPECT_EQ(orderedKeys(target), "abcd");
}

TEST(OrderedSetTest, SetHoldingItself) {
    auto set = make<RefOrderedSet>();
    set->add(key("a", 1));
    set->add(set);
    EXPECT_EQ(set->toString(), "{a, (this)}");
    EXPECT_EQ(set->toString(","), "a,(this)");
    // The sum is the size, 2, plus the number of key a, 1. The set adds nothing for itself, which
    // also keeps the hash from recursing without end.
    EXPECT_EQ(set->hashCode(), 2 + 1);
    // Breaks the set's reference to itself so that it can be freed.
    set->clear();
}
