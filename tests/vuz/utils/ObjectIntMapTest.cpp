/*
 * Exercises hash maps from object or string keys to unboxed int and float values. Because such a
 * value cannot be null, lookups and removals take a default to return for a missing key, and
 * several tests check that a stored 0 is not mistaken for absence. The expected slots, orders and
 * texts rely on the default table of 64 slots: iterators walk it upward, while text output and
 * value searches run from the highest slot down. Keys built with an explicit hash make the slots
 * predictable.
 */
#include "vuz/utils/ObjectIntMap.h"

#include <gtest/gtest.h>

#include <limits>

#include "support/HashKey.h"
#include "vuz/utils/Exceptions.h"
#include "vuz/utils/FloatArray.h"
#include "vuz/utils/ObjectFloatMap.h"

using namespace vuz;
using vuz::test::key;

TEST(ObjectIntMapTest, CountingAndDefaults) {
    ObjectIntMap<std::string> map;
    // The arguments are the starting value for a missing key and the increment. The call returns
    // the value before the increment, so "n" below returns 5 and stores 5 + 2 = 7.
    EXPECT_EQ(map.getAndIncrement("k", 0, 1), 0);
    EXPECT_EQ(map.getAndIncrement("k", 0, 1), 1);
    EXPECT_EQ(map.get("k", -1), 2);
    EXPECT_EQ(map.getAndIncrement("n", 5, 2), 5);
    EXPECT_EQ(map.get("n", -1), 7);
    // The third argument is what put returns when the key had no earlier value.
    EXPECT_EQ(map.put("p", 3, -1), -1);
    EXPECT_EQ(map.put("p", 4, -1), 3);
    int32_t size = map.size;
    EXPECT_EQ(map.remove("absent", 42), 42);
    EXPECT_EQ(map.size, size);

    ObjectFloatMap<std::string> floats;
    EXPECT_EQ(floats.getAndIncrement("f", 0.5f, 0.25f), 0.5f);
    EXPECT_EQ(floats.get("f", 0), 0.75f);
}

TEST(ObjectIntMapTest, RemovalLeavesTheNumberAndNullKeysAreRefused) {
    ObjectIntMap<Ref<Object>> map;
    auto k = key("k", 1); // slot 39
    map.put(k, 9);
    EXPECT_EQ(map.remove(k, 0), 9);
    // A null key is what marks the slot as free; the number beside it is left behind, so a value
    // slot means nothing without its key.
    EXPECT_EQ(map.keyTable[39], nullptr);
    EXPECT_EQ(map.valueTable[39], 9);
    // The unary plus turns each lambda into a plain function pointer, giving the list a single
    // element type.
    for (auto op : {+[](ObjectIntMap<Ref<Object>> &m) { m.put(nullptr, 1); },
                    +[](ObjectIntMap<Ref<Object>> &m) { m.get(nullptr, 1); },
                    +[](ObjectIntMap<Ref<Object>> &m) { m.getAndIncrement(nullptr, 1, 1); },
                    +[](ObjectIntMap<Ref<Object>> &m) { m.remove(nullptr, 1); }}) {
        try {
            op(map);
            ADD_FAILURE();
        } catch (const ArgumentException &e) {
            EXPECT_STREQ(e.what(), "key cannot be null.");
        }
    }
}

TEST(ObjectIntMapTest, EqualsAndHashCode) {
    ObjectIntMap<Ref<Object>> a, b;
    a.put(key("x", 5), 7);
    // Size 1 + key hash 5 + value 7.
    EXPECT_EQ(a.hashCode(), 13);
    a.put(key("zero", 6), 0);
    b.put(key("x", 5), 7);
    b.put(key("other", 6), 0);
    EXPECT_FALSE(a.equals(&b)); // a key mapped to 0 is not an absent key

    ObjectFloatMap<Ref<Object>> f;
    f.put(key("x", 5), 1.0f);
    EXPECT_EQ(f.hashCode(), 1 + 5 + 0x3F800000);

    ObjectFloatMap<std::string> pos, neg, nan;
    pos.put("k", 0.0f);
    neg.put("k", -0.0f);
    // Float values are compared with ==, so the two zeros match and NaN does not match its own
    // copy.
    EXPECT_TRUE(pos.equals(&neg));
    nan.put("k", std::numeric_limits<float>::quiet_NaN());
    ObjectFloatMap<std::string> nanCopy(nan);
    EXPECT_FALSE(nan.equals(&nanCopy));
    // Comparing a map with itself succeeds even though its NaN value would not compare equal.
    EXPECT_TRUE(nan.equals(&nan));
    // An ObjectIntMap is never equal to an ObjectFloatMap.
    ObjectIntMap<std::string> ints;
    ints.put("k", 0);
    EXPECT_FALSE(ints.equals(&pos));
}

TEST(ObjectIntMapTest, ValueSearches) {
    ObjectFloatMap<std::string> map;
    map.put("a", 1.2f);
    // 1.2 is 0.2 away from 1.0, within the tolerance of 0.25; the 1.3 stored below is 0.3 away and
    // falls outside.
    EXPECT_TRUE(map.containsValue(1.0f, 0.25f));
    EXPECT_EQ(map.findKey(1.0f, 0.25f), "a");
    map.put("a", 1.3f);
    EXPECT_FALSE(map.containsValue(1.0f, 0.25f));
    map.put("z", -0.0f);
    EXPECT_TRUE(map.containsValue(0.0f));
    map.put("n", std::numeric_limits<float>::quiet_NaN());
    EXPECT_FALSE(map.containsValue(std::numeric_limits<float>::quiet_NaN()));

    ObjectIntMap<Ref<Object>> ints;
    auto low = key("low", 2), high = key("high", 3); // slots 15 and 54
    ints.put(low, 1);
    ints.put(high, 1);
    // Both keys hold 1, and the search from the top meets slot 54 before slot 15.
    EXPECT_EQ(ints.findKey(1), high);
    EXPECT_EQ(ints.findKey(2), nullptr);
}

TEST(ObjectIntMapTest, TextAndIteration) {
    ObjectIntMap<std::string> map;
    map.put("a", 1);
    EXPECT_EQ(map.toString(), "{a=1}");
    // Passing a separator also drops the braces.
    EXPECT_EQ(map.toString("; "), "a=1");
    map.put("b", 2);
    map.put("c", 3);
    EXPECT_EQ(map.toString(), "{a=1, b=2, c=3}"); // slots 60, 36, 11 in descending order
    std::string keys;
    for (auto &e : map)
        keys += e.key;
    EXPECT_EQ(keys, "cba");
    int32_t sum = 0;
    auto values = map.values();
    while (values->hasNext())
        sum += values->next();
    EXPECT_EQ(sum, 6);
    EXPECT_EQ(ObjectIntMap<std::string>().toString(), "{}");
    ObjectFloatMap<std::string> floats;
    floats.put("x", 1e7f);
    EXPECT_EQ(floats.toString(), "{x=1.0E7}");
}

TEST(ObjectIntMapTest, ValuesToArray) {
    ObjectIntMap<std::string> map;
    map.put("a", 1);
    map.put("b", 2);
    map.put("c", 3);
    EXPECT_EQ(map.values()->toArray()->toString(), "[3, 2, 1]"); // slots 11, 36, 60
    EXPECT_EQ(map.keys()->toArray()->toString(), "[c, b, a]");
    ObjectFloatMap<std::string> floats;
    floats.put("a", 0.5f);
    FloatArray target;
    // This overload fills the given array and returns it, so the caller can reuse one array.
    EXPECT_EQ(floats.values()->toArray(target).toString(), "[0.5]");
}
