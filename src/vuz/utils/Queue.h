#pragma once
// The engine's double-ended queue: a ring buffer that adds and removes at both ends in constant time, reads and
// removes at any position counted from the head, and iterates without allocating through two cached iterators.

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "vuz/utils/ArrayErrors.h"
#include "vuz/utils/Collections.h"
#include "vuz/utils/Exceptions.h"
#include "vuz/utils/Iterator.h"
#include "vuz/utils/Numbers.h"
#include "vuz/utils/Object.h"
#include "vuz/utils/ObjectTraits.h"
#include "vuz/utils/StringBuilder.h"
#include "vuz/utils/Text.h"
#include "vuz/utils/VuzRuntimeException.h"

namespace vuz {

template <class T> class Queue : public Object, public Iterable<T> {
public:
    class QueueIterator;
    class QueueIterable;

    int32_t size = 0;

    Queue() : Queue(16) {}
    explicit Queue(int32_t initialSize) : values(ArrayErrors::checkCapacity(initialSize), nullValue<T>()) {}

    bool equals(const Object *object) const override { return equalsWith(object, false); }

    // Starts from size + 1, so queues of null items hash by their count.
    int32_t hashCode() const override {
        int32_t h = wrapAdd(size, 1);
        for (int32_t s = 0, i = head; s < size; s++, i = next(i)) {
            h = wrapMul(31, h);
            if (!isNull(values[i])) h = wrapAdd(h, hashOf(values[i]));
        }
        return h;
    }

    std::string toString() const override {
        if (size == 0) return "[]";
        StringBuilder buffer(64);
        buffer.append('[');
        appendItems(buffer, ", ");
        buffer.append(']');
        return buffer.toString();
    }

    void addLast(T object) {
        if (size == capacity()) grow();
        values[tail] = std::move(object);
        tail = next(tail);
        size++;
    }

    void addFirst(T object) {
        if (size == capacity()) grow();
        int32_t slot = head == 0 ? capacity() - 1 : head - 1;
        values[slot] = std::move(object);
        head = slot;
        size++;
    }

    // Makes room for size + additional items.
    void ensureCapacity(int32_t additional) {
        int64_t needed = int64_t{size} + additional;
        if (capacity() < needed) resize(static_cast<int32_t>(std::min<int64_t>(needed, INT32_MAX)));
    }

    // Moves the items to a new storage of newSize slots, starting at slot 0 in order.
    void resize(int32_t newSize) {
        if (newSize < size) ArrayErrors::belowSize(newSize, size);
        std::vector<T> fresh(newSize, nullValue<T>());
        if (head < tail) {
            std::move(values.begin() + head, values.begin() + tail, fresh.begin());
        } else if (size > 0) {
            auto rest = std::move(values.begin() + head, values.end(), fresh.begin());
            std::move(values.begin(), values.begin() + tail, rest);
        }
        values.swap(fresh);
        head = 0;
        // A storage filled exactly wraps its tail to slot 0, where the next item would go.
        tail = size == newSize ? 0 : size;
    }

    T removeFirst() {
        checkNotEmpty();
        T result = std::move(values[head]);
        values[head] = nullValue<T>();
        head = next(head);
        size--;
        return result;
    }

    T removeLast() {
        checkNotEmpty();
        int32_t slot = tail == 0 ? capacity() - 1 : tail - 1;
        T result = std::move(values[slot]);
        values[slot] = nullValue<T>();
        tail = slot;
        size--;
        return result;
    }

    // The position from the head, or -1. With identity, or for a null value, items match by reference;
    // otherwise value.equals(item).
    int32_t indexOf(const T &value, bool identity) const {
        if (size == 0) return -1;
        bool byReference = identity || isNull(value);
        auto matches = [&](const T &item) { return byReference ? sameItem(value, item) : equalsOf(value, item); };
        if (head < tail) {
            for (int32_t i = head; i < tail; i++)
                if (matches(values[i])) return i - head;
        } else {
            for (int32_t i = head, n = capacity(); i < n; i++)
                if (matches(values[i])) return i - head;
            for (int32_t i = 0; i < tail; i++)
                if (matches(values[i])) return i + capacity() - head;
        }
        return -1;
    }

    bool removeValue(const T &value, bool identity) {
        int32_t index = indexOf(value, identity);
        if (index == -1) return false;
        removeIndex(index);
        return true;
    }

    // Moves the items on one side of the removed one only: the tail side when it lies in the storage's
    // first run, else the head side.
    T removeIndex(int32_t index) {
        checkIndex(index);
        int32_t slot = head + index;
        T value;
        if (head < tail || slot >= capacity()) {
            if (slot >= capacity()) slot -= capacity();
            value = std::move(values[slot]);
            std::move(values.begin() + slot + 1, values.begin() + tail, values.begin() + slot);
            tail--;
            values[tail] = nullValue<T>();
        } else {
            value = std::move(values[slot]);
            std::move_backward(values.begin() + head, values.begin() + slot, values.begin() + slot + 1);
            values[head] = nullValue<T>();
            head = next(head);
        }
        size--;
        return value;
    }

    bool notEmpty() const { return size > 0; }
    bool isEmpty() const { return size == 0; }

    const T &first() const {
        checkNotEmpty();
        return values[head];
    }

    const T &last() const {
        checkNotEmpty();
        return values[tail == 0 ? capacity() - 1 : tail - 1];
    }

    const T &get(int32_t index) const {
        checkIndex(index);
        int32_t slot = head + index;
        return values[slot >= capacity() ? slot - capacity() : slot];
    }

    void clear() {
        if (size == 0) return;
        if (head < tail) {
            std::fill(values.begin() + head, values.begin() + tail, nullValue<T>());
        } else {
            std::fill(values.begin() + head, values.end(), nullValue<T>());
            std::fill(values.begin(), values.begin() + tail, nullValue<T>());
        }
        head = tail = size = 0;
    }

    // The cached iterators allow one walk at a time; see QueueIterable.
    Ref<Iterator<T>> iterator() override {
        if (Collections::allocateIterators) return make<QueueIterator>(*this, true);
        if (!iterable) iterable = make<QueueIterable>(*this);
        return iterable->iterator();
    }

    // Range-for walks the items from the head by position and nests freely; iterator() keeps the cached
    // protocol.
    RangeCursor<Queue, T> begin() const { return {this, -1}; }
    std::default_sentinel_t end() const { return {}; }

    // The items joined by separator, without brackets; the empty string for an empty queue.
    std::string toString(std::string_view separator) const {
        if (size == 0) return "";
        StringBuilder buffer(64);
        appendItems(buffer, separator);
        return buffer.toString();
    }

    bool equalsIdentity(const Object *object) const { return equalsWith(object, true); }

protected:
    std::vector<T> values;
    int32_t head = 0;
    // The slot after the last item; equals head when the queue is full.
    int32_t tail = 0;

    int32_t capacity() const { return static_cast<int32_t>(values.size()); }

private:
    template <class, class, class> friend class RangeCursor;
    // Copies the item out, so that it stays valid while the loop body changes the queue.
    T *readNext(int32_t &index, T &scratch) const {
        if (++index >= size) return nullptr;
        int32_t slot = head + index;
        scratch = values[slot >= capacity() ? slot - capacity() : slot];
        return &scratch;
    }

    static bool sameItem(const T &a, const T &b) {
        if constexpr (traits::Reference<T> || traits::Pointer<T>)
            return a == b;
        else
            return equalsOf(a, b);
    }

    int32_t next(int32_t slot) const { return slot + 1 == capacity() ? 0 : slot + 1; }

    // Doubles the storage; an empty storage grows to one slot, as doubling it would leave no room.
    void grow() { resize(std::max(1, wrapMul(capacity(), 2))); }

    void checkNotEmpty() const {
        if (size == 0) throw NoElementException("Queue is empty.");
    }

    void checkIndex(int32_t index) const {
        if (index < 0) throw IndexException("index can't be < 0: " + toText(index));
        if (index >= size) ArrayErrors::notBelowSize("index", index, size);
    }

    // Counts the items rather than looking for the tail, which a full queue shares with the head.
    void appendItems(StringBuilder &buffer, std::string_view separator) const {
        for (int32_t s = 0, i = head; s < size; s++, i = next(i)) {
            if (s > 0) buffer.append(separator);
            buffer.append(values[i]);
        }
    }

    bool equalsWith(const Object *object, bool identity) const {
        if (object == this) return true;
        auto *other = dynamic_cast<const Queue *>(object);
        if (other == nullptr || other->size != size) return false;
        for (int32_t s = 0, i = head, j = other->head; s < size; s++, i = next(i), j = other->next(j)) {
            const T &mine = values[i], &its = other->values[j];
            if (identity ? !sameItem(mine, its) : !equalsOf(mine, its)) return false;
        }
        return true;
    }

    Ref<QueueIterable> iterable;
};

// Walks a queue from the head through the cached-iterator protocol; reads the queue afresh at each step.
template <class T> class Queue<T>::QueueIterator : public Object, public Iterator<T>, public Iterable<T> {
public:
    using Item = T;

    explicit QueueIterator(Queue &queue, bool allowRemove = true) : queue(&queue), allowRemove(allowRemove) {}

    bool hasNext() override {
        if (!valid) throw VuzRuntimeException("#iterator() cannot be used nested.");
        return index < queue->size;
    }

    // The item is copied out, so it stays valid while the loop body changes the queue.
    T &next() override {
        if (index >= queue->size) throw NoElementException(toText(index));
        if (!valid) throw VuzRuntimeException("#iterator() cannot be used nested.");
        current = queue->get(index);
        index++;
        return current;
    }

    // Removes the item returned last; the walk goes on with the item that takes its place.
    void remove() override {
        if (!allowRemove) throw VuzRuntimeException("Remove not allowed.");
        queue->removeIndex(index - 1);
        index--;
    }

    virtual void reset() { index = 0; }

    Ref<Iterator<T>> iterator() override { return std::static_pointer_cast<QueueIterator>(this->shared_from_this()); }

    Queue *const queue;
    const bool allowRemove;
    int32_t index = 0;
    bool valid = true;

private:
    T current = nullValue<T>();
};

// Hands out two cached iterators in turn; handing out one invalidates the other, so a nested walk over the
// same queue makes the outer walk fail instead of silently sharing its position.
template <class T> class Queue<T>::QueueIterable : public Object, public Iterable<T> {
public:
    explicit QueueIterable(Queue &queue, bool allowRemove = true) : queue(&queue), allowRemove(allowRemove) {}

    Ref<Iterator<T>> iterator() override {
        if (Collections::allocateIterators) return make<QueueIterator>(*queue, allowRemove);
        if (!iterator1) {
            iterator1 = make<QueueIterator>(*queue, allowRemove);
            iterator2 = make<QueueIterator>(*queue, allowRemove);
        }
        Ref<QueueIterator> &handed = iterator1->valid ? iterator2 : iterator1;
        Ref<QueueIterator> &replaced = iterator1->valid ? iterator1 : iterator2;
        handed->index = 0;
        handed->valid = true;
        replaced->valid = false;
        return handed;
    }

    Queue *const queue;
    const bool allowRemove;

private:
    Ref<QueueIterator> iterator1;
    Ref<QueueIterator> iterator2;
};

} // namespace vuz
