/*
 * Checks Queue, a double-ended queue kept in a ring of slots, where head is the slot of the first
 * item and tail the slot for the next one at the end. OpenQueue exposes those fields so that tests
 * can check the slots as well as the visible order. Many tests first make the items wrap past the
 * last slot, since growth, removal, search and equality all have to count from head. A random run
 * compares the queue with std::deque. The rest covers iterators, which are cached and shared
 * unless Collections::allocateIterators is set.
 */
#include "vuz/utils/Queue.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <random>

#include "vuz/utils/Collections.h"
#include "vuz/utils/Exceptions.h"
#include "vuz/utils/VuzRuntimeException.h"

namespace vuz {
namespace {

// An item equal to every other item of the same name.
class NamedItem : public Object {
public:
    explicit NamedItem(std::string name) : name(std::move(name)) {}
    // A cast of null gives null, so comparing with null or with another type is false.
    bool equals(const Object *other) const override {
        auto *named = dynamic_cast<const NamedItem *>(other);
        return named != nullptr && named->name == name;
    }
    // Built from the name alone, to match equals: equal items must have equal hashes.
    int32_t hashCode() const override { return stringHash(name); }
    std::string toString() const override { return name; }
    const std::string name;
};

using QueueItem = Ref<NamedItem>;
QueueItem queueItem(const std::string &name) {
    return make<NamedItem>(name);
}

// Opens the ring's slots to the tests, as a subclass may.
template <class T> class OpenQueue : public Queue<T> {
public:
    using Queue<T>::Queue;
    using Queue<T>::values;
    using Queue<T>::head;
    using Queue<T>::tail;
};

// Fills an empty queue of capacity 8 with items 0..6 that wrap: slots 5, 6, 7 then 0, 1, 2, 3.
void fillWrapped(OpenQueue<int> &queue) {
    // Adding and removing five items moves head and tail to slot 5 without leaving anything in the
    // queue. The queue must start with both at 0.
    for (int i = 0; i < 5; i++)
        queue.addLast(-1);
    for (int i = 0; i < 5; i++)
        queue.removeFirst();
    for (int i = 0; i < 7; i++)
        queue.addLast(i);
}

std::vector<int> contents(Queue<int> &queue) {
    std::vector<int> out;
    // Reads through get, so the result is the logical order, wherever the items sit in the ring.
    for (int32_t i = 0; i < queue.size; i++)
        out.push_back(queue.get(i));
    return out;
}

// Passes only if the action throws E with exactly this message. An exception of an unrelated type
// is not caught here and reaches the test framework.
template <class E> void expectError(const std::function<void()> &action, const std::string &message) {
    try {
        action();
        ADD_FAILURE() << "no error";
    } catch (const E &error) {
        EXPECT_EQ(error.getMessage(), message);
    }
}

struct AllocateQueueIterators {
    // The flag is static. Resetting it in the destructor restores it even when an assertion leaves
    // the test early.
    AllocateQueueIterators() { Collections::allocateIterators = true; }
    ~AllocateQueueIterators() { Collections::allocateIterators = false; }
};

TEST(QueueTest, GrowsByDoublingWithItemsFromSlotZero) {
    OpenQueue<int> queue;
    EXPECT_EQ(queue.values.size(), 16u);
    // The default 16 slots are full after sixteen items, so the seventeenth doubles them to 32.
    for (int i = 0; i < 17; i++)
        queue.addLast(i);
    ASSERT_EQ(queue.values.size(), 32u);
    for (int i = 0; i < 17; i++)
        EXPECT_EQ(queue.values[i], i);
    EXPECT_EQ(queue.head, 0);
    EXPECT_EQ(queue.tail, 17);

    OpenQueue<int> wrapped(8);
    fillWrapped(wrapped);
    // This fills the eighth slot. The next addLast doubles the ring to 16 and unwraps it, and the
    // addFirst after that wraps backwards from slot 0.
    wrapped.addFirst(-2);
    wrapped.addLast(7);
    wrapped.addFirst(-3);
    EXPECT_EQ(wrapped.values.size(), 16u);
    EXPECT_EQ(contents(wrapped), (std::vector<int>{-3, -2, 0, 1, 2, 3, 4, 5, 6, 7}));

    // The argument is the number of additional items: 10 + 6 fits in 16 slots, while 10 + 7 needs
    // 17 and gets exactly that, not a doubling.
    wrapped.ensureCapacity(6);
    EXPECT_EQ(wrapped.values.size(), 16u);
    wrapped.ensureCapacity(7);
    EXPECT_EQ(wrapped.values.size(), 17u);
}

TEST(QueueTest, ZeroSlotsGrowToOneOnTheFirstItem) {
    OpenQueue<int> queue(0);
    // Doubling zero would stay zero, so growth must give at least one slot here. The next item
    // then doubles 1 to 2.
    queue.addLast(1);
    EXPECT_EQ(queue.values.size(), 1u);
    queue.addFirst(0);
    EXPECT_EQ(queue.values.size(), 2u);
    EXPECT_EQ(contents(queue), (std::vector<int>{0, 1}));
    expectError<ArgumentException>([] { OpenQueue<int>(-1); }, "Illegal capacity: -1");
}

TEST(QueueTest, BothEnds) {
    OpenQueue<QueueItem> queue(4);
    QueueItem a = queueItem("a"), b = queueItem("b"), c = queueItem("c");
    queue.addLast(a);
    queue.addLast(b);
    queue.addFirst(c);
    // With a and b in slots 0 and 1, adding in front steps back from slot 0 to slot 3. Index 2 is
    // then slot (3 + 2) mod 4 = 1, which holds b.
    EXPECT_EQ(queue.head, 3);
    EXPECT_EQ(queue.get(0), c);
    EXPECT_EQ(queue.get(2), b);
    EXPECT_EQ(queue.first(), c);
    EXPECT_EQ(queue.last(), b);
    EXPECT_EQ(queue.removeLast(), b);
    EXPECT_EQ(queue.removeFirst(), c);
    EXPECT_EQ(queue.size, 1);
    // One item is left in four slots. The removed ones must be nulled, or the ring would keep
    // those objects alive.
    EXPECT_EQ(std::count(queue.values.begin(), queue.values.end(), nullptr), 3);
}

TEST(QueueTest, RemoveIndexKeepsTheOrderOfTheOthers) {
    // Each index gets a fresh wrapped queue, so removal is tried on both sides of the wrap. Items
    // equal their index, which is why the returned value is compared with it.
    for (int index = 0; index < 7; index++) {
        SCOPED_TRACE(index);
        OpenQueue<int> queue(8);
        fillWrapped(queue);
        std::vector<int> expected = {0, 1, 2, 3, 4, 5, 6};
        EXPECT_EQ(queue.removeIndex(index), index);
        expected.erase(expected.begin() + index);
        EXPECT_EQ(contents(queue), expected);
        queue.addLast(7); // the freed end slot is reused
        expected.push_back(7);
        EXPECT_EQ(contents(queue), expected);
    }
}

TEST(QueueTest, MatchesADequeUnderRandomOperations) {
    // A fixed seed makes a failure repeatable.
    std::mt19937 random(11);
    // Two slots force the ring to grow during the run.
    OpenQueue<QueueItem> queue(2);
    std::deque<QueueItem> model;
    for (int step = 0; step < 3000; step++) {
        int op = static_cast<int>(random() % 7);
        // About one item in eight is null and there are just twenty names, so nulls and equal
        // duplicates occur often enough for searches to hit them.
        QueueItem fresh = random() % 8 == 0 ? nullptr : queueItem(std::to_string(random() % 20));
        if (op == 0) {
            queue.addLast(fresh);
            model.push_back(fresh);
        } else if (op == 1) {
            queue.addFirst(fresh);
            // Removals and searches are skipped on an empty model, since its front and back would
            // be undefined and an index modulo zero as well.
            model.push_front(fresh);
        } else if (model.empty()) {
            continue;
        } else if (op == 2) {
            ASSERT_EQ(queue.removeFirst(), model.front());
            model.pop_front();
        } else if (op == 3) {
            ASSERT_EQ(queue.removeLast(), model.back());
            model.pop_back();
        } else if (op == 4) {
            int32_t index = static_cast<int32_t>(random() % model.size());
            ASSERT_EQ(queue.removeIndex(index), model[index]);
            model.erase(model.begin() + index);
        } else {
            // Search by value: the first item that the sought one equals (nulls by reference).
            auto found =
                std::find_if(model.begin(), model.end(), [&](const QueueItem &i) { return equalsOf(fresh, i); });
            int32_t expected = found == model.end() ? -1 : static_cast<int32_t>(found - model.begin());
            ASSERT_EQ(queue.indexOf(fresh, false), expected);
            // Operation 5 only searches; operation 6 also removes the match, which has to be the
            // same first one in both containers.
            if (op == 6) {
                ASSERT_EQ(queue.removeValue(fresh, false), expected != -1);
                if (expected != -1) model.erase(found);
            }
        }
        // These checks run after each operation that was not skipped, so a failure points at the
        // step that caused it.
        ASSERT_EQ(queue.size, static_cast<int32_t>(model.size()));
        for (int32_t i = 0; i < queue.size; i++)
            ASSERT_EQ(queue.get(i), model[i]) << step;
        // Every slot outside the items holds null.
        int32_t filled = 0;
        // Compares non-null slots with non-null model items. A removed item left behind in its
        // slot would make the first count larger.
        for (const QueueItem &slot : queue.values)
            filled += slot != nullptr;
        ASSERT_EQ(filled, static_cast<int32_t>(
                              std::count_if(model.begin(), model.end(), [](auto &i) { return i != nullptr; })));
        // The tail has to wrap to 0 at the end of the ring and never rest one past it.
        ASSERT_TRUE(queue.tail >= 0 && queue.tail < static_cast<int32_t>(queue.values.size()));
    }
}

TEST(QueueTest, IndexOfCountsFromTheHead) {
    OpenQueue<QueueItem> queue(4);
    QueueItem a = queueItem("a"), b = queueItem("b"), c = queueItem("c");
    queue.addLast(a);
    queue.addLast(nullptr);
    queue.addFirst(b);
    queue.addFirst(c); // slots: a, null, c, b with head at 2
    ASSERT_EQ(queue.head, 2);
    EXPECT_EQ(queue.indexOf(c, true), 0);
    EXPECT_EQ(queue.indexOf(b, true), 1);
    // Item a sits in slot 0, before head at 2, so its position is 0 - 2 + 4 = 2. Returning the
    // slot number would give 0.
    EXPECT_EQ(queue.indexOf(a, true), 2);
    EXPECT_EQ(queue.indexOf(nullptr, false), 3);
    // With false the search uses equals and finds the other object named a; with true it compares
    // references and finds nothing.
    EXPECT_EQ(queue.indexOf(queueItem("a"), false), 2);
    EXPECT_EQ(queue.indexOf(queueItem("a"), true), -1);
    EXPECT_EQ(Queue<QueueItem>().indexOf(nullptr, true), -1);
    EXPECT_TRUE(queue.removeValue(queueItem("b"), false));
    // The single b went with the call above, so there is no second match.
    EXPECT_FALSE(queue.removeValue(queueItem("b"), false));
    EXPECT_EQ(queue.toString(), "[c, a, null]");
}

TEST(QueueTest, EqualityAndHash) {
    OpenQueue<QueueItem> wrapped(4);
    wrapped.addLast(queueItem("y"));
    // The items are in slots 3 and 0 of four here, but in slots 0 and 1 of thirty-two in the plain
    // queue. Equality and hash must ignore that layout.
    wrapped.addFirst(queueItem("x"));
    Queue<QueueItem> plain(32);
    plain.addLast(queueItem("x"));
    plain.addLast(queueItem("y"));
    EXPECT_TRUE(wrapped.equals(&plain));
    EXPECT_TRUE(plain.equals(&wrapped));
    EXPECT_EQ(wrapped.hashCode(), plain.hashCode());
    // The hash starts from the size plus one, here 3, then multiplies by 31 and adds the hash of
    // each item in order.
    EXPECT_EQ(plain.hashCode(), (3 * 31 + stringHash("x")) * 31 + stringHash("y"));
    // The items are equal but distinct objects, so comparing by reference fails between the queues
    // and holds for a queue with itself.
    EXPECT_FALSE(wrapped.equalsIdentity(&plain));
    EXPECT_TRUE(wrapped.equalsIdentity(&wrapped));

    plain.addLast(nullptr);
    // Three items against two: the sizes alone decide.
    EXPECT_FALSE(wrapped.equals(&plain));
    wrapped.addLast(nullptr);
    EXPECT_TRUE(wrapped.equals(&plain));
    plain.removeLast();
    plain.addLast(queueItem("z"));
    EXPECT_FALSE(wrapped.equals(&plain));
    EXPECT_FALSE(plain.equals(&wrapped));
    EXPECT_FALSE(plain.equals(nullptr));
    NamedItem other("x");
    EXPECT_FALSE(plain.equals(&other));

    EXPECT_EQ(Queue<QueueItem>().hashCode(), 1);
    Queue<QueueItem> oneNull;
    oneNull.addLast(nullptr);
    // One null item adds zero, so the result is (1 + 1) * 31 + 0 = 62.
    EXPECT_EQ(oneNull.hashCode(), 62);
}

TEST(QueueTest, TextForms) {
    OpenQueue<int> queue(3);
    EXPECT_EQ(queue.toString(), "[]");
    EXPECT_EQ(queue.toString("-"), "");
    queue.addLast(2);
    EXPECT_EQ(queue.toString(), "[2]");
    queue.addLast(3);
    queue.addFirst(1); // full: head and tail share a slot
    // Head and tail are both 2, just as they could be equal in an empty queue, so the size has to
    // tell full from empty.
    EXPECT_EQ(queue.toString(), "[1, 2, 3]");
    EXPECT_EQ(queue.toString(" | "), "1 | 2 | 3");
    queue.resize(3); // exactly full after a resize too
    // After an exact resize the items start at slot 0 and the tail would be 3, so it has to wrap
    // to 0.
    EXPECT_EQ(queue.tail, queue.head);
    EXPECT_EQ(queue.toString(), "[1, 2, 3]");
    queue.addLast(4);
    EXPECT_EQ(queue.toString(), "[1, 2, 3, 4]");

    Queue<float> floats;
    floats.addLast(1.0f);
    floats.addLast(1e7f);
    EXPECT_EQ(floats.toString(), "[1.0, 1.0E7]");
}

TEST(QueueTest, ErrorsLeaveTheQueueUnchanged) {
    Queue<int> empty;
    // The four calls that need an item share one message, so they run through the same check.
    for (auto &action : std::vector<std::function<void()>>{[&] { empty.first(); }, [&] { empty.last(); },
                                                           [&] { empty.removeFirst(); }, [&] { empty.removeLast(); }})
        expectError<NoElementException>(action, "Queue is empty.");

    OpenQueue<int> queue(8);
    fillWrapped(queue);
    expectError<IndexException>([&] { queue.get(-1); }, "index can't be < 0: -1");
    expectError<IndexException>([&] { queue.get(7); }, "index can't be >= size: 7 >= 7");
    expectError<IndexException>([&] { queue.removeIndex(-1); }, "index can't be < 0: -1");
    expectError<IndexException>([&] { queue.removeIndex(7); }, "index can't be >= size: 7 >= 7");
    // Shrinking below seven items would lose some, so it is refused before the ring is replaced.
    expectError<ArgumentException>([&] { queue.resize(6); }, "newSize can't be < size: 6 < 7");
    EXPECT_EQ(queue.values.size(), 8u);
    EXPECT_EQ(contents(queue), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
}

TEST(QueueTest, ClearEmptiesEverySlot) {
    OpenQueue<QueueItem> queue(4);
    for (const char *name : {"a", "b", "c"})
        queue.addLast(queueItem(name));
    queue.removeFirst();
    queue.addLast(queueItem("d"));
    queue.addLast(queueItem("e")); // wrapped and full
    // At this point b is at slot 1 and e has wrapped into slot 0, so clearing has to cover both
    // parts of the ring and put head and tail back to 0.
    queue.clear();
    EXPECT_TRUE(queue.isEmpty());
    EXPECT_FALSE(queue.notEmpty());
    EXPECT_EQ(queue.head, 0);
    EXPECT_EQ(queue.tail, 0);
    EXPECT_EQ(std::count(queue.values.begin(), queue.values.end(), nullptr), 4);
    queue.addLast(queueItem("f"));
    EXPECT_EQ(queue.toString(), "[f]");
}

TEST(QueueTest, CachedIteratorsRefuseNesting) {
    Queue<int> queue;
    for (int i = 0; i < 3; i++)
        queue.addLast(i);
    // Two cached iterators take turns: the second call returns the other one and the third returns
    // the first again.
    Ref<Iterator<int>> first = queue.iterator();
    Ref<Iterator<int>> second = queue.iterator();
    EXPECT_NE(first, second);
    EXPECT_EQ(queue.iterator(), first);

    int sum = 0;
    // Loops that follow each other are fine, because the earlier iterator is no longer used. Each
    // adds 0 + 1 + 2, giving 6.
    for (int value : IteratorRange(queue.iterator()))
        sum += value;
    for (int value : IteratorRange(queue.iterator()))
        sum += value;
    EXPECT_EQ(sum, 6);

    expectError<VuzRuntimeException>(
        [&] {
            // Asking for the inner iterator invalidates the outer one, so the outer loop fails
            // when it advances instead of continuing with wrong state.
            for (int outer : IteratorRange(queue.iterator())) {
                for (int inner : IteratorRange(queue.iterator()))
                    sum += inner;
                sum += outer;
            }
        },
        "#iterator() cannot be used nested.");

    Ref<Iterator<int>> walk = queue.iterator();
    queue.iterator();
    expectError<VuzRuntimeException>([&] { walk->next(); }, "#iterator() cannot be used nested.");
    expectError<VuzRuntimeException>([&] { walk->hasNext(); }, "#iterator() cannot be used nested.");
    // Past the end the size check comes first.
    auto *cached = dynamic_cast<Queue<int>::QueueIterator *>(walk.get());
    // Index 3 equals the size. The same invalidated iterator now reports the missing element, with
    // the index as its message, and not the nesting error.
    cached->index = 3;
    expectError<NoElementException>([&] { walk->next(); }, "3");
    cached->reset();
    EXPECT_EQ(cached->index, 0);
    EXPECT_EQ(cached->iterator(), walk);
}

TEST(QueueTest, IteratorRemoveContinuesWithTheNextItem) {
    Queue<int> queue(4);
    for (int i = 0; i < 4; i++)
        queue.addLast(i);
    queue.removeFirst();
    queue.addLast(4); // wrapped: 1, 2, 3, 4
    std::vector<int> seen;
    Ref<Iterator<int>> it = queue.iterator();
    while (it->hasNext()) {
        int value = it->next();
        seen.push_back(value);
        // Removal shifts the later items down, so the iterator must step back: without that,
        // removing 2 would make the walk miss 3.
        if (value % 2 == 0) it->remove();
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(queue.toString(), "[1, 3]");

    // The false argument forbids removal through iterators of this iterable, and the queue keeps
    // both its items.
    auto readOnly = make<Queue<int>::QueueIterable>(queue, false);
    Ref<Iterator<int>> fixed = readOnly->iterator();
    fixed->next();
    expectError<VuzRuntimeException>([&] { fixed->remove(); }, "Remove not allowed.");
    EXPECT_EQ(queue.size, 2);
}

TEST(QueueTest, ItemsStayValidWhileTheLoopGrowsTheQueue) {
    Queue<QueueItem> queue(1);
    queue.addLast(queueItem("a"));
    std::string seen;
    for (QueueItem &value : queue) {
        // True on the first pass only. The forty additions replace the one-slot ring several times
        // while value still refers to the first item.
        if (queue.size == 1)
            for (int i = 0; i < 40; i++)
                queue.addLast(queueItem("b"));
        // Reads through the reference after the growth, so it must still reach a. The loop also
        // picks up the forty added items.
        seen += value->name;
    }
    EXPECT_EQ(seen, "a" + std::string(40, 'b'));
}

TEST(QueueTest, AllocatedIteratorsNest) {
    // With the flag set, each call makes its own iterator, so an inner loop cannot disturb the
    // outer one.
    AllocateQueueIterators fresh;
    Queue<int> queue;
    queue.addLast(1);
    queue.addLast(2);
    int pairs = 0;
    for (int outer : IteratorRange(queue.iterator()))
        for (int inner : IteratorRange(queue.iterator()))
            pairs += outer * inner;
    // The products are 1 + 2 + 2 + 4 = 9, which needs both inner walks to run in full.
    EXPECT_EQ(pairs, 9);
    EXPECT_NE(queue.iterator(), queue.iterator());
}

TEST(QueueTest, RangeForNestsOverAWrappedQueue) {
    OpenQueue<int> queue;
    fillWrapped(queue);
    std::string seen;
    for (int outer : queue) {
        // Leaves the outer loop at item 2, so the expected text holds two full inner walks of
        // seven items. Nesting works here without setting the allocation flag.
        if (outer > 1) break;
        for (int inner : queue)
            seen += std::to_string(outer) + std::to_string(inner) + " ";
    }
    EXPECT_EQ(seen, "00 01 02 03 04 05 06 10 11 12 13 14 15 16 ");
}

} // namespace
} // namespace vuz
