#pragma once
// The engine's hash set of object items: the key half of ObjectMap's table, iterated in slot order
// through two cached iterators.

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "vuz/utils/Array.h"
#include "vuz/utils/Exceptions.h"
#include "vuz/utils/HashTable.h"
#include "vuz/utils/Iterator.h"
#include "vuz/utils/Object.h"
#include "vuz/utils/ObjectTraits.h"

namespace vuz {

template <class T> class ObjectSet : public Object, public HashTable<T, void, HashCore::Keys::Object, true> {
    using Table = HashTable<T, void, HashCore::Keys::Object, true>;

public:
    class ObjectSetIterator : public Table::SlotIterator, public Iterator<T>, public Iterable<T> {
    public:
        using Item = T;
        ObjectSet *set;

        explicit ObjectSetIterator(ObjectSet *set) : Table::SlotIterator(set), set(set) { ObjectSetIterator::reset(); }
        void reset() override { Table::SlotIterator::reset(); }
        void remove() override { Table::SlotIterator::remove(); }
        bool hasNext() override { return this->checkedHasNext(); }
        T &next() override { return set->keyTable[this->advance()]; }
        Ref<Iterator<T>> iterator() override {
            return std::static_pointer_cast<ObjectSetIterator>(this->shared_from_this());
        }
        // The remaining items, from the present position on, added to the given array or in a new one.
        virtual Array<T> &toArray(Array<T> &array) { return this->drain(*this, array); }
        virtual Ref<Array<T>> toArray() {
            auto array = make<Array<T>>(true, set->size);
            toArray(*array);
            return array;
        }
    };

    ObjectSet() : ObjectSet(51, 0.8f) {}
    explicit ObjectSet(int32_t initialCapacity) : ObjectSet(initialCapacity, 0.8f) {}
    ObjectSet(int32_t initialCapacity, float loadFactor) { this->initTable(initialCapacity, loadFactor); }
    explicit ObjectSet(const ObjectSet &other) : Object(), Table(other) {}

    static int32_t tableSize(int32_t capacity, float loadFactor) { return HashCore::tableSize(capacity, loadFactor); }

    static Ref<ObjectSet> with(std::initializer_list<T> items) {
        auto set = make<ObjectSet>();
        set->addAll(items);
        return set;
    }

    // Where the key is, or where it would be stored; a subclass may search another way.
    virtual typename Table::KeySlot locateKey(const T &item) const { return this->lookup(item); }

    // True when the item was not present; a present item keeps the stored object.
    virtual bool add(const T &item) {
        auto at = locateKey(item);
        if (at.found()) return false;
        this->storeKey(at, item);
        this->countInsertion();
        return true;
    }

    bool addAll(const std::vector<T> &items) { return addAll(items, 0, static_cast<int32_t>(items.size())); }
    // Reserves room once, then adds items[offset] ... items[offset + length - 1]; whether the set changed.
    bool addAll(std::span<const T> items, int32_t offset, int32_t length) {
        this->ensureCapacity(length);
        int32_t before = this->size;
        for (int64_t i = offset, n = int64_t{offset} + length; i < n; i++) {
            if (i < 0 || i >= static_cast<int64_t>(items.size())) throw IndexException(toText(static_cast<int32_t>(i)));
            add(items[static_cast<size_t>(i)]);
        }
        return before != this->size;
    }
    void addAll(const Array<T> &array) { addAll(std::span<const T>(array.items), 0, array.size); }
    void addAll(const Array<T> &array, int32_t offset, int32_t length) {
        HashCore::checkRange(offset, length, array.size);
        addAll(std::span<const T>(array.items), offset, length);
    }
    void addAll(const ObjectSet &other) {
        this->ensureCapacity(other.size);
        for (int32_t i = 0, n = other.tableLength(); i < n; i++)
            if (other.occupied(i)) add(other.keyTable[i]);
    }

    virtual bool remove(const T &item) {
        int32_t i = locateKey(item).index;
        if (i < 0) return false;
        this->removeAt(i);
        return true;
    }

    bool contains(const T &item) const { return locateKey(item).found(); }
    // The stored item equal to the argument (possibly another object), or null.
    T get(const T &item) const {
        int32_t i = locateKey(item).index;
        return i >= 0 ? this->keyTable[i] : nullValue<T>();
    }
    // The item in the lowest occupied slot.
    T first() const {
        int32_t i = this->nextOccupied(-1);
        if (i == this->tableLength()) throw StateException("ObjectSet is empty.");
        return this->keyTable[i];
    }

    int32_t hashCode() const override {
        int32_t h = this->size;
        for (int32_t i = 0, n = this->tableLength(); i < n; i++)
            if (this->occupied(i) && !HashCore::isSelf(this->keyTable[i], this))
                h = wrapAdd(h, hashOf(this->keyTable[i]));
        return h;
    }

    // No same-object shortcut: a set is compared item by item, also with itself.
    bool equals(const Object *object) const override {
        auto *other = dynamic_cast<const ObjectSet *>(object);
        if (other == nullptr || other->size != this->size) return false;
        for (int32_t i = 0, n = this->tableLength(); i < n; i++)
            if (this->occupied(i) && !other->contains(this->keyTable[i])) return false;
        return true;
    }

    std::string toString() const override { return "{" + toString(", ") + "}"; }
    // Items from the last slot down to slot 0, no braces.
    virtual std::string toString(const std::string &separator) const {
        if (this->size == 0) return "";
        std::string buffer;
        buffer.reserve(32);
        this->appendSlots(buffer, separator, true, [this](std::string &out, int32_t i) {
            out += HashCore::isSelf(this->keyTable[i], this) ? "(this)" : textOf(this->keyTable[i]);
        });
        return buffer;
    }

    virtual Ref<ObjectSetIterator> iterator() {
        return iterators_.handOut([this] { return make<ObjectSetIterator>(this); });
    }

    // Range-for walks the slots (or the order a subclass keeps) directly and nests freely; iterator() keeps
    // the cached protocol.
    RangeCursor<ObjectSet, const T, NoScratch> begin() const { return {this, -2}; }
    std::default_sentinel_t end() const { return {}; }

protected:
    // The insertion order a subclass keeps, which range-for then follows instead of the slots.
    const Array<T> *order_ = nullptr;

private:
    template <class, class, class> friend class RangeCursor;
    const T *readNext(int32_t &position, NoScratch &) const {
        if (order_ == nullptr) return this->nextSlot(position) ? &this->keyTable[position] : nullptr;
        position = std::max(position, -1) + 1;
        return position < order_->size ? &order_->items[position] : nullptr;
    }

    HashCore::IteratorPair<ObjectSetIterator> iterators_;
};

} // namespace vuz
