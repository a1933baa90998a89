#pragma once
// The engine's general hash map from object keys to object values: an open-addressing table that allocates
// nothing per entry and iterates through cached iterators, in table-slot order.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "vuz/utils/HashTable.h"
#include "vuz/utils/Iterator.h"
#include "vuz/utils/Object.h"
#include "vuz/utils/ObjectTraits.h"

namespace vuz {

template <class K, class V> class ObjectMap : public Object, public HashTable<K, V, HashCore::Keys::Object, true> {
    using Table = HashTable<K, V, HashCore::Keys::Object, true>;

public:
    class Entry : public Object {
    public:
        K key{};
        V value{};
        std::string toString() const override { return textOf(key) + "=" + textOf(value); }
    };

    using MapIterator = typename Table::template MapWalk<ObjectMap>;
    using Entries = typename Table::template EntryWalk<ObjectMap, Entry>;
    using Keys = typename Table::template ItemWalk<ObjectMap, K, true>;
    using Values = typename Table::template ItemWalk<ObjectMap, V, false>;

    ObjectMap() : ObjectMap(51, 0.8f) {}
    explicit ObjectMap(int32_t initialCapacity) : ObjectMap(initialCapacity, 0.8f) {}
    ObjectMap(int32_t initialCapacity, float loadFactor) { this->initTable(initialCapacity, loadFactor); }
    // A copy of the other map's slots: the same placement and iteration order; its own iterators.
    explicit ObjectMap(const ObjectMap &other) : Object(), Table(other) {}

    // Where the key is, or where it would be stored; a subclass may search another way.
    virtual typename Table::KeySlot locateKey(const K &key) const { return this->lookup(key); }

    // Returns the value replaced, or null when the key is new (the stored key object stays).
    virtual V put(const K &key, const V &value) {
        auto at = locateKey(key);
        if (at.found()) return std::exchange(this->valueTable[at.index], value);
        int32_t i = this->storeKey(at, key);
        this->valueTable[i] = value;
        this->countInsertion();
        return nullValue<V>();
    }

    void putAll(const ObjectMap &other) {
        this->ensureCapacity(other.size);
        for (int32_t i = 0, n = other.tableLength(); i < n; i++)
            if (other.occupied(i)) put(other.keyTable[i], other.valueTable[i]);
    }

    V get(const K &key) const {
        int32_t i = locateKey(key).index;
        return i >= 0 ? this->valueTable[i] : nullValue<V>();
    }
    V get(const K &key, const V &defaultValue) const {
        int32_t i = locateKey(key).index;
        return i >= 0 ? this->valueTable[i] : defaultValue;
    }

    virtual V remove(const K &key) {
        int32_t i = locateKey(key).index;
        if (i < 0) return nullValue<V>();
        V old = std::move(this->valueTable[i]);
        this->removeAt(i);
        return old;
    }

    bool containsValue(const V &value, bool identity) const { return findSlot(value, identity) >= 0; }
    bool containsKey(const K &key) const { return locateKey(key).found(); }
    // A key mapped to the value (the one in the highest slot), or null.
    K findKey(const V &value, bool identity) const {
        int32_t i = findSlot(value, identity);
        return i >= 0 ? this->keyTable[i] : nullValue<K>();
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
            // A map holding itself is skipped rather than hashed forever.
            if (!HashCore::isSelf(this->keyTable[i], this)) h = wrapAdd(h, hashOf(this->keyTable[i]));
            const V &v = this->valueTable[i];
            if (!isNull(v) && !HashCore::isSelf(v, this)) h = wrapAdd(h, hashOf(v));
        }
        return h;
    }

    bool equals(const Object *other) const override { return equalsWith(other, false); }
    bool equalsIdentity(const Object *other) const { return equalsWith(other, true); }

    std::string toString() const override { return toString(", ", true); }
    virtual std::string toString(const std::string &separator) const { return toString(separator, false); }
    // Entries from the last slot down to slot 0, the reverse of iteration order.
    virtual std::string toString(const std::string &separator, bool braces) const {
        if (this->size == 0) return braces ? "{}" : "";
        std::string buffer;
        buffer.reserve(32);
        if (braces) buffer += '{';
        this->appendSlots(buffer, separator, true, [this](std::string &out, int32_t i) {
            out += itemText(this->keyTable[i]);
            out += '=';
            out += itemText(this->valueTable[i]);
        });
        if (braces) buffer += '}';
        return buffer;
    }

    virtual Ref<Entries> iterator() { return entries(); }
    virtual Ref<Entries> entries() {
        return entryIterators_.handOut([this] { return make<Entries>(this); });
    }
    virtual Ref<Values> values() {
        return valueIterators_.handOut([this] { return make<Values>(this); });
    }
    virtual Ref<Keys> keys() {
        return keyIterators_.handOut([this] { return make<Keys>(this); });
    }

    // Range-for walks the slots (or the order a subclass keeps) directly and nests freely; entries() keeps
    // the cached protocol.
    RangeCursor<ObjectMap, EntryRef<K, V>, std::optional<EntryRef<K, V>>> begin() const { return {this, -2}; }
    std::default_sentinel_t end() const { return {}; }

protected:
    // The insertion order a subclass keeps, which range-for then follows instead of the slots.
    const Array<K> *order_ = nullptr;

    template <class T> std::string itemText(const T &item) const {
        return HashCore::isSelf(item, this) ? "(this)" : textOf(item);
    }

    HashCore::IteratorPair<Entries> entryIterators_;
    HashCore::IteratorPair<Values> valueIterators_;
    HashCore::IteratorPair<Keys> keyIterators_;

private:
    template <class, class, class> friend class RangeCursor;
    EntryRef<K, V> *readNext(int32_t &position, std::optional<EntryRef<K, V>> &scratch) const {
        if (order_ == nullptr) return this->nextEntry(position, scratch);
        position = std::max(position, -1) + 1;
        if (position >= order_->size) return nullptr;
        const K &key = order_->items[position];
        return &scratch.emplace(EntryRef<K, V>{key, this->valueTable[locateKey(key).index]});
    }

    // The highest occupied slot whose value matches, or -1.
    int32_t findSlot(const V &value, bool identity) const {
        return this->lastSlotWhere([&](int32_t i) {
            const V &v = this->valueTable[i];
            return isNull(value) ? isNull(v) : identity ? HashCore::same(v, value) : equalsOf(value, v);
        });
    }

    bool equalsWith(const Object *object, bool identity) const {
        if (object == this) return true;
        auto *other = dynamic_cast<const ObjectMap *>(object);
        if (other == nullptr || other->size != this->size) return false;
        for (int32_t i = 0, n = this->tableLength(); i < n; i++) {
            if (!this->occupied(i)) continue;
            // An absent key never matches, not even a null value.
            int32_t j = other->locateKey(this->keyTable[i]).index;
            if (j < 0) return false;
            const V &v = this->valueTable[i];
            const V &o = other->valueTable[j];
            if (isNull(v) ? !isNull(o) : identity ? !HashCore::same(v, o) : !equalsOf(v, o)) return false;
        }
        return true;
    }
};

} // namespace vuz
