#pragma once
// A hash map from int keys to int values, neither boxed, for counters and index tables; the key 0 lives
// beside the table. A vacated value slot keeps its old number.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "vuz/utils/HashTable.h"
#include "vuz/utils/IntArray.h"
#include "vuz/utils/Iterator.h"
#include "vuz/utils/Object.h"
#include "vuz/utils/Text.h"

namespace vuz {

class IntIntMap : public Object, public HashTable<int32_t, int32_t, HashCore::Keys::Int, false> {
    using Table = HashTable<int32_t, int32_t, HashCore::Keys::Int, false>;

public:
    using Table::hasZeroValue;
    int32_t zeroValue = 0;

    class Entry : public Object {
    public:
        int32_t key = 0;
        int32_t value = 0;
        std::string toString() const override { return toText(key) + "=" + toText(value); }
    };

    // The keys and values iterators hand out plain ints; toArray gives the remaining ones, from the present
    // position on, in a new ordered IntArray or added to the given one.
    class MapIterator : public Table::MapWalk<IntIntMap> {
    public:
        using Table::MapWalk<IntIntMap>::MapWalk;

    protected:
        template <class Walk> Ref<IntArray> drainAll(Walk &walk) {
            auto array = make<IntArray>(true, map->size);
            drain(walk, *array);
            return array;
        }
    };
    using Entries = Table::EntryWalk<IntIntMap, Entry>;

    // Not an iterator: next() returns a plain int; it has hasNext() and iterator() nevertheless.
    class Values : public MapIterator {
    public:
        explicit Values(IntIntMap *map) : MapIterator(map) {}
        virtual bool hasNext() { return checkedHasNext(); }
        virtual int32_t next() { return valueAt(advance()); }
        virtual Ref<Values> iterator() { return std::static_pointer_cast<Values>(shared_from_this()); }
        virtual Ref<IntArray> toArray() { return drainAll(*this); }
        virtual IntArray &toArray(IntArray &array) { return drain(*this, array); }
    };

    // Not an iterator and without hasNext(): a walk reads the public hasNext_ field.
    class Keys : public MapIterator {
    public:
        explicit Keys(IntIntMap *map) : MapIterator(map) {}
        virtual int32_t next() { return keyAt(advance()); }
        virtual Ref<IntArray> toArray() { return drainAll(*this); }
        virtual IntArray &toArray(IntArray &array) { return drain(*this, array); }
    };

    IntIntMap() : IntIntMap(51, 0.8f) {}
    explicit IntIntMap(int32_t initialCapacity) : IntIntMap(initialCapacity, 0.8f) {}
    IntIntMap(int32_t initialCapacity, float loadFactor) { initTable(initialCapacity, loadFactor); }
    explicit IntIntMap(const IntIntMap &other) : Object(), Table(other), zeroValue(other.zeroValue) {}

    void put(int32_t key, int32_t value);
    // The value replaced, or defaultValue when the key was new.
    int32_t put(int32_t key, int32_t value, int32_t defaultValue);
    void putAll(const IntIntMap &other);
    int32_t get(int32_t key, int32_t defaultValue) const;
    // The value before the increment (defaultValue when absent); stores it plus increment, wrapping.
    int32_t getAndIncrement(int32_t key, int32_t defaultValue, int32_t increment);
    int32_t remove(int32_t key, int32_t defaultValue);
    bool containsValue(int32_t value) const;
    bool containsKey(int32_t key) const { return key == 0 ? hasZeroValue : locate(key) >= 0; }
    int32_t findKey(int32_t value, int32_t notFound) const;

    int32_t hashCode() const override;
    bool equals(const Object *other) const override;
    std::string toString() const override;

    Ref<Entries> iterator() { return entries(); }
    Ref<Entries> entries();
    Ref<Values> values();
    Ref<Keys> keys();

    // Range-for walks the slots directly and nests freely; entries() keeps the cached protocol.
    RangeCursor<IntIntMap, EntryRef<int32_t, int32_t>, std::optional<EntryRef<int32_t, int32_t>>> begin() const {
        return {this, -2};
    }
    std::default_sentinel_t end() const { return {}; }

private:
    template <class, class, class> friend class RangeCursor;
    EntryRef<int32_t, int32_t> *readNext(int32_t &position, std::optional<EntryRef<int32_t, int32_t>> &scratch) const {
        return nextEntry(position, scratch, &zeroValue);
    }

    // The highest occupied slot holding value, or -1.
    int32_t findSlot(int32_t value) const;

    HashCore::IteratorPair<Entries> entryIterators_;
    HashCore::IteratorPair<Values> valueIterators_;
    HashCore::IteratorPair<Keys> keyIterators_;
};

} // namespace vuz
