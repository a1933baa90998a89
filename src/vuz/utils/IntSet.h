#pragma once
// A hash set of unboxed ints: the key half of IntIntMap's table, with the member 0 kept beside the table.

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>

#include "vuz/utils/HashTable.h"
#include "vuz/utils/IntArray.h"
#include "vuz/utils/Object.h"

namespace vuz {

class IntSet : public Object, public HashTable<int32_t, void, HashCore::Keys::Int, false> {
    using Table = HashTable<int32_t, void, HashCore::Keys::Int, false>;

public:
    using Table::hasZeroValue;

    // Not an iterator and without hasNext(): a walk reads the public hasNext_ field and calls next().
    class IntSetIterator : public Table::ZeroKeyIterator {
    public:
        IntSet *set;
        explicit IntSetIterator(IntSet *set) : Table::ZeroKeyIterator(set), set(set) {}
        virtual int32_t next() {
            int32_t i = advance();
            return i == INDEX_ZERO ? 0 : set->keyTable[i];
        }
        // The remaining members, from the present position on, in a new ordered array.
        virtual Ref<IntArray> toArray() {
            auto array = make<IntArray>(true, set->size);
            drain(*this, *array);
            return array;
        }
    };

    IntSet() : IntSet(51, 0.8f) {}
    explicit IntSet(int32_t initialCapacity) : IntSet(initialCapacity, 0.8f) {}
    IntSet(int32_t initialCapacity, float loadFactor) { initTable(initialCapacity, loadFactor); }
    explicit IntSet(const IntSet &other) : Object(), Table(other) {}

    static Ref<IntSet> with(std::initializer_list<int32_t> keys);

    bool add(int32_t key);
    void addAll(std::initializer_list<int32_t> keys) {
        addAll(std::span<const int32_t>(keys.begin(), keys.size()), 0, static_cast<int32_t>(keys.size()));
    }
    // Reserves room once, then adds keys[offset] ... keys[offset + length - 1].
    void addAll(std::span<const int32_t> keys, int32_t offset, int32_t length);
    void addAll(const IntArray &array) { addAll(std::span<const int32_t>(array.items), 0, array.size); }
    void addAll(const IntArray &array, int32_t offset, int32_t length);
    void addAll(const IntSet &other);
    bool remove(int32_t key);
    bool contains(int32_t key) const { return key == 0 ? hasZeroValue : locate(key) >= 0; }
    // 0 when it is a member, else the key of the lowest occupied slot.
    int32_t first() const;

    int32_t hashCode() const override;
    bool equals(const Object *other) const override;
    std::string toString() const override;

    Ref<IntSetIterator> iterator();

private:
    HashCore::IteratorPair<IntSetIterator> iterators_;
};

} // namespace vuz
