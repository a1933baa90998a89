/*
 * Keeps entry i as keys_[i] and values_[i]: live entries fill positions 0 to size - 1, and the
 * length of the vectors is the capacity. Structural changes move both arrays in step and overwrite
 * vacated slots with null values, so that references are let go. Writes by key use the first match
 * and reads the last, which differ only when a key occurs twice; insert, setKey and the bulk
 * putAll don't look for an existing key. The three iterator kinds share Cursor and come from pairs
 * cached in the map, while range-for steps through readNext.
 */
#pragma once
// The engine's small map: keys and values in two parallel arrays in insertion order, found by linear
// search; ordered (removal closes the gap) or unordered (the last entry fills it), with positional access.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "vuz/utils/Array.h"
#include "vuz/utils/ArrayErrors.h"
#include "vuz/utils/Exceptions.h"
#include "vuz/utils/HashCore.h"
#include "vuz/utils/Iterator.h"
#include "vuz/utils/Numbers.h"
#include "vuz/utils/Object.h"
#include "vuz/utils/ObjectMap.h"
#include "vuz/utils/ObjectTraits.h"
#include "vuz/utils/SharedRandom.h"
#include "vuz/utils/StringBuilder.h"
#include "vuz/utils/Text.h"

namespace vuz {

// The two vectors must stay equally long and size must never exceed that length. The fields are
// public, so code that changes them directly has to keep both rules. The ordered flag steers only
// insert and removeIndex; put with an index shifts the later entries in either mode.
template <class K, class V> class ArrayMap : public Object {
public:
    using Entry = typename ObjectMap<K, V>::Entry;

    // The common state of the three iterators: the next position and the validity flag.
    class Cursor : public Object {
    public:
        // A plain pointer that doesn't keep the map alive, so an iterator must not be used after
        // its map is gone.
        ArrayMap *map;
        int32_t index = 0;
        bool valid = true;

        explicit Cursor(ArrayMap *map) : map(map) {}
        // Rewinds the position only; the validity flag stays as it was.
        virtual void reset() { index = 0; }

    protected:
        bool checkedHasNext() {
            if (!valid) HashCore::nestedUse();
            return index < map->size;
        }
        int32_t advance() {
            // The end is tested before validity here, so an invalidated walk already at the end
            // reports a missing element, whereas checkedHasNext reports the nested use.
            if (index >= map->size) throw NoElementException(toText(index));
            if (!valid) HashCore::nestedUse();
            return index++;
        }
        // Removes the entry last returned; the walk goes on with the entry that took its position.
        void removeLast() {
            // index is one past the entry last returned, so 0 means that nothing has been returned
            // yet and the error names -1.
            if (index <= 0) throw IndexException(toText(index - 1));
            // Stepping back first makes the walk revisit the position. After position 2 was
            // returned, index goes from 3 to 2, and the next read there finds the old entry 3 in
            // an ordered map or the former last entry in an unordered one, so no entry is missed.
            map->removeIndex(--index);
        }
    };

    class Entries : public Cursor, public Iterator<Entry>, public Iterable<Entry> {
    public:
        using Item = Entry;
        // One object reused by each next() call: a caller that wants to keep an entry must copy
        // its key and value before advancing.
        Entry entry;
        explicit Entries(ArrayMap *map) : Cursor(map) {}
        bool hasNext() override { return this->checkedHasNext(); }
        Entry &next() override {
            int32_t i = this->advance();
            entry.key = this->map->keys_[i];
            entry.value = this->map->values_[i];
            return entry;
        }
        void remove() override { this->removeLast(); }
        // Returns this same iterator at its current position, not a fresh walk. It must already be
        // owned by a shared pointer, as shared_from_this requires.
        Ref<Iterator<Entry>> iterator() override { return std::static_pointer_cast<Entries>(this->shared_from_this()); }
    };

    // Keys (the key array) or Values (the value array).
    template <class T, bool ofKeys> class Items : public Cursor, public Iterator<T>, public Iterable<T> {
    public:
        using Item = T;
        explicit Items(ArrayMap *map) : Cursor(map) {}
        bool hasNext() override { return this->checkedHasNext(); }
        // The reference points into the map's own storage: assigning through it changes the map,
        // and a resize leaves it dangling.
        T &next() override { return this->items()[this->advance()]; }
        void remove() override { this->removeLast(); }
        Ref<Iterator<T>> iterator() override { return std::static_pointer_cast<Items>(this->shared_from_this()); }

    private:
        std::vector<T> &items() const {
            // The choice has to be made at compile time, because K and V may differ and the branch
            // not taken would then return the wrong vector type.
            if constexpr (ofKeys)
                return this->map->keys_;
            else
                return this->map->values_;
        }

    public:
        // The remaining items, without moving the iterator.
        virtual Ref<Array<T>> toArray() {
            // With index 2 in a map of 5, this takes 3 items starting at position 2.
            return make<Array<T>>(true, std::span<const T>(this->items()), this->index, this->map->size - this->index);
        }
        virtual Array<T> &toArray(Array<T> &array) {
            // Adds to whatever the caller's array already holds, and leaves the iterator where it
            // is.
            array.addAll(std::span<const T>(this->items()), this->index, this->map->size - this->index);
            return array;
        }
    };
    using Keys = Items<K, true>;
    using Values = Items<V, false>;

    // The length of this vector is the capacity, not the entry count; use size for the latter.
    std::vector<K> keys_;
    std::vector<V> values_;
    int32_t size = 0;
    bool ordered = true;

    ArrayMap() : ArrayMap(true, 16) {}
    explicit ArrayMap(int32_t capacity) : ArrayMap(true, capacity) {}
    // Members are initialized in declaration order, so checkCapacity refuses a negative capacity
    // while building keys_, before the unchecked cast for values_. Keep keys_ declared first.
    ArrayMap(bool ordered, int32_t capacity)
        : keys_(static_cast<size_t>(ArrayErrors::checkCapacity(capacity))), values_(static_cast<size_t>(capacity)),
          ordered(ordered) {}
    // A copy of the other map's entries, with capacity equal to its size.
    explicit ArrayMap(const ArrayMap &other) : ArrayMap(other.ordered, other.size) {
        // Only entries and the order flag are carried over. The cached iterators start out fresh,
        // since those of the other map point at that map.
        std::copy_n(other.keys_.begin(), other.size, keys_.begin());
        std::copy_n(other.values_.begin(), other.size, values_.begin());
        size = other.size;
    }

    // The typed forms: C++ maps are typed already, so these only keep the order and capacity they choose
    // (unordered with 16 entries by default).
    static Ref<ArrayMap> of() { return make<ArrayMap>(false, 16); }
    static Ref<ArrayMap> of(bool ordered, int32_t capacity) { return make<ArrayMap>(ordered, capacity); }

    int32_t capacity() const { return static_cast<int32_t>(keys_.size()); }

    // The position where the value now stands: replaced in place, or appended.
    int32_t put(const K &key, const V &value) {
        int32_t i = indexOfKey(key);
        if (i == -1) {
            // The append needs a free slot at position size, so growth comes first: a full map of
            // 16 goes to 28.
            if (size == capacity()) grow();
            i = size++;
        }
        // The key is stored even when an equal one was found, so the map then holds the caller's
        // key instead of the earlier one.
        keys_[i] = key;
        values_[i] = value;
        return i;
    }

    // Places the entry at index (counted after the key's old entry is removed).
    int32_t put(const K &key, const V &value, int32_t index) {
        int32_t existing = indexOfKey(key);
        // Checked first, so that a bad index never loses the key's old entry.
        int32_t limit = existing != -1 ? size - 1 : size;
        // With 4 entries the limit is 3 if the key is present, since its removal leaves 3 and
        // index 3 then means the end; it is 4 if the key is absent.
        if (index < 0 || index > limit) throw IndexException(toText(index));
        if (existing != -1)
            removeIndex(existing);
        else if (size == capacity())
            grow();
        // Growth is needed only for a new key, because a removal has already freed a slot. The
        // shift runs from the back so that no entry is overwritten before it has moved.
        std::move_backward(keys_.begin() + index, keys_.begin() + size, keys_.begin() + size + 1);
        std::move_backward(values_.begin() + index, values_.begin() + size, values_.begin() + size + 1);
        keys_[index] = key;
        values_[index] = value;
        size++;
        return index;
    }

    void putAll(const ArrayMap &map) { putAll(map, 0, map.size); }
    // Appends the other map's entries offset ... offset + length - 1 without looking for present keys.
    void putAll(const ArrayMap &map, int32_t offset, int32_t length) {
        HashCore::checkRange(offset, length, map.size);
        // The sum check alone doesn't rule out a negative part, so each is refused here before it
        // is used as a copy position or count.
        if (offset < 0 || length < 0) ArrayErrors::rangeOutOfBounds(offset, length, map.size);
        int32_t needed = ArrayErrors::sizeNeeded(size, length);
        // An exact fit also grows: 10 entries plus 6 need 16, and a capacity of 16 is then raised
        // to 28.
        if (needed >= capacity()) resize(std::max(8, ArrayErrors::grown(needed, 1.75f)));
        // The source positions are taken after the resize, so a map may be added to itself: its
        // entries are read from the new storage, and the target begins past them. size changes
        // only once both copies are done.
        std::copy_n(map.keys_.begin() + offset, length, keys_.begin() + size);
        std::copy_n(map.values_.begin() + offset, length, values_.begin() + size);
        size += length;
    }

    // Lookups by key take the last matching position.
    V get(const K &key) const { return get(key, nullValue<V>()); }
    V get(const K &key, const V &defaultValue) const {
        // The default stands in only for an absent key; a stored null value is returned as null.
        int32_t i = lastIndexOfKey(key);
        return i >= 0 ? values_[i] : defaultValue;
    }
    // The key of the last entry holding the value, or null.
    K getKey(const V &value, bool identity) const {
        // Searches from the end, so the latest of several equal values wins. A null result may
        // also be a null key stored with that value.
        for (int32_t i = size - 1; i >= 0; i--)
            if (matches(value, values_[i], identity)) return keys_[i];
        return nullValue<K>();
    }

    K getKeyAt(int32_t index) const { return keys_[checkIndex(index)]; }
    V getValueAt(int32_t index) const { return values_[checkIndex(index)]; }
    K firstKey() const {
        if (size == 0) throw StateException("Map is empty.");
        return keys_[0];
    }
    V firstValue() const {
        if (size == 0) throw StateException("Map is empty.");
        return values_[0];
    }
    // The caller must keep keys unique. After setKey(1, a) on keys [a, b], get(a) reads position 1
    // while put(a, v) writes position 0.
    void setKey(int32_t index, const K &key) { keys_[checkIndex(index)] = key; }
    void setValue(int32_t index, const V &value) { values_[checkIndex(index)] = value; }

    void insert(int32_t index, const K &key, const V &value) {
        // index may equal size, which appends.
        if (index > size) throw IndexException(toText(index));
        if (index < 0) ArrayErrors::outOfBounds(index, capacity());
        if (size == capacity()) grow();
        if (ordered) {
            std::move_backward(keys_.begin() + index, keys_.begin() + size, keys_.begin() + size + 1);
            std::move_backward(values_.begin() + index, values_.begin() + size, values_.begin() + size + 1);
        } else {
            // The displaced entry goes to the end instead of shifting the rest: inserting x at 0
            // in [a, b, c] gives [x, b, c, a]. When index equals size, this copies a slot onto
            // itself and the new entry then fills it.
            keys_[size] = keys_[index];
            values_[size] = values_[index];
        }
        size++;
        keys_[index] = key;
        values_[index] = value;
    }

    bool containsKey(const K &key) const { return lastIndexOfKey(key) >= 0; }
    bool containsValue(const V &value, bool identity) const {
        for (int32_t i = size - 1; i >= 0; i--)
            if (matches(value, values_[i], identity)) return true;
        return false;
    }
    int32_t indexOfKey(const K &key) const {
        for (int32_t i = 0; i < size; i++)
            if (matches(key, keys_[i], false)) return i;
        return -1;
    }
    int32_t indexOfValue(const V &value, bool identity) const {
        for (int32_t i = 0; i < size; i++)
            if (matches(value, values_[i], identity)) return i;
        return -1;
    }

    V removeKey(const K &key) {
        int32_t i = indexOfKey(key);
        if (i == -1) return nullValue<V>();
        // Copied out first, because removeIndex overwrites the slot. A null result can mean either
        // an absent key or a stored null.
        V value = values_[i];
        removeIndex(i);
        return value;
    }
    bool removeValue(const V &value, bool identity) {
        int32_t i = indexOfValue(value, identity);
        if (i == -1) return false;
        removeIndex(i);
        return true;
    }
    void removeIndex(int32_t index) {
        checkIndex(index);
        // Lowered first, so that size now names the old last position. Removing index 1 of 4 moves
        // entries 2 and 3 down when ordered, or copies entry 3 into position 1 when unordered;
        // both leave slot 3 to be cleared.
        size--;
        if (ordered) {
            std::move(keys_.begin() + index + 1, keys_.begin() + size + 1, keys_.begin() + index);
            std::move(values_.begin() + index + 1, values_.begin() + size + 1, values_.begin() + index);
        } else {
            keys_[index] = keys_[size];
            values_[index] = values_[size];
        }
        // Without this the vacated slot would keep a reference to an object the map no longer
        // holds.
        keys_[size] = nullValue<K>();
        values_[size] = nullValue<V>();
    }

    bool notEmpty() const { return size > 0; }
    bool isEmpty() const { return size == 0; }
    K peekKey() const { return keys_[checkPeek()]; }
    V peekValue() const { return values_[checkPeek()]; }

    void clear(int32_t maximumCapacity) {
        if (capacity() <= maximumCapacity) {
            clear();
            return;
        }
        // Reached only when the storage exceeds the limit. A negative limit is refused before size
        // is touched, so the entries survive the error.
        ArrayErrors::checkCapacity(maximumCapacity);
        // Must precede resize, which would otherwise refuse a capacity below the entry count and
        // move entries that are being dropped.
        size = 0;
        resize(maximumCapacity);
    }
    void clear() {
        // Filling up to size is enough, since slots past it were cleared when they were vacated or
        // were never filled. Capacity is kept.
        std::fill_n(keys_.begin(), size, nullValue<K>());
        std::fill_n(values_.begin(), size, nullValue<V>());
        size = 0;
    }
    void shrink() {
        if (capacity() != size) resize(size);
    }
    void ensureCapacity(int32_t additionalCapacity) {
        if (additionalCapacity < 0)
            throw ArgumentException("additionalCapacity must be >= 0: " + toText(additionalCapacity));
        int32_t needed = wrapAdd(size, additionalCapacity);
        // Takes the largest of three: 10 entries with 10 more wanted in a capacity of 16 compare
        // 8, 20 and 17, so the new capacity is 20.
        if (needed > capacity()) resize(std::max({8, needed, ArrayErrors::grown(size, 1.75f)}));
    }
    // Reallocates both arrays; a size that cannot hold the entries is refused.
    void resize(int32_t newSize) {
        if (newSize < size) ArrayErrors::belowSize(newSize, size);
        // Both vectors are allocated before anything is moved, so a failed allocation leaves the
        // map as it was. References into the old storage end with the swap below.
        std::vector<K> keys(static_cast<size_t>(newSize));
        std::vector<V> values(static_cast<size_t>(newSize));
        std::move(keys_.begin(), keys_.begin() + size, keys.begin());
        std::move(values_.begin(), values_.begin() + size, values.begin());
        keys_ = std::move(keys);
        values_ = std::move(values);
    }

    void reverse() {
        // Half the size is enough, as each step swaps a pair: with 5 entries 0 and 4, then 1 and 3
        // trade places, and 2 stays.
        for (int32_t i = 0, last = size - 1, n = size / 2; i < n; i++) {
            std::swap(keys_[i], keys_[last - i]);
            std::swap(values_[i], values_[last - i]);
        }
    }
    // One draw of the shared generator per entry, the last with i = 0.
    void shuffle() {
        for (int32_t i = size - 1; i >= 0; i--) {
            // The same j must serve both swaps, or keys would part from their values. The draw at
            // i = 0 changes no entry but still advances the shared generator, so leaving it out
            // would alter later random results.
            int32_t j = SharedRandom::upTo(i);
            std::swap(keys_[i], keys_[j]);
            std::swap(values_[i], values_[j]);
        }
    }
    void truncate(int32_t newSize) {
        if (size <= newSize) return;
        if (newSize < 0) ArrayErrors::outOfBounds(newSize, capacity());
        // Clears the dropped entries so that their references are let go; the storage itself is
        // kept.
        std::fill(keys_.begin() + newSize, keys_.begin() + size, nullValue<K>());
        std::fill(values_.begin() + newSize, values_.begin() + size, nullValue<V>());
        size = newSize;
    }

    int32_t hashCode() const override {
        // A wrapping sum doesn't depend on entry order, which agrees with equalsWith ignoring
        // order. Weighting keys by 31 tells key from value: hashes 2 and 3 give 65, swapped they
        // give 95. Nulls add nothing.
        int32_t h = 0;
        for (int32_t i = 0; i < size; i++) {
            // A map holding itself is skipped rather than hashed forever.
            if (!isNull(keys_[i]) && !HashCore::isSelf(keys_[i], this)) h = wrapAdd(h, wrapMul(hashOf(keys_[i]), 31));
            if (!isNull(values_[i]) && !HashCore::isSelf(values_[i], this)) h = wrapAdd(h, hashOf(values_[i]));
        }
        return h;
    }

    bool equals(const Object *other) const override { return equalsWith(other, false); }
    // Identity applies to the values only; keys are still matched by their equals.
    bool equalsIdentity(const Object *other) const { return equalsWith(other, true); }

    std::string toString() const override {
        if (size == 0) return "{}";
        StringBuilder buffer(32);
        buffer.append('{');
        for (int32_t i = 0; i < size; i++) {
            if (i > 0) buffer.append(std::string_view(", "));
            // Gives text such as "{a=1, b=2}". itemText writes a map that holds itself as
            // "(this)", which would otherwise recurse without end.
            buffer.append(std::string_view(itemText(keys_[i])));
            buffer.append('=');
            buffer.append(std::string_view(itemText(values_[i])));
        }
        buffer.append('}');
        return buffer.toString();
    }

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

    // Range-for walks the positions directly and nests freely; entries() keeps the cached protocol.
    RangeCursor<ArrayMap, EntryRef<K, V>, std::optional<EntryRef<K, V>>> begin() const { return {this, -1}; }
    std::default_sentinel_t end() const { return {}; }

private:
    template <class, class, class> friend class RangeCursor;
    EntryRef<K, V> *readNext(int32_t &index, std::optional<EntryRef<K, V>> &scratch) const {
        // The walk starts at -1, so the first step lands on position 0; a null pointer marks the
        // end. size is read anew at each step, so entries appended during the walk are visited
        // too.
        if (++index >= size) return nullptr;
        return &scratch.emplace(EntryRef<K, V>{keys_[index], values_[index]});
    }

    // A null item matches only null; another item matches by its equals, or by identity when asked.
    template <class T> static bool matches(const T &item, const T &stored, bool identity) {
        // Null is settled before equalsOf or the identity test, so neither is asked to compare
        // from a null item.
        if (isNull(item)) return isNull(stored);
        return identity ? HashCore::same(item, stored) : equalsOf(item, stored);
    }

    int32_t lastIndexOfKey(const K &key) const {
        for (int32_t i = size - 1; i >= 0; i--)
            if (matches(key, keys_[i], false)) return i;
        return -1;
    }

    int32_t checkIndex(int32_t index) const {
        // An index past the entries is an error even if the storage has a slot there. A negative
        // one is reported against the capacity instead.
        if (index >= size) throw IndexException(toText(index));
        if (index < 0) ArrayErrors::outOfBounds(index, capacity());
        return index;
    }
    int32_t checkPeek() const {
        // Reports -1, the position that size - 1 would give for an empty map.
        if (size == 0) ArrayErrors::outOfBounds(-1, capacity());
        return size - 1;
    }

    // The floor of 8 matters for tiny maps: 1.75 times 0 or 1 is cut back to the same number, so
    // without it they would gain no slot.
    void grow() { resize(std::max(8, ArrayErrors::grown(size, 1.75f))); }

    template <class T> std::string itemText(const T &item) const {
        return HashCore::isSelf(item, this) ? "(this)" : textOf(item);
    }

    bool equalsWith(const Object *object, bool identity) const {
        if (object == this) return true;
        // Only a map with the same key and value types passes the cast. Equal sizes are then
        // required, because the loop looks up this map's keys alone and would miss extra entries
        // in the other.
        auto *other = dynamic_cast<const ArrayMap *>(object);
        if (other == nullptr || other->size != size) return false;
        for (int32_t i = 0; i < size; i++) {
            // An absent key never matches, not even a null value.
            int32_t j = other->lastIndexOfKey(keys_[i]);
            if (j < 0) return false;
            const V &mine = values_[i], &theirs = other->values_[j];
            if (isNull(mine) ? !isNull(theirs) : identity ? !HashCore::same(mine, theirs) : !equalsOf(mine, theirs))
                return false;
        }
        return true;
    }

    // Each kind has a pair of its own, so handing out a keys iterator leaves a running values or
    // entries walk alone.
    HashCore::IteratorPair<Entries> entryIterators_;
    HashCore::IteratorPair<Values> valueIterators_;
    HashCore::IteratorPair<Keys> keyIterators_;
};

} // namespace vuz
