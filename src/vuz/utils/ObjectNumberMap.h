#pragma once
// The body shared by ObjectIntMap and ObjectFloatMap: object keys mapped to unboxed numbers. A vacated
// value slot keeps its old number, and keys are printed by their own text form whatever they are.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "vuz/utils/FloatArray.h"
#include "vuz/utils/HashTable.h"
#include "vuz/utils/IntArray.h"
#include "vuz/utils/Iterator.h"
#include "vuz/utils/NumberUtils.h"
#include "vuz/utils/Object.h"
#include "vuz/utils/ObjectTraits.h"
#include "vuz/utils/Text.h"

namespace vuz {

template <class K, class N>
class ObjectNumberMap : public Object, public HashTable<K, N, HashCore::Keys::Object, false> {
    using Table = HashTable<K, N, HashCore::Keys::Object, false>;
    static constexpr bool floats = std::is_same_v<N, float>;

public:
    using ValueArray = std::conditional_t<floats, FloatArray, IntArray>;

    class Entry : public Object {
    public:
        K key{};
        N value = 0;
        std::string toString() const override { return textOf(key) + "=" + toText(value); }
    };

    using MapIterator = typename Table::template MapWalk<ObjectNumberMap>;
    using Entries = typename Table::template EntryWalk<ObjectNumberMap, Entry>;
    using Keys = typename Table::template ItemWalk<ObjectNumberMap, K, true>;

    // Returns plain numbers, so it is not an iterator of items.
    class Values : public MapIterator {
    public:
        explicit Values(ObjectNumberMap *map) : MapIterator(map) {}
        virtual bool hasNext() { return this->checkedHasNext(); }
        virtual N next() { return this->valueAt(this->advance()); }
        virtual Ref<Values> iterator() { return std::static_pointer_cast<Values>(this->shared_from_this()); }
        // The remaining values, from the present position on, in a new ordered array or added to the given one.
        virtual Ref<ValueArray> toArray() {
            auto array = make<ValueArray>(true, this->map->size);
            this->drain(*this, *array);
            return array;
        }
        virtual ValueArray &toArray(ValueArray &array) { return this->drain(*this, array); }
    };

    // Where the key is, or where it would be stored; a subclass may search another way.
    virtual typename Table::KeySlot locateKey(const K &key) const { return this->lookup(key); }

    void put(const K &key, N value) { put(key, value, 0); }
    // The value replaced, or defaultValue when the key was new.
    N put(const K &key, N value, N defaultValue) {
        bool stored;
        int32_t i = this->findOrStore(key, stored);
        N old = stored ? defaultValue : this->valueTable[i];
        this->valueTable[i] = value;
        if (stored) this->countInsertion();
        return old;
    }

    void putAll(const ObjectNumberMap &other) {
        this->ensureCapacity(other.size);
        for (int32_t i = 0, n = other.tableLength(); i < n; i++)
            if (other.occupied(i)) put(other.keyTable[i], other.valueTable[i]);
    }

    N get(const K &key, N defaultValue) const {
        int32_t i = locateKey(key).index;
        return i >= 0 ? this->valueTable[i] : defaultValue;
    }

    // The value before the increment (defaultValue when absent); stores it plus increment.
    N getAndIncrement(const K &key, N defaultValue, N increment) {
        bool stored;
        int32_t i = this->findOrStore(key, stored);
        N old = stored ? defaultValue : this->valueTable[i];
        if constexpr (floats)
            this->valueTable[i] = old + increment;
        else
            this->valueTable[i] = wrapAdd(old, increment);
        if (stored) this->countInsertion();
        return old;
    }

    N remove(const K &key, N defaultValue) {
        int32_t i = locateKey(key).index;
        if (i < 0) return defaultValue;
        N old = this->valueTable[i];
        this->removeAt(i);
        return old;
    }

    bool containsValue(N value) const {
        return findSlot([&](N v) { return v == value; }) >= 0;
    }
    bool containsKey(const K &key) const { return locateKey(key).found(); }
    // A key with the value (the one in the highest slot), or null.
    K findKey(N value) const {
        return keyAt(findSlot([&](N v) { return v == value; }));
    }

    // Rebuilds the table at newSize slots, a power of two that leaves a free slot beside the entries.
    void resize(int32_t newSize) {
        HashCore::checkTableSize(newSize, this->size);
        this->resizeTable(newSize);
    }

    int32_t hashCode() const override {
        int32_t h = this->size;
        for (int32_t i = 0, n = this->tableLength(); i < n; i++) {
            if (!this->occupied(i)) continue;
            int32_t bits;
            if constexpr (floats)
                bits = NumberUtils::floatToRawIntBits(this->valueTable[i]);
            else
                bits = this->valueTable[i];
            h = wrapAdd(h, wrapAdd(hashOf(this->keyTable[i]), bits));
        }
        return h;
    }

    // Numbers compare with ==: 0.0 equals -0.0 and a NaN equals nothing.
    bool equals(const Object *object) const override {
        if (object == this) return true;
        auto *other = dynamic_cast<const ObjectNumberMap *>(object);
        if (other == nullptr || other->size != this->size) return false;
        for (int32_t i = 0, n = this->tableLength(); i < n; i++) {
            if (!this->occupied(i)) continue;
            int32_t j = other->locateKey(this->keyTable[i]).index;
            if (j < 0 || other->valueTable[j] != this->valueTable[i]) return false;
        }
        return true;
    }

    std::string toString() const override { return toString(", ", true); }
    std::string toString(const std::string &separator) const { return toString(separator, false); }

    Ref<Entries> iterator() { return entries(); }
    Ref<Entries> entries() {
        return entryIterators_.handOut([this] { return make<Entries>(this); });
    }
    Ref<Values> values() {
        return valueIterators_.handOut([this] { return make<Values>(this); });
    }
    Ref<Keys> keys() {
        return keyIterators_.handOut([this] { return make<Keys>(this); });
    }

    // Range-for walks the slots directly and nests freely; entries() keeps the cached protocol.
    RangeCursor<ObjectNumberMap, EntryRef<K, N>, std::optional<EntryRef<K, N>>> begin() const { return {this, -2}; }
    std::default_sentinel_t end() const { return {}; }

protected:
    ObjectNumberMap(int32_t initialCapacity, float loadFactor) { this->initTable(initialCapacity, loadFactor); }
    ObjectNumberMap(const ObjectNumberMap &other) : Object(), Table(other) {}

    // The highest occupied slot whose value matches, or -1.
    template <class Match> int32_t findSlot(Match &&match) const {
        return this->lastSlotWhere([&](int32_t i) { return match(this->valueTable[i]); });
    }
    K keyAt(int32_t slot) const { return slot >= 0 ? this->keyTable[slot] : nullValue<K>(); }

private:
    template <class, class, class> friend class RangeCursor;
    EntryRef<K, N> *readNext(int32_t &position, std::optional<EntryRef<K, N>> &scratch) const {
        return this->nextEntry(position, scratch);
    }

    std::string toString(const std::string &separator, bool braces) const {
        if (this->size == 0) return braces ? "{}" : "";
        std::string buffer;
        buffer.reserve(32);
        if (braces) buffer += '{';
        this->appendSlots(buffer, separator, true, [this](std::string &out, int32_t i) {
            out += textOf(this->keyTable[i]);
            out += '=';
            out += toText(this->valueTable[i]);
        });
        if (braces) buffer += '}';
        return buffer;
    }

    HashCore::IteratorPair<Entries> entryIterators_;
    HashCore::IteratorPair<Values> valueIterators_;
    HashCore::IteratorPair<Keys> keyIterators_;
};

} // namespace vuz
