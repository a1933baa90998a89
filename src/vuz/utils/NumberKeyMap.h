/*
 * Maps int or long keys to values, adding the value side and the key 0 to what the base table
 * does. Since 0 in the key table means a free slot, put, get, remove and containsKey handle that
 * key first and ask the base for a slot only for other keys. One slot index serves both the key
 * table and the value table. size counts the key 0 too, so whole-map work such as hashing,
 * comparing and printing treats it separately and then walks the occupied slots.
 */
#pragma once
// The body shared by IntMap and LongMap: number keys held unboxed in the table, 0 marking a free slot,
// and the key 0 itself kept beside the table in two fields.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "vuz/utils/HashTable.h"
#include "vuz/utils/IntArray.h"
#include "vuz/utils/Iterator.h"
#include "vuz/utils/LongArray.h"
#include "vuz/utils/Object.h"
#include "vuz/utils/ObjectTraits.h"
#include "vuz/utils/Text.h"

namespace vuz {

// The width of N picks the key kind: 8 bytes selects the long one, any other width the int one.
// KeyArray follows the same test.
template <class N, class V>
class NumberKeyMap : public Object,
                     public HashTable<N, V, sizeof(N) == 8 ? HashCore::Keys::Long : HashCore::Keys::Int, true> {
    using Table = HashTable<N, V, sizeof(N) == 8 ? HashCore::Keys::Long : HashCore::Keys::Int, true>;

public:
    using KeyArray = std::conditional_t<sizeof(N) == 8, LongArray, IntArray>;
    using Table::hasZeroValue;
    V zeroValue{};

    class Entry : public Object {
    public:
        N key = 0;
        V value{};
        std::string toString() const override { return toText(key) + "=" + textOf(value); }
    };

    using MapIterator = typename Table::template MapWalk<NumberKeyMap>;
    using Entries = typename Table::template EntryWalk<NumberKeyMap, Entry>;
    using Values = typename Table::template ItemWalk<NumberKeyMap, V, false>;

    // Not an iterator: a walk reads the public hasNext_ field and calls next().
    class Keys : public MapIterator {
    public:
        explicit Keys(NumberKeyMap *map) : MapIterator(map) {}
        virtual N next() { return this->keyAt(this->advance()); }
        // The remaining keys, from the present position on, in a new ordered array or added to the given one.
        virtual Ref<KeyArray> toArray() {
            // The map's whole size is enough capacity even when the walk has already passed some
            // keys.
            auto array = make<KeyArray>(true, this->map->size);
            this->drain(*this, *array);
            return array;
        }
        virtual KeyArray &toArray(KeyArray &array) { return this->drain(*this, array); }
    };

    V put(N key, const V &value) {
        if (key == 0) {
            // When the key 0 is absent, zeroValue holds its empty value, so returning the old
            // content reports that nothing was replaced. size rises only on the first insertion.
            V old = std::exchange(zeroValue, value);
            if (!hasZeroValue) {
                hasZeroValue = true;
                this->size++;
            }
            return old;
        }
        // One lookup serves both outcomes: the slot of an existing key, whose value is swapped, or
        // the place where storeKey puts a new one. The value is written through i before
        // countInsertion runs, so the entry is complete when it is counted.
        auto at = this->lookup(key);
        if (at.found()) return std::exchange(this->valueTable[at.index], value);
        int32_t i = this->storeKey(at, key);
        this->valueTable[i] = value;
        this->countInsertion();
        return nullValue<V>();
    }

    void putAll(const NumberKeyMap &other) {
        // Room is requested for all of the other map's entries at once, though keys present in
        // both maps only have their value replaced.
        this->ensureCapacity(other.size);
        if (other.hasZeroValue) put(0, other.zeroValue);
        for (int32_t i = 0, n = other.tableLength(); i < n; i++)
            if (other.occupied(i)) put(other.keyTable[i], other.valueTable[i]);
    }

    V get(N key) const { return get(key, nullValue<V>()); }
    V get(N key, const V &defaultValue) const {
        // A key that is present returns its stored value even if that is null; defaultValue stands
        // only for an absent key.
        if (key == 0) return hasZeroValue ? zeroValue : defaultValue;
        int32_t i = this->locate(key);
        return i >= 0 ? this->valueTable[i] : defaultValue;
    }

    V remove(N key) {
        if (key == 0) {
            if (!hasZeroValue) return nullValue<V>();
            // Copied out before the key is dropped, because zeroKeyDropped resets zeroValue.
            V old = zeroValue;
            this->dropZeroKey();
            return old;
        }
        int32_t i = this->locate(key);
        if (i < 0) return nullValue<V>();
        // Taken out before removeAt, after which slot i no longer belongs to this key.
        V old = std::move(this->valueTable[i]);
        this->removeAt(i);
        return old;
    }

    bool containsValue(const V &value, bool identity) const {
        return (hasZeroValue && matches(zeroValue, value, identity)) || findSlot(value, identity) >= 0;
    }
    bool containsKey(N key) const { return key == 0 ? hasZeroValue : this->locate(key) >= 0; }
    // 0 when the key 0 matches, else the key of the highest matching slot, else notFound.
    N findKey(const V &value, bool identity, N notFound) const {
        // As 0 can be a real result, a caller that passes 0 for notFound cannot tell the two
        // apart.
        if (hasZeroValue && matches(zeroValue, value, identity)) return 0;
        int32_t i = findSlot(value, identity);
        return i >= 0 ? this->keyTable[i] : notFound;
    }

    int32_t hashCode() const override {
        // The parts are summed, so the result does not depend on slot order, and equal maps with
        // different table layouts hash alike. The key 0 would add 0 times 31, so only its value
        // counts. A map from 5 to null gives 1 + 155 = 156.
        int32_t h = this->size;
        // A map holding itself is skipped rather than hashed forever.
        if (hasZeroValue && !isNull(zeroValue) && !HashCore::isSelf(zeroValue, this)) h = wrapAdd(h, hashOf(zeroValue));
        for (int32_t i = 0, n = this->tableLength(); i < n; i++) {
            if (!this->occupied(i)) continue;
            // Long keys add only their low 32 bits times 31.
            h = wrapAdd(h, wrapMul(static_cast<int32_t>(this->keyTable[i]), 31));
            const V &v = this->valueTable[i];
            if (!isNull(v) && !HashCore::isSelf(v, this)) h = wrapAdd(h, hashOf(v));
        }
        return h;
    }

    bool equals(const Object *other) const override { return equalsWith(other, false); }
    bool equalsIdentity(const Object *other) const { return equalsWith(other, true); }

    // "[0=..., then the slots from the last down to 0]".
    std::string toString() const override {
        if (this->size == 0) return "[]";
        std::string buffer;
        buffer.reserve(32);
        buffer += '[';
        auto append = [this](std::string &out, N key, const V &value) {
            out += toText(key);
            out += '=';
            // Printing a value that is this very map would call toString without end, so a marker
            // is written instead.
            out += HashCore::isSelf(value, this) ? "(this)" : textOf(value);
        };
        if (hasZeroValue) append(buffer, 0, zeroValue);
        // The slots need a leading separator only if the key 0 has been written: 0 to a and 5 to b
        // print as [0=a, 5=b].
        this->appendSlots(buffer, ", ", !hasZeroValue,
                          [&](std::string &out, int32_t i) { append(out, this->keyTable[i], this->valueTable[i]); });
        buffer += ']';
        return buffer;
    }

    Ref<Entries> iterator() { return entries(); }
    Ref<Entries> entries() {
        // The walks come from a cache, so a caller should not rely on getting a new object. The
        // copy constructor does not copy these pairs, since their iterators point at the map they
        // were made for.
        return entryIterators_.handOut([this] { return make<Entries>(this); });
    }
    Ref<Values> values() {
        return valueIterators_.handOut([this] { return make<Values>(this); });
    }
    Ref<Keys> keys() {
        return keyIterators_.handOut([this] { return make<Keys>(this); });
    }

    // Range-for walks the slots directly and nests freely; entries() keeps the cached protocol.
    RangeCursor<NumberKeyMap, EntryRef<N, V>, std::optional<EntryRef<N, V>>> begin() const { return {this, -2}; }
    std::default_sentinel_t end() const { return {}; }

protected:
    NumberKeyMap(int32_t initialCapacity, float loadFactor) { this->initTable(initialCapacity, loadFactor); }
    NumberKeyMap(const NumberKeyMap &other) : Object(), Table(other), zeroValue(other.zeroValue) {}

    void zeroKeyDropped() override { zeroValue = nullValue<V>(); }

private:
    template <class, class, class> friend class RangeCursor;
    EntryRef<N, V> *readNext(int32_t &position, std::optional<EntryRef<N, V>> &scratch) const {
        // The value of the key 0 is not in the base's tables, so its address is passed along.
        return this->nextEntry(position, scratch, &zeroValue);
    }

    static bool matches(const V &stored, const V &value, bool identity) {
        // A null search value matches only a stored null, and equalsOf is then called with a
        // non-null first argument.
        if (isNull(value)) return isNull(stored);
        return identity ? HashCore::same(stored, value) : equalsOf(value, stored);
    }

    int32_t findSlot(const V &value, bool identity) const {
        return this->lastSlotWhere([&](int32_t i) { return matches(this->valueTable[i], value, identity); });
    }

    bool equalsWith(const Object *object, bool identity) const {
        if (object == this) return true;
        auto *other = dynamic_cast<const NumberKeyMap *>(object);
        // With equal sizes and unique keys, finding each key of this map in the other one is
        // enough; no second pass the other way is needed.
        if (other == nullptr || other->size != this->size || other->hasZeroValue != hasZeroValue) return false;
        if (hasZeroValue && !sameValue(zeroValue, other->zeroValue, identity)) return false;
        for (int32_t i = 0, n = this->tableLength(); i < n; i++) {
            if (!this->occupied(i)) continue;
            // The key is looked up afresh because the two tables may hold it in different slots.
            int32_t j = other->locate(this->keyTable[i]);
            if (j < 0 || !sameValue(this->valueTable[i], other->valueTable[j], identity)) return false;
        }
        return true;
    }

    static bool sameValue(const V &mine, const V &theirs, bool identity) {
        // Two nulls are equal and a null never equals a value, which leaves equalsOf with non-null
        // arguments only.
        if (isNull(mine) || isNull(theirs)) return isNull(mine) && isNull(theirs);
        return identity ? HashCore::same(mine, theirs) : equalsOf(mine, theirs);
    }

    HashCore::IteratorPair<Entries> entryIterators_;
    HashCore::IteratorPair<Values> valueIterators_;
    HashCore::IteratorPair<Keys> keyIterators_;
};

} // namespace vuz
