#include "vuz/utils/SnapshotArray.h"

#include <gtest/gtest.h>

using namespace vuz;

namespace {

using Letters = SnapshotArray<std::string>;

std::string read(std::span<const std::string> walk, int32_t size) {
    std::string text;
    for (int32_t i = 0; i < size; i++)
        text += walk[i];
    return text;
}

} // namespace

TEST(SnapshotArrayTest, WalkSeesTheItemsAsTheyWereAtBegin) {
    auto array = Letters::with({"a", "b", "c"});
    auto walk = array->begin();
    int32_t size = array->size;
    array->removeValue("b", false);
    EXPECT_EQ(read(walk, size), "abc");
    EXPECT_EQ(array->toString(""), "ac");
    EXPECT_NE(walk.data(), array->items.data());
    array->end();

    // The abandoned storage is recycled, cleared, by the next copy.
    auto next = array->begin();
    EXPECT_EQ(read(next, array->size), "ac");
    const std::string *live = array->items.data();
    array->add("d");
    array->set(0, "x");
    EXPECT_EQ(array->items.data(), walk.data());
    EXPECT_NE(array->items.data(), live);
    EXPECT_EQ(read(next, 2), "ac");
    EXPECT_EQ(array->toString(""), "xcd");
    array->end();
    EXPECT_EQ(array->toString(""), "xcd");
}

TEST(SnapshotArrayTest, CopiesOnlyWhenTheListChangesDuringAWalk) {
    auto array = Letters::with({"a", "b"});
    const std::string *storage = array->items.data();
    array->begin();
    array->end();
    EXPECT_EQ(array->items.data(), storage);

    // Appending into spare room writes beyond the walk's size and needs no copy.
    Letters roomy;
    roomy.add("a");
    auto walk = roomy.begin();
    roomy.add("b");
    EXPECT_EQ(roomy.items.data(), walk.data());
    roomy.end();

    // A nested begin without a change in between gets its own storage.
    auto outer = array->begin();
    auto inner = array->begin();
    EXPECT_NE(outer.data(), inner.data());
    array->clear();
    array->add("z");
    EXPECT_EQ(read(outer, 2), "ab");
    EXPECT_EQ(read(inner, 2), "ab");
    array->end();
    array->end();
    array->end(); // an unmatched end is ignored
    EXPECT_EQ(array->toString(""), "z");
}

TEST(SnapshotArrayTest, EveryMutatorProtectsTheWalk) {
    struct Case {
        const char *name;
        std::function<void(Letters &)> change;
        std::string expected;
    } cases[] = {
        {"set", [](Letters &a) { a.set(0, "x"); }, "xbc"},
        {"insert", [](Letters &a) { a.insert(0, "x"); }, "xabc"},
        {"insertRange", [](Letters &a) { a.insertRange(0, 1); }, "aabc"},
        {"swap", [](Letters &a) { a.swap(0, 2); }, "cba"},
        {"removeIndex", [](Letters &a) { a.removeIndex(0); }, "bc"},
        {"removeRange", [](Letters &a) { a.removeRange(0, 1); }, "c"},
        {"removeAll", [](Letters &a) { a.removeAll(*Array<std::string>::with({"a"}), false); }, "bc"},
        {"pop", [](Letters &a) { a.pop(); }, "ab"},
        {"clear", [](Letters &a) { a.clear(); }, ""},
        {"setSize", [](Letters &a) { a.setSize(1); }, "a"},
        {"sort", [](Letters &a) { a.sort(); }, "abc"},
        {"reverse", [](Letters &a) { a.reverse(); }, "cba"},
        {"shuffle", [](Letters &a) { a.shuffle(); }, ""},
        {"truncate", [](Letters &a) { a.truncate(2); }, "ab"},
        {"grow", [](Letters &a) { a.ensureCapacity(100); }, "abc"},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto array = Letters::with({"c", "b", "a"});
        array->reverse();
        auto walk = array->begin();
        c.change(*array);
        EXPECT_EQ(read(walk, 3), "abc");
        if (!c.expected.empty() || std::string(c.name) == "clear") {
            EXPECT_EQ(array->toString(""), c.expected);
        }
        array->end();
    }
}
