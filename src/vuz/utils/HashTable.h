#pragma once
// The open-addressing table under every hash map and set: a power-of-two key array (with a parallel value
// array for maps), golden-ratio placement, linear probing, doubling growth at the threshold and removal by
// shifting the rest of the run back, so that no deletion markers exist.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "vuz/utils/Array.h"
#include "vuz/utils/HashCore.h"
#include "vuz/utils/Iterator.h"
#include "vuz/utils/Numbers.h"
#include "vuz/utils/ObjectTraits.h"

namespace vuz {

// K: key type; V: value type, or void for a set; kind: how keys hash and mark free slots; clearValues:
// whether a vacated value slot is reset (object values) or keeps its old number (unboxed number values).
template <class K, class V, HashCore::Keys kind, bool clearValues> class HashTable {
    struct NoValues {};
    using ValueArray =
        std::conditional_t<std::is_void_v<V>, NoValues, std::vector<std::conditional_t<std::is_void_v<V>, char, V>>>;

public:
    static constexpr bool numberKeys = kind != HashCore::Keys::Object;
    static constexpr bool nullableKeys = !numberKeys && (traits::Reference<K> || traits::Pointer<K>);
    static constexpr bool hasValues = !std::is_void_v<V>;

    virtual ~HashTable() = default;

    int32_t size = 0;
    std::vector<K> keyTable;
    [[no_unique_address]] ValueArray valueTable;
    float loadFactor = 0.8f;
    int32_t threshold = 0;
    int32_t shift = 0;
    int32_t mask = 0;

    // The slot where the item's probe run starts. Not virtual: lookups place the hash code they computed
    // once, and rebuilding places the hash codes kept in the slots' tags.
    int32_t place(const K &item) const { return HashCore::place(mixOf(item), shift); }

    bool notEmpty() const { return size > 0; }
    bool isEmpty() const { return size == 0; }
    // Shrinks the table to what maximumCapacity (but at least the present entries) needs; never grows.
    void shrink(int32_t maximumCapacity) {
        HashCore::checkMaximumCapacity(maximumCapacity);
        // A table below what the present entries need would have no free slot to end a search.
        int32_t t = HashCore::tableSize(std::max(maximumCapacity, size), loadFactor);
        if (tableLength() > t) resizeTable(t);
    }
    // Empties the container, rebuilding the table smaller when it is larger than maximumCapacity needs.
    virtual void clear(int32_t maximumCapacity) {
        int32_t t = HashCore::tableSize(maximumCapacity, loadFactor);
        if (tableLength() <= t) {
            clear();
            return;
        }
        size = 0;
        resizeTable(t);
        forgetZeroKey();
    }
    // Empties the container, keeping the table size.
    virtual void clear() {
        if (size == 0) return;
        size = 0;
        std::fill(keyTable.begin(), keyTable.end(), emptyKey());
        if constexpr (!numberKeys) std::fill(tags_.begin(), tags_.end(), uint64_t(0));
        if constexpr (hasValues && clearValues) std::fill(valueTable.begin(), valueTable.end(), nullValue<V>());
        forgetZeroKey();
    }
    // Grows the table so that size + additionalCapacity entries fit; never shrinks.
    void ensureCapacity(int32_t additionalCapacity) {
        int32_t t = HashCore::tableSize(wrapAdd(size, additionalCapacity), loadFactor);
        if (tableLength() < t) resizeTable(t);
    }

    // An iterator's position in the table: ascending slots, the slot last returned, and the validity flag
    // that the cached pair of its kind toggles.
    class SlotIterator : public Object {
    public:
        bool hasNext_ = false;
        int32_t nextIndex = -1;
        int32_t currentIndex = -1;
        bool valid = true;

        virtual void reset() {
            currentIndex = -1;
            nextIndex = -1;
            findNextIndex();
        }

        virtual void findNextIndex() {
            nextIndex = table_->nextOccupied(nextIndex);
            hasNext_ = nextIndex < table_->tableLength();
        }

        virtual void remove() {
            if (currentIndex < 0) HashCore::removeWithoutNext();
            removeCurrentSlot();
            currentIndex = -1;
        }

    protected:
        explicit SlotIterator(HashTable *table) : table_(table) {}

        void checkNext() {
            if (!hasNext_) HashCore::noElement();
            if (!valid) HashCore::nestedUse();
        }
        bool checkedHasNext() {
            if (!valid) HashCore::nestedUse();
            return hasNext_;
        }
        // Moves past the slot about to be returned and gives that slot.
        int32_t advance() {
            checkNext();
            currentIndex = nextIndex;
            findNextIndex();
            return currentIndex;
        }
        // Adds walk.next() to the array while the hasNext_ field is set: every toArray of the walks.
        template <class Walk, class A> static A &drain(Walk &walk, A &array) {
            while (walk.hasNext_)
                array.add(walk.next());
            return array;
        }
        void removeCurrentSlot() {
            // An entry from later in the run that moved into the removed slot is returned next.
            if (table_->removeAt(currentIndex) != currentIndex) --nextIndex;
        }

        HashTable *table_;
    };

    // An iterator over a table of number keys: the key 0, kept beside the table, comes first, at the
    // position before slot 0.
    class ZeroKeyIterator : public SlotIterator {
    public:
        static constexpr int32_t INDEX_ILLEGAL = -2;
        static constexpr int32_t INDEX_ZERO = -1;

        void reset() override {
            this->currentIndex = INDEX_ILLEGAL;
            this->nextIndex = INDEX_ZERO;
            if (this->table_->hasZeroValue)
                this->hasNext_ = true;
            else
                this->findNextIndex();
        }

        void remove() override {
            if (this->currentIndex == INDEX_ZERO && this->table_->hasZeroValue) {
                this->table_->dropZeroKey();
            } else {
                if (this->currentIndex < 0) HashCore::removeWithoutNext();
                this->removeCurrentSlot();
            }
            this->currentIndex = INDEX_ILLEGAL;
        }

    protected:
        explicit ZeroKeyIterator(HashTable *table) : SlotIterator(table) { ZeroKeyIterator::reset(); }
    };

    // The base of a map's iterators: what they read at a position (the key 0 of number keys comes first).
    template <class Map> class MapWalk : public std::conditional_t<numberKeys, ZeroKeyIterator, SlotIterator> {
        using Base = std::conditional_t<numberKeys, ZeroKeyIterator, SlotIterator>;

    public:
        Map *map;
        explicit MapWalk(Map *map) : Base(map), map(map) {
            if constexpr (!numberKeys) SlotIterator::reset();
        }

    protected:
        K keyAt(int32_t i) const {
            if constexpr (numberKeys) {
                if (i < 0) return 0;
            }
            return map->keyTable[i];
        }
        auto &valueAt(int32_t i) const {
            if constexpr (numberKeys) {
                if (i < 0) return map->zeroValue;
            }
            return map->valueTable[i];
        }
    };

    // Walks the entries of a map, filling one reused entry.
    template <class Map, class Entry>
    class EntryWalk : public MapWalk<Map>, public Iterator<Entry>, public Iterable<Entry> {
    public:
        using Item = Entry;
        Entry entry;

        explicit EntryWalk(Map *map) : MapWalk<Map>(map) {}
        Entry &next() override {
            int32_t i = this->advance();
            entry.key = this->keyAt(i);
            entry.value = this->valueAt(i);
            return entry;
        }
        bool hasNext() override { return this->checkedHasNext(); }
        void remove() override { MapWalk<Map>::remove(); }
        Ref<Iterator<Entry>> iterator() override {
            return std::static_pointer_cast<EntryWalk>(this->shared_from_this());
        }
    };

    // Walks the stored keys (object keys only) or values of a map, handing out the stored items.
    template <class Map, class T, bool keys>
    class ItemWalk : public MapWalk<Map>, public Iterator<T>, public Iterable<T> {
    public:
        using Item = T;

        explicit ItemWalk(Map *map) : MapWalk<Map>(map) {}
        T &next() override {
            int32_t i = this->advance();
            if constexpr (keys)
                return this->map->keyTable[i];
            else
                return this->valueAt(i);
        }
        bool hasNext() override { return this->checkedHasNext(); }
        void remove() override { MapWalk<Map>::remove(); }
        Ref<Iterator<T>> iterator() override { return std::static_pointer_cast<ItemWalk>(this->shared_from_this()); }
        // The remaining items, from the present position on, in a new ordered array or added to the given one.
        virtual Ref<Array<T>> toArray() {
            auto array = make<Array<T>>(true, this->map->size);
            toArray(*array);
            return array;
        }
        virtual Array<T> &toArray(Array<T> &array) { return this->drain(*this, array); }
    };

protected:
    // Number keys only: whether the key 0, which never enters the table, is present.
    bool hasZeroValue = false;

    // Drops the key 0; a map with object values also forgets its value in zeroKeyDropped().
    void dropZeroKey() {
        hasZeroValue = false;
        --size;
        zeroKeyDropped();
    }
    void forgetZeroKey() {
        if constexpr (numberKeys) {
            if (hasZeroValue) {
                hasZeroValue = false;
                zeroKeyDropped();
            }
        }
    }
    virtual void zeroKeyDropped() {}

    HashTable() = default;
    HashTable(const HashTable &other) = default;

    void initTable(int32_t initialCapacity, float loadFactor) {
        HashCore::checkLoadFactor(loadFactor);
        int32_t t = HashCore::tableSize(initialCapacity, loadFactor);
        this->loadFactor = loadFactor;
        allocate(t);
    }

    static uint64_t mixOf(const K &item) {
        if constexpr (kind == HashCore::Keys::Long)
            return static_cast<uint64_t>(item ^ ushr(int64_t(item), 32));
        else if constexpr (kind == HashCore::Keys::Int)
            return static_cast<uint64_t>(static_cast<int64_t>(item));
        else
            return static_cast<uint64_t>(static_cast<int64_t>(hashOf(item)));
    }

    bool occupied(int32_t slot) const {
        if constexpr (numberKeys)
            return keyTable[slot] != 0;
        else
            return tags_[slot] != 0;
    }

public:
    // Where a search for a key ended, with what storing the key there needs: the lookup hands it back
    // rather than leaving it in the table, so that concurrent readers write nothing.
    struct KeySlot {
        // The key's slot, or -(slot + 1) of the free slot that ended the search.
        int32_t index;
        // Object keys: the tag a key stored in that free slot carries.
        uint64_t tag;
        bool found() const { return index >= 0; }
    };

protected:
    KeySlot lookup(const K &key) const {
        if constexpr (numberKeys) {
            for (int32_t i = place(key);; i = (i + 1) & mask) {
                if (keyTable[i] == 0) return {-(i + 1), 0};
                if (keyTable[i] == key) return {i, 0};
            }
        } else {
            if constexpr (nullableKeys) {
                if (key == nullptr) HashCore::nullKey();
            }
            int32_t hash = hashOf(key);
            uint64_t wanted = tagOf(hash);
            for (int32_t i = HashCore::place(mixOfHash(hash), shift);; i = (i + 1) & mask) {
                uint64_t tag = tags_[i];
                if (tag == 0) return {-(i + 1), wanted};
                // Keys with another hash code cannot be equal: only same-hash keys pay for equals, which is
                // the stored key's, called with the searched key.
                if (tag == wanted && equalsOf(keyTable[i], key)) return {i, wanted};
            }
        }
    }

    // The slot of the key, or -(slot + 1) of the free slot that ended the search.
    int32_t locate(const K &key) const { return lookup(key).index; }

    // Stores a new key in the free slot that the lookup of this very key reported and returns that slot;
    // the caller fills the value.
    int32_t storeKey(const KeySlot &at, const K &key) {
        int32_t slot = -(at.index + 1);
        keyTable[slot] = key;
        if constexpr (!numberKeys) tags_[slot] = at.tag;
        return slot;
    }

    // The slot of the key, storing it in the free slot that ended the search when absent (the caller
    // fills the value, then calls countInsertion()).
    int32_t findOrStore(const K &key, bool &stored) {
        KeySlot at = lookup(key);
        stored = !at.found();
        return stored ? storeKey(at, key) : at.index;
    }

    // Counts an insertion and doubles the table when the threshold is reached.
    void countInsertion() {
        if (++size >= threshold) resizeTable(static_cast<int32_t>(keyTable.size()) * 2);
    }

    // Removes the entry at slot by shifting later entries of its run back; returns the slot finally
    // vacated. size drops by one.
    int32_t removeAt(int32_t slot) {
        int32_t i = slot;
        int32_t next = (i + 1) & mask;
        while (occupied(next)) {
            int32_t p = placeOfSlot(next);
            if (((next - p) & mask) > ((i - p) & mask)) {
                keyTable[i] = std::move(keyTable[next]);
                if constexpr (!numberKeys) tags_[i] = tags_[next];
                if constexpr (hasValues) valueTable[i] = std::move(valueTable[next]);
                i = next;
            }
            next = (next + 1) & mask;
        }
        vacate(i);
        --size;
        return i;
    }

    void resizeTable(int32_t newSize) {
        std::vector<K> oldKeys = std::move(keyTable);
        std::vector<uint64_t> oldTags = std::move(tags_);
        auto oldValues = std::move(valueTable);
        int32_t oldCapacity = static_cast<int32_t>(oldKeys.size());
        allocate(newSize);
        if (size <= 0) return;
        for (int32_t j = 0; j < oldCapacity; j++) {
            int32_t i;
            if constexpr (numberKeys) {
                if (oldKeys[j] == 0) continue;
                i = place(oldKeys[j]);
            } else {
                if (oldTags[j] == 0) continue;
                i = HashCore::place(mixOfHash(hashOfTag(oldTags[j])), shift);
            }
            // Re-placing in ascending old-slot order fixes where colliding keys land, and so the order.
            while (occupied(i))
                i = (i + 1) & mask;
            keyTable[i] = std::move(oldKeys[j]);
            if constexpr (!numberKeys) tags_[i] = oldTags[j];
            if constexpr (hasValues) valueTable[i] = std::move(oldValues[j]);
        }
    }

    // The first occupied slot after `after`, or the table length when there is none.
    int32_t nextOccupied(int32_t after) const {
        if constexpr (!numberKeys) {
            return HashCore::nextTagged(tags_.data(), static_cast<int32_t>(tags_.size()), after);
        } else {
            int32_t n = static_cast<int32_t>(keyTable.size());
            for (int32_t i = after + 1; i < n; i++)
                if (occupied(i)) return i;
            return n;
        }
    }

    // The highest occupied slot for which match(slot) holds, or -1: value searches prefer the highest slot.
    template <class Match> int32_t lastSlotWhere(Match &&match) const {
        for (int32_t i = tableLength() - 1; i >= 0; i--)
            if (occupied(i) && match(i)) return i;
        return -1;
    }

    // Appends the occupied slots from the last down to slot 0, the separator between them (and before the
    // first unless first), each written by write(buffer, slot): the descending order of every text form.
    template <class Write>
    void appendSlots(std::string &buffer, std::string_view separator, bool first, Write &&write) const {
        for (int32_t i = tableLength() - 1; i >= 0; i--) {
            if (!occupied(i)) continue;
            if (!first) buffer += separator;
            first = false;
            write(buffer, i);
        }
    }

    int32_t tableLength() const { return static_cast<int32_t>(keyTable.size()); }

    // One range-for step over the slots, from position -2: the key 0 of number keys first (position -1),
    // then the occupied slots upwards; false past the last slot.
    bool nextSlot(int32_t &position) const {
        if (position < -1) {
            position = -1;
            if constexpr (numberKeys) {
                if (hasZeroValue) return true;
            }
        }
        position = nextOccupied(position);
        return position < tableLength();
    }

    // One range-for step over the entries of a map; the key 0 of number keys comes with the zeroValue the map
    // keeps beside the table.
    template <class Value>
    EntryRef<K, Value> *nextEntry(int32_t &position, std::optional<EntryRef<K, Value>> &scratch,
                                  const Value *zeroValue = nullptr) const {
        if (!nextSlot(position)) return nullptr;
        if constexpr (numberKeys) {
            static const K zeroKey = 0;
            if (position < 0) return &scratch.emplace(EntryRef<K, Value>{zeroKey, *zeroValue});
        }
        return &scratch.emplace(EntryRef<K, Value>{keyTable[position], valueTable[position]});
    }

private:
    static K emptyKey() {
        if constexpr (numberKeys)
            return 0;
        else
            return nullValue<K>();
    }

    void vacate(int32_t slot) {
        keyTable[slot] = emptyKey();
        if constexpr (!numberKeys) tags_[slot] = 0;
        if constexpr (hasValues && clearValues) valueTable[slot] = nullValue<V>();
    }

    void allocate(int32_t t) {
        threshold = HashCore::thresholdOf(t, loadFactor);
        mask = t - 1;
        shift = HashCore::shiftOf(mask);
        keyTable.assign(t, emptyKey());
        if constexpr (!numberKeys) tags_.assign(t, 0);
        if constexpr (hasValues) valueTable.assign(t, nullValue<V>());
    }

    // Object keys: the hash code of each slot's key with a presence bit above it (0 for a free slot), so
    // that a search compares only keys of the same hash code and a rebuild needs no hashing.
    static uint64_t tagOf(int32_t hash) { return (uint64_t(1) << 32) | static_cast<uint32_t>(hash); }
    static int32_t hashOfTag(uint64_t tag) { return static_cast<int32_t>(static_cast<uint32_t>(tag)); }
    static uint64_t mixOfHash(int32_t hash) { return static_cast<uint64_t>(static_cast<int64_t>(hash)); }
    int32_t placeOfSlot(int32_t slot) const {
        if constexpr (numberKeys)
            return place(keyTable[slot]);
        else
            return HashCore::place(mixOfHash(hashOfTag(tags_[slot])), shift);
    }

    std::vector<uint64_t> tags_;
};

} // namespace vuz
