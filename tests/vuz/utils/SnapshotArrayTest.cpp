/*
 * Checks that a list can be changed while it is being walked. begin hands out a span over the
 * current storage, and the first change that would disturb it moves the list to other storage, so
 * the walk keeps reading the old items until its end. Storage given up this way is reused by a
 * later copy, which is why the tests compare data addresses as well as contents. Each begin needs
 * its own end, and a span should not be read after its end.
 */
#include "vuz/utils/SnapshotArray.h"

#include <gtest/gtest.h>

using namespace vuz;

namespace {

using SnapshotLetters = SnapshotArray<std::string>;

// Takes the size separately because the list's own size may have changed since the walk began, and
// the storage can hold more than the items in use.
std::string readWalk(std::span<const std::string> walk, int32_t size) {
    std::string text;
    for (int32_t i = 0; i < size; i++)
        text += walk[i];
    return text;
}

} // namespace

TEST(SnapshotArrayTest, WalkSeesTheItemsAsTheyWereAtBegin) {
    auto array = SnapshotLetters::with({"a", "b", "c"});
    auto walk = array->begin();
    // Taken before the removal; afterwards array->size is 2 and would cut the walk short.
    int32_t size = array->size;
    array->removeValue("b", false);
    EXPECT_EQ(readWalk(walk, size), "abc");
    EXPECT_EQ(array->toString(""), "ac");
    // The removal has moved the list, leaving the walk's storage untouched.
    EXPECT_NE(walk.data(), array->items.data());
    array->end();

    // The abandoned storage is recycled, cleared, by the next copy.
    auto next = array->begin();
    EXPECT_EQ(readWalk(next, array->size), "ac");
    const std::string *live = array->items.data();
    array->add("d");
    array->set(0, "x");
    // The list now occupies the storage of the first walk, which has ended. Only the address of
    // that span is still meaningful; its old contents are gone.
    EXPECT_EQ(array->items.data(), walk.data());
    EXPECT_NE(array->items.data(), live);
    EXPECT_EQ(readWalk(next, 2), "ac");
    EXPECT_EQ(array->toString(""), "xcd");
    array->end();
    EXPECT_EQ(array->toString(""), "xcd");
}

TEST(SnapshotArrayTest, CopiesOnlyWhenTheListChangesDuringAWalk) {
    auto array = SnapshotLetters::with({"a", "b"});
    const std::string *storage = array->items.data();
    array->begin();
    array->end();
    // A walk without changes costs no copy.
    EXPECT_EQ(array->items.data(), storage);

    // Appending into spare room writes beyond the walk's size and needs no copy.
    SnapshotLetters roomy;
    roomy.add("a");
    auto walk = roomy.begin();
    roomy.add("b");
    EXPECT_EQ(roomy.items.data(), walk.data());
    roomy.end();

    // A nested begin without a change in between gets its own storage.
    auto outer = array->begin();
    auto inner = array->begin();
    EXPECT_NE(outer.data(), inner.data());
    // Both walks are still open here, so this change may touch neither of their storages.
    array->clear();
    array->add("z");
    EXPECT_EQ(readWalk(outer, 2), "ab");
    EXPECT_EQ(readWalk(inner, 2), "ab");
    array->end();
    array->end();
    array->end(); // an unmatched end is ignored
    EXPECT_EQ(array->toString(""), "z");
}

// Each case changes a list of a, b and c during a walk. A new mutator that writes to the storage
// without copying first would show up here as a changed walk.
TEST(SnapshotArrayTest, EveryMutatorProtectsTheWalk) {
    struct Case {
        const char *name;
        std::function<void(SnapshotLetters &)> change;
        std::string expected;
    } cases[] = {
        {"set", [](SnapshotLetters &a) { a.set(0, "x"); }, "xbc"},
        {"insert", [](SnapshotLetters &a) { a.insert(0, "x"); }, "xabc"},
        {"insertRange", [](SnapshotLetters &a) { a.insertRange(0, 1); }, "aabc"},
        {"swap", [](SnapshotLetters &a) { a.swap(0, 2); }, "cba"},
        {"removeIndex", [](SnapshotLetters &a) { a.removeIndex(0); }, "bc"},
        {"removeRange", [](SnapshotLetters &a) { a.removeRange(0, 1); }, "c"},
        {"removeAll", [](SnapshotLetters &a) { a.removeAll(*Array<std::string>::with({"a"}), false); }, "bc"},
        {"pop", [](SnapshotLetters &a) { a.pop(); }, "ab"},
        {"clear", [](SnapshotLetters &a) { a.clear(); }, ""},
        {"setSize", [](SnapshotLetters &a) { a.setSize(1); }, "a"},
        {"sort", [](SnapshotLetters &a) { a.sort(); }, "abc"},
        {"reverse", [](SnapshotLetters &a) { a.reverse(); }, "cba"},
        {"shuffle", [](SnapshotLetters &a) { a.shuffle(); }, ""},
        {"truncate", [](SnapshotLetters &a) { a.truncate(2); }, "ab"},
        {"grow", [](SnapshotLetters &a) { a.ensureCapacity(100); }, "abc"},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto array = SnapshotLetters::with({"c", "b", "a"});
        // Turns c, b, a into a, b, c before the walk begins, so this change happens with no walk
        // open.
        array->reverse();
        auto walk = array->begin();
        c.change(*array);
        EXPECT_EQ(readWalk(walk, 3), "abc");
        // An empty expectation means that the result is not checked, as the order after a shuffle
        // is random. For clear the empty text is the real result, hence the exception by name.
        if (!c.expected.empty() || std::string(c.name) == "clear") {
            EXPECT_EQ(array->toString(""), c.expected);
        }
        array->end();
    }
}
