#pragma once
// An ObjectMap that also remembers insertion order: lookups use the table, while iteration, the text form
// and positional operations follow an ordered Array of the keys.

#include <cstdint>
#include <string>
#include <utility>

#include "vuz/utils/Array.h"
#include "vuz/utils/ObjectMap.h"

namespace vuz {

template <class K, class V> class OrderedMap : public ObjectMap<K, V> {
    using Base = ObjectMap<K, V>;

public:
    using typename Base::Entries;
    using typename Base::Entry;
    using typename Base::Keys;
    using typename Base::Values;

    // The ordered iterators share this position logic: nextIndex is the next position in the order.
    template <class Walk> class OrderedWalk : public Walk {
    public:
        Array<K> *keys;

        explicit OrderedWalk(OrderedMap *map) : Walk(map), keys(map->keys_.get()) { OrderedWalk::reset(); }

        void reset() override {
            this->currentIndex = -1;
            this->nextIndex = 0;
            this->hasNext_ = this->map->size > 0;
        }

    protected:
        OrderedMap *ordered() const { return static_cast<OrderedMap *>(this->map); }
        // The position about to be returned.
        int32_t advanceInOrder() {
            this->checkNext();
            this->currentIndex = this->nextIndex++;
            this->hasNext_ = this->nextIndex < this->map->size;
            return this->currentIndex;
        }
        void checkCurrent() const {
            if (this->currentIndex < 0) HashCore::removeWithoutNext();
        }
        // Removes the entry at the position last returned; the walk goes on from that position.
        void removeCurrentPosition() {
            checkCurrent();
            ordered()->removeIndex(this->currentIndex);
            this->nextIndex = this->currentIndex;
            this->currentIndex = -1;
        }
    };

    class OrderedMapEntries : public OrderedWalk<Entries> {
    public:
        using OrderedWalk<Entries>::OrderedWalk;
        Entry &next() override {
            const K &key = this->keys->items[this->advanceInOrder()];
            this->entry.key = key;
            this->entry.value = this->map->get(key);
            return this->entry;
        }
        void remove() override {
            this->checkCurrent();
            this->map->remove(this->entry.key);
            this->nextIndex--;
            this->currentIndex = -1;
        }
    };

    class OrderedMapKeys : public OrderedWalk<Keys> {
    public:
        using OrderedWalk<Keys>::OrderedWalk;
        K &next() override { return this->keys->items[this->advanceInOrder()]; }
        void remove() override { this->removeCurrentPosition(); }
        Ref<Array<K>> toArray() override {
            auto array = make<Array<K>>(true, this->keys->size - this->nextIndex);
            toArray(*array);
            return array;
        }
        Array<K> &toArray(Array<K> &array) override {
            array.addAll(*this->keys, this->nextIndex, this->keys->size - this->nextIndex);
            this->nextIndex = this->keys->size;
            this->hasNext_ = false;
            return array;
        }
    };

    class OrderedMapValues : public OrderedWalk<Values> {
    public:
        using OrderedWalk<Values>::OrderedWalk;
        V &next() override {
            const K &key = this->keys->items[this->advanceInOrder()];
            return this->map->valueTable[this->map->locateKey(key).index];
        }
        void remove() override { this->removeCurrentPosition(); }
        Ref<Array<V>> toArray() override {
            auto array = make<Array<V>>(true, this->keys->size - this->nextIndex);
            toArray(*array);
            return array;
        }
        // Leaves the last entry of the order current, so that a following remove() removes it.
        Array<V> &toArray(Array<V> &array) override {
            int32_t n = this->keys->size;
            array.ensureCapacity(n - this->nextIndex);
            for (int32_t i = this->nextIndex; i < n; i++)
                array.add(this->map->get(this->keys->items[i]));
            this->currentIndex = n - 1;
            this->nextIndex = n;
            this->hasNext_ = false;
            return array;
        }
    };

    OrderedMap() : Base(), keys_(make<Array<K>>(16)) { this->order_ = keys_.get(); }
    explicit OrderedMap(int32_t initialCapacity) : Base(initialCapacity), keys_(make<Array<K>>(initialCapacity)) {
        this->order_ = keys_.get();
    }
    OrderedMap(int32_t initialCapacity, float loadFactor)
        : Base(initialCapacity, loadFactor), keys_(make<Array<K>>(initialCapacity)) {
        this->order_ = keys_.get();
    }
    explicit OrderedMap(const OrderedMap &other) : Base(other), keys_(make<Array<K>>(*other.keys_)) {
        this->order_ = keys_.get();
    }

    // A new key is appended to the order; an existing key keeps its position.
    V put(const K &key, const V &value) override {
        auto at = this->locateKey(key);
        if (at.found()) return std::exchange(this->valueTable[at.index], value);
        int32_t i = this->storeKey(at, key);
        this->valueTable[i] = value;
        keys_->add(key);
        this->countInsertion();
        return nullValue<V>();
    }

    using Base::putAll;
    using Base::toString;
    // Puts the other map's entries in its order.
    void putAll(const OrderedMap &map) {
        this->ensureCapacity(map.size);
        for (int32_t i = 0; i < map.keys_->size; i++) {
            const K &key = map.keys_->items[i];
            put(key, map.get(key));
        }
    }

    V remove(const K &key) override {
        // A copy: the key may be one of this map's own, which removing it from the order moves.
        K removed = key;
        keys_->removeValue(removed, false);
        return Base::remove(removed);
    }

    V removeIndex(int32_t index) { return Base::remove(keys_->removeIndex(index)); }

    // Replaces a key in place, keeping its value and position; false when after is present or before absent.
    bool alter(const K &before, const K &after) {
        if (this->containsKey(after)) return false;
        int32_t index = keys_->indexOf(before, false);
        if (index == -1) return false;
        Base::put(after, Base::remove(before));
        keys_->set(index, after);
        return true;
    }

    bool alterIndex(int32_t index, const K &after) {
        if (index < 0 || index >= this->size || this->containsKey(after)) return false;
        Base::put(after, Base::remove(keys_->get(index)));
        keys_->set(index, after);
        return true;
    }

    void clear(int32_t maximumCapacity) override {
        keys_->clear();
        Base::clear(maximumCapacity);
    }
    void clear() override {
        keys_->clear();
        Base::clear();
    }

    // The live order: reordering it changes the iteration order.
    Ref<Array<K>> orderedKeys() { return keys_; }

    std::string toString(const std::string &separator, bool braces) const override {
        if (this->size == 0) return braces ? "{}" : "";
        std::string buffer;
        buffer.reserve(32);
        if (braces) buffer += '{';
        for (int32_t i = 0; i < keys_->size; i++) {
            if (i > 0) buffer += separator;
            const K &key = keys_->items[i];
            buffer += this->itemText(key);
            buffer += '=';
            buffer += this->itemText(this->get(key));
        }
        if (braces) buffer += '}';
        return buffer;
    }

    Ref<Entries> iterator() override { return entries(); }
    Ref<Entries> entries() override {
        return this->entryIterators_.handOut([this] { return make<OrderedMapEntries>(this); });
    }
    Ref<Values> values() override {
        return this->valueIterators_.handOut([this] { return make<OrderedMapValues>(this); });
    }
    Ref<Keys> keys() override {
        return this->keyIterators_.handOut([this] { return make<OrderedMapKeys>(this); });
    }

private:
    Ref<Array<K>> keys_;
};

} // namespace vuz
