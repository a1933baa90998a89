/*
 * Holds each item twice, in the base class's hash table and in items_, and keeps the two in step.
 * Qualified Base:: calls change the table alone, so a method using them makes the matching change
 * in the array itself; the add and remove overrides do both. The base's range-for reaches the
 * array through order_, and the iterator walks it by position. Finding an item's position searches
 * the array, so removing by value takes linear time.
 */
#pragma once
// An ObjectSet that also remembers insertion order: lookups use the table, while iteration, the text form
// and positional operations follow an ordered Array of the items.

#include <cstdint>
#include <initializer_list>
#include <string>

#include "vuz/utils/Array.h"
#include "vuz/utils/ArrayErrors.h"
#include "vuz/utils/ObjectSet.h"

namespace vuz {

template <class T> class OrderedSet : public ObjectSet<T> {
    using Base = ObjectSet<T>;

public:
    using typename Base::ObjectSetIterator;

    class OrderedSetIterator : public ObjectSetIterator {
    public:
        // Owned by the set, so the iterator must not outlive it.
        Array<T> *items;

        explicit OrderedSetIterator(OrderedSet *set) : ObjectSetIterator(set), items(set->items_.get()) {
            // The base constructor prepared a walk over slots; walking the order needs its own
            // start.
            OrderedSetIterator::reset();
        }

        void reset() override {
            this->nextIndex = 0;
            this->currentIndex = -1;
            this->hasNext_ = this->set->size > 0;
        }
        T &next() override {
            this->checkNext();
            this->currentIndex = this->nextIndex++;
            this->hasNext_ = this->nextIndex < this->set->size;
            return items->items[this->currentIndex];
        }
        void remove() override {
            if (this->currentIndex < 0) HashCore::removeWithoutNext();
            // Steps back onto the item last returned and removes it. hasNext_ stays right because
            // nextIndex and size both drop by one: with three items and two returned, 2 < 3
            // becomes 1 < 2.
            static_cast<OrderedSet *>(this->set)->removeIndex(--this->nextIndex);
            this->currentIndex = -1;
        }
        Array<T> &toArray(Array<T> &array) override {
            // Takes only what next() has not yet returned, then leaves the walk at its end.
            array.addAll(*items, this->nextIndex, items->size - this->nextIndex);
            this->nextIndex = items->size;
            this->hasNext_ = false;
            return array;
        }
        Ref<Array<T>> toArray() override {
            auto array = make<Array<T>>(true, this->set->size - this->nextIndex);
            toArray(*array);
            return array;
        }
    };

    // Without order_ the base's range-for would follow the table's slots instead of this array.
    OrderedSet() : Base(), items_(make<Array<T>>(16)) { this->order_ = items_.get(); }
    explicit OrderedSet(int32_t initialCapacity) : Base(initialCapacity), items_(make<Array<T>>(initialCapacity)) {
        this->order_ = items_.get();
    }
    OrderedSet(int32_t initialCapacity, float loadFactor)
        : Base(initialCapacity, loadFactor), items_(make<Array<T>>(initialCapacity)) {
        this->order_ = items_.get();
    }
    // The base's copy constructor leaves order_ null, and it must point to this set's own array,
    // not the other's.
    explicit OrderedSet(const OrderedSet &other) : Base(other), items_(make<Array<T>>(*other.items_)) {
        this->order_ = items_.get();
    }

    static Ref<OrderedSet> with(std::initializer_list<T> items) {
        auto set = make<OrderedSet>();
        // Reaches the add override for each item, so a repeated item keeps its first position: b,
        // a, b gives b, a.
        set->addAll(items);
        return set;
    }

    // A new item is appended to the order.
    bool add(const T &item) override {
        if (!Base::add(item)) return false;
        items_->add(item);
        return true;
    }

    // Places a new item at index, or moves a present one there (the position counting after its removal).
    bool add(const T &item, int32_t index) {
        // The position is checked before the table changes, so that a bad one leaves both untouched.
        if (this->contains(item)) {
            int32_t old = items_->indexOf(item, true);
            if (old == -1) items_->removeIndex(old); // an equal but different object: the order's index error
            if (old != index) {
                checkPosition(index, items_->size - 1);
                // The removal runs first, as the argument of insert: moving a to index 2 in a, b,
                // c leaves b, c and then gives b, c, a.
                items_->insert(index, items_->removeIndex(old));
            }
            return false;
        }
        // Here index may equal the size, which appends; a move allows one less because the item is
        // already counted.
        checkPosition(index, items_->size);
        Base::add(item);
        items_->insert(index, item);
        return true;
    }

    using Base::addAll;
    // The base's overload for sets would add in slot order; this one adds in the other set's
    // order.
    void addAll(const OrderedSet &set) {
        this->ensureCapacity(set.size);
        for (int32_t i = 0; i < set.items_->size; i++)
            add(set.items_->items[i]);
    }

    bool remove(const T &item) override {
        if (!Base::remove(item)) return false;
        items_->removeValue(item, false);
        return true;
    }

    T removeIndex(int32_t index) {
        // Taken from the array first, since the table can only be searched by item; the copy
        // serves that search and is returned.
        T item = items_->removeIndex(index);
        Base::remove(item);
        return item;
    }

    // Puts after at the position of before. False, with nothing changed, when after is already
    // present or before is absent.
    bool alter(const T &before, const T &after) {
        if (this->contains(after)) return false;
        if (!Base::remove(before)) return false;
        Base::add(after);
        // Only the table has changed so far, so the array still holds before and its position can
        // be found.
        items_->set(items_->indexOf(before, false), after);
        return true;
    }

    bool alterIndex(int32_t index, const T &after) {
        // A bad index gives false rather than an error, and so does an item equal to the one
        // already at index.
        if (index < 0 || index >= this->size || this->contains(after)) return false;
        Base::remove(items_->get(index));
        Base::add(after);
        items_->set(index, after);
        return true;
    }

    void clear(int32_t maximumCapacity) override {
        items_->clear();
        Base::clear(maximumCapacity);
    }
    void clear() override {
        items_->clear();
        Base::clear();
    }

    // The live order: reordering it changes the iteration order.
    Ref<Array<T>> orderedItems() { return items_; }

    // A set holding itself prints "(this)" for it rather than recursing.
    std::string toString() const override { return this->size == 0 ? "{}" : "{" + itemsText(", ") + "}"; }
    // An empty set gives "" here, without the braces of the other form.
    std::string toString(const std::string &separator) const override { return itemsText(separator); }

    Ref<ObjectSetIterator> iterator() override {
        return iterators_.handOut([this] { return make<OrderedSetIterator>(this); });
    }

private:
    std::string itemsText(const std::string &separator) const {
        std::string buffer;
        buffer.reserve(32);
        for (int32_t i = 0; i < items_->size; i++) {
            if (i > 0) buffer += separator;
            const T &item = items_->items[i];
            buffer += HashCore::isSelf(item, this) ? "(this)" : textOf(item);
        }
        return buffer;
    }

    void checkPosition(int32_t index, int32_t limit) const {
        if (index > limit) ArrayErrors::aboveSize(index, limit);
        // A negative index is reported with the length of the array's storage rather than the
        // number of items.
        if (index < 0) ArrayErrors::outOfBounds(index, static_cast<int32_t>(items_->items.size()));
    }

    Ref<Array<T>> items_;
    HashCore::IteratorPair<ObjectSetIterator> iterators_;
};

} // namespace vuz
