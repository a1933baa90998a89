/*
 * Exercises Manager, a collection that queues additions and removals and applies them at the next
 * read. Calling iterator() counts as a read, so the helper active() both flushes the queue and
 * reports the resulting order. The iterator is shared by all callers of one manager, which is why
 * a read inside a loop disturbs that loop.
 */
#include "engine/managers/Manager.h"

#include <gtest/gtest.h>

namespace zerel {
namespace {

using vuz::Ref;

class Thing : public vuz::Object {
public:
    explicit Thing(std::string name) : name(std::move(name)) {}
    std::string toString() const override { return name; }
    std::string name;
};
class Special : public Thing {
public:
    using Thing::Thing;
};

// Joins the names in iteration order. The iterator is held by pointer because the manager owns it.
std::string active(Manager<Thing> &m) {
    std::string text;
    for (auto it = &m.iterator(); it->hasNext();)
        text += it->next()->name;
    return text;
}

TEST(ManagerTest, ChangesWaitForTheNextRead) {
    Manager<Thing> m;
    auto a = vuz::make<Thing>("a"), b = vuz::make<Thing>("b"), c = vuz::make<Thing>("c");
    m.add(a);
    m.add(b);
    m.add(c);
    EXPECT_EQ(m.active.size, 0);
    EXPECT_EQ(active(m), "abc");
    m.remove(a);
    // Removal does not keep order: with "a" gone from index 0, "c" moves there from the end and
    // "b" stays at index 1.
    EXPECT_EQ(active(m), "cb"); // the last element fills the hole
    m.add(a);
    m.remove(a);
    EXPECT_EQ(active(m), "cb"); // added then removed before a read: absent
    // This object was never added, so its removal must change nothing.
    m.remove(vuz::make<Thing>("x"));
    m.remove(b);
    m.remove(b);
    EXPECT_EQ(active(m), "c"); // the second removal finds nothing
    m.add(c);
    EXPECT_EQ(active(m), "cc"); // no duplicate test
    m.clear();
    EXPECT_TRUE(m.isEmpty());
}

TEST(ManagerTest, RemovesByIdentity) {
    class Same : public Thing {
    public:
        using Thing::Thing;
        // Equal to everything: a removal that compared with equals() would take "1" and leave "2".
        bool equals(const vuz::Object *) const override { return true; }
    };
    Manager<Thing> m;
    auto first = vuz::make<Same>("1"), second = vuz::make<Same>("2");
    m.add(first);
    m.add(second);
    m.remove(second);
    EXPECT_EQ(active(m), "1");
}

TEST(ManagerTest, FindSingleOrNullTakesDerivedTypesInActiveOrder) {
    Manager<Thing> m;
    m.add(vuz::make<Thing>("plain"));
    EXPECT_EQ(m.findSingleOrNull<Special>(), nullptr);
    auto s1 = vuz::make<Special>("s1"), s2 = vuz::make<Special>("s2");
    m.add(s1);
    m.add(s2);
    EXPECT_EQ(m.findSingleOrNull<Special>(), s1);
    EXPECT_EQ(m.findSingleOrNull<Thing>()->name, "plain");
}

TEST(ManagerTest, ALoopSeesNoChangesUntilARead) {
    Manager<Thing> m;
    auto a = vuz::make<Thing>("a"), b = vuz::make<Thing>("b");
    m.add(a);
    m.add(b);
    std::string seen;
    auto &it = m.iterator();
    while (it.hasNext()) {
        auto &thing = it.next();
        seen += thing->name;
        // The removal is only queued, so the reference just returned by next() stays usable and
        // the loop still reaches "b".
        m.remove(thing);
        m.add(vuz::make<Thing>("n"));
    }
    EXPECT_EQ(seen, "ab");
    EXPECT_EQ(active(m), "nn");
    // A read inside the loop flushes and restarts the shared iterator.
    std::string again;
    auto &loop = m.iterator();
    bool flushed = false;
    while (loop.hasNext()) {
        again += loop.next()->name;
        if (!flushed) {
            flushed = true;
            m.add(vuz::make<Thing>("x"));
            m.isEmpty();
            // The first "n" has been read when this applies the queued "x" and moves the iterator
            // back to the start, so "n", "n" and "x" follow. The flag limits this to one restart;
            // without it the loop would keep restarting.
            m.iterator();
        }
    }
    EXPECT_EQ(again, "nnnx");
}

} // namespace
} // namespace zerel
