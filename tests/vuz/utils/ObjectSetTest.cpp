/*
 * Tests a hash set that shares the slot behaviour of the map: ascending iteration, descending
 * text, back-shift removal and two cached iterators. Keys with chosen hashes fix their slots, so
 * the order tests can state exact results. Other tests cover bulk adds from lists, vectors and
 * arrays, including range checks and partial failure, and a set that contains itself. Adding an
 * equal item leaves the stored object in place, which makes get useful for finding the shared
 * instance.
 */
#include "vuz/utils/ObjectSet.h"

#include <gtest/gtest.h>

#include "support/ErrorMessage.h"
#include "support/HashKey.h"
#include "vuz/utils/Array.h"
#include "vuz/utils/Exceptions.h"
#include "vuz/utils/VuzRuntimeException.h"

using namespace vuz;
using vuz::test::errorMessageOf;
using vuz::test::key;

namespace {
using RefObjectSet = ObjectSet<Ref<Object>>;

std::string setOrder(RefObjectSet &set) {
    std::string out;
    for (auto &item : set)
        out += item->toString();
    return out;
}
} // namespace

TEST(ObjectSetTest, OrderTextAndFirst) {
    auto empty = RefObjectSet::with({});
    EXPECT_EQ(empty->toString(), "{}");
    // An empty set has no item to return, and first reports that by throwing rather than returning
    // null.
    EXPECT_THROW(empty->first(), StateException);

    auto set = RefObjectSet::with({key("a", 1), key("b", 2), key("c", 3)});
    EXPECT_EQ(setOrder(*set), "bac");
    EXPECT_EQ(set->toString(), "{c, a, b}");
    EXPECT_EQ(set->toString("|"), "c|a|b");
    // first follows iteration order, so it returns the item in the lowest occupied slot (b, slot
    // 15), not the one added first.
    EXPECT_EQ(set->first()->toString(), "b");
    EXPECT_EQ(set->keyTable.size(), 64u);
}

TEST(ObjectSetTest, AddKeepsTheStoredObject) {
    RefObjectSet set;
    auto stored = key("k", 4), equal = key("k", 4);
    EXPECT_TRUE(set.add(stored));
    EXPECT_FALSE(set.add(equal));
    EXPECT_EQ(set.get(equal), stored);
    // The hash matches but the name does not, so equality still decides.
    EXPECT_EQ(set.get(key("x", 4)), nullptr);
    EXPECT_EQ(set.size, 1);
    try {
        set.add(nullptr);
        FAIL();
    } catch (const ArgumentException &e) {
        EXPECT_STREQ(e.what(), "key cannot be null.");
    }
}

TEST(ObjectSetTest, AddAllPlainArrays) {
    RefObjectSet set(0);
    auto a = key("a", 1), b = key("b", 2);
    EXPECT_TRUE(set.addAll({a, b}));
    size_t before = set.keyTable.size();
    // Nothing new, but room for the items is still reserved.
    EXPECT_FALSE(set.addAll({a, b, a, b, a, b}));
    EXPECT_GT(set.keyTable.size(), before);
    std::vector<Ref<Object>> one{a};
    EXPECT_THROW(set.addAll(one, 0, 2), IndexException);
    // A null item fails at that item; those before it stay added.
    auto c = key("c", 3);
    EXPECT_THROW(set.addAll({c, nullptr}), ArgumentException);
    EXPECT_TRUE(set.contains(c));

    // Ranges ending past the largest int are refused, not wrapped into an empty range.
    Array<Ref<Object>> array;
    array.add(a, b);
    EXPECT_EQ(errorMessageOf([&] { set.addAll(array, INT32_MAX, 1); }),
              "offset + length must be <= size: 2147483647 + 1 <= 2");
    EXPECT_EQ(errorMessageOf([&] { set.addAll(one, INT32_MAX, 1); }), "2147483647");
    // a, b and c: neither the repeated items nor the refused ranges changed the set.
    EXPECT_EQ(set.size, 3);
}

TEST(ObjectSetTest, RemoveEqualsAndHashCode) {
    RefObjectSet set;
    EXPECT_EQ(set.hashCode(), 0);
    set.add(key("s", 7));
    // Size 1 + item hash 7.
    EXPECT_EQ(set.hashCode(), 8);
    EXPECT_TRUE(set.equals(&set));
    RefObjectSet other;
    other.add(key("s", 7));
    EXPECT_TRUE(set.equals(&other));
    other.add(key("t", 7));
    EXPECT_FALSE(set.equals(&other));
    EXPECT_TRUE(other.remove(key("s", 7)));
    EXPECT_FALSE(other.remove(key("s", 7)));
    // s and t have the same hash, so t sat one slot further on until s was removed.
    EXPECT_EQ(other.keyTable[other.place(key("t", 7))]->toString(), "t"); // shifted back
    EXPECT_TRUE(set.remove(key("s", 7)));
    try {
        set.first();
        FAIL();
    } catch (const StateException &e) {
        EXPECT_STREQ(e.what(), "ObjectSet is empty.");
    }
}

TEST(ObjectSetTest, IteratorProtocol) {
    auto set = RefObjectSet::with({key("a", 1), key("b", 2), key("c", 3)});
    auto first = set->iterator();
    auto second = set->iterator();
    // Requesting the second iterator invalidated the first.
    EXPECT_THROW(first->hasNext(), VuzRuntimeException);
    EXPECT_THROW(second->remove(), StateException);
    while (second->hasNext()) {
        second->next();
        second->remove();
    }
    EXPECT_EQ(set->size, 0);
    EXPECT_THROW(second->next(), NoElementException);
}

TEST(ObjectSetTest, SetHoldingItself) {
    auto set = make<RefObjectSet>();
    set->add(set);
    set->add(key("a", 1));
    std::string text = set->toString();
    EXPECT_NE(text.find("(this)"), std::string::npos);
    // Size 2 + the hash 1 of "a"; the set skips itself, which would otherwise recurse without end.
    EXPECT_EQ(set->hashCode(), 2 + 1);
    // The set holds a counted reference to itself, so it would not be freed unless emptied.
    set->clear();
}

TEST(ObjectSetTest, ArraysInAndOut) {
    Array<Ref<Object>> array;
    array.add(key("a", 1), key("b", 2), key("c", 3), key("d", 4));
    RefObjectSet set;
    try {
        set.addAll(array, 2, 3);
        FAIL();
    } catch (const ArgumentException &e) {
        EXPECT_STREQ(e.what(), "offset + length must be <= size: 2 + 3 <= 4");
    }
    // The range is checked before anything is added, so the failed call leaves no partial result.
    EXPECT_EQ(set.size, 0);
    set.addAll(array, 1, 2);
    EXPECT_EQ(setOrder(set), "bc");
    set.addAll(array);
    EXPECT_EQ(set.iterator()->toArray()->toString(), "[b, d, a, c]"); // slots 15, 30, 39, 54
}
