#pragma once
// The game's own growable array: its growth rule, search directions, removeAll flag and random draws are
// the game's settled behaviour (seeded builds depend on them), and each array keeps one cached iterator.
//
//     utility::Array<Ref<Tile>> tiles(false, 16); // unordered: a removal moves the last item into the hole
//     for (auto it = &tiles.iterator(); it->hasNext();) use(it->next()); // the one shared iterator

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/utility/ArrayErrors.h"
#include "vuz/math/MathUtils.h"
#include "vuz/utils/Array.h" // the shared sorter needs the engine array complete
#include "vuz/utils/Comparator.h"
#include "vuz/utils/Exceptions.h"
#include "vuz/utils/Object.h"
#include "vuz/utils/ObjectTraits.h"
#include "vuz/utils/Sort.h"
#include "vuz/utils/Text.h"

namespace zerel::utility {

template <class T> class Array : public vuz::Object {
public:
    // Walks its array from the front; shared by every caller of Array::iterator().
    class ArrayIterator {
    public:
        explicit ArrayIterator(Array &array) : array(&array) {}
        bool hasNext() const { return index < array->size; }
        T &next() {
            if (index >= array->size) ArrayErrors::noElement(index);
            return array->items[index++];
        }
        // Removes the item last returned.
        void remove() {
            index--;
            array->removeIndex(index);
        }
        void reset() { index = 0; }
        Array *array;
        int32_t index = 0;
    };

    // A second, separate iterator over an array, for a walk nested in another.
    class ArrayIterable {
    public:
        explicit ArrayIterable(Array &array) : iterator_(array) {}
        ArrayIterator &iterator() {
            iterator_.reset();
            return iterator_;
        }

    private:
        ArrayIterator iterator_;
    };

    // Storage (its length is the capacity; slots from size on hold no reference), size and order flag.
    std::vector<T> items;
    int32_t size = 0;
    bool ordered = true;

    // Construction
    Array() : Array(true, 16) {}
    explicit Array(bool ordered) : Array(ordered, 16) {}
    explicit Array(int32_t capacity) : Array(true, capacity) {}
    Array(bool ordered, int32_t capacity) : ordered(ordered) {
        if (capacity < 0) ArrayErrors::illegalCapacity(capacity);
        items.resize(static_cast<size_t>(capacity));
    }
    explicit Array(const Array &other) : Array(other.ordered, other.size) {
        std::copy_n(other.items.begin(), other.size, items.begin());
        size = other.size;
    }
    explicit Array(std::span<const T> source) : Array(true, source) {}
    Array(bool ordered, std::span<const T> source) : Array(ordered, static_cast<int32_t>(source.size())) {
        std::copy(source.begin(), source.end(), items.begin());
        size = static_cast<int32_t>(source.size());
    }

    // Queries
    int32_t getSize() const { return size; }
    bool isEmpty() const { return size == 0; }
    int32_t capacity() const { return static_cast<int32_t>(items.size()); }

    const T &get(int32_t index) const {
        checkIndex(index);
        return items[index];
    }
    bool contains(const T &value) const { return contains(value, false); }
    bool contains(const T &value, bool identity) const {
        for (int32_t i = size - 1; i >= 0; i--)
            if (matches(value, items[i], identity)) return true;
        return false;
    }
    int32_t indexOf(const T &value, bool identity) const {
        for (int32_t i = 0; i < size; i++)
            if (matches(value, items[i], identity)) return i;
        return -1;
    }
    int32_t lastIndexOf(const T &value, bool identity) const {
        for (int32_t i = size - 1; i >= 0; i--)
            if (matches(value, items[i], identity)) return i;
        return -1;
    }
    const T &peek() const {
        if (size == 0) ArrayErrors::index(-1);
        return items[size - 1];
    }
    // Slot 0 whatever the size: an emptied array gives the null value.
    const T &first() const {
        if (items.empty()) ArrayErrors::index(0);
        return items[0];
    }
    // One draw of the shared generator unless the array is empty.
    T random() const {
        if (size == 0) return vuz::nullValue<T>();
        return items[vuz::MathUtils::random(0, size - 1)];
    }
    std::vector<T> toArray() const { return std::vector<T>(items.begin(), items.begin() + size); }

    // Changes
    bool add(T value) {
        if (size == capacity()) resize(std::max(8, grown(size)));
        items[size++] = std::move(value);
        return true;
    }
    void addAll(const Array &other) { addAll(other, 0, other.size); }
    void addAll(const Array &other, int32_t start, int32_t count) {
        if (int64_t{start} + count > other.size) ArrayErrors::rangeAboveSize(start, count, other.size);
        addAll(std::span<const T>(other.items), start, count);
    }
    void addAll(std::span<const T> source) { addAll(source, 0, static_cast<int32_t>(source.size())); }
    void addAll(std::span<const T> source, int32_t start, int32_t count) {
        if (start < 0 || count < 0 || int64_t{start} + count > static_cast<int64_t>(source.size()))
            ArrayErrors::sourceOutOfBounds(start, count, int32_t(source.size()));
        // The source may be this array's own storage, which growing replaces.
        std::vector<T> copied(source.begin() + start, source.begin() + start + count);
        int32_t needed = size + count;
        if (needed > capacity()) resize(std::max(8, grown(needed)));
        std::move(copied.begin(), copied.end(), items.begin() + size);
        size = needed;
    }
    void set(int32_t index, T value) {
        checkIndex(index);
        items[index] = std::move(value);
    }
    void insert(int32_t index, T value) {
        if (index < 0 || index > size) ArrayErrors::aboveSize(index, size);
        if (size == capacity()) resize(std::max(8, grown(size)));
        if (ordered)
            std::move_backward(items.begin() + index, items.begin() + size, items.begin() + size + 1);
        else
            items[size] = std::move(items[index]);
        size++;
        items[index] = std::move(value);
    }
    void swap(int32_t first, int32_t second) {
        checkIndex(first);
        checkIndex(second);
        std::swap(items[first], items[second]);
    }
    // Removes the first item from the front that the value equals (a null value: the first null slot).
    bool remove(const T &value) {
        for (int32_t i = 0; i < size; i++)
            if (matches(value, items[i], false)) {
                removeIndex(i);
                return true;
            }
        return false;
    }
    void removeAllInstances(const T &value) {
        while (remove(value)) {
        }
    }
    bool removeValue(const T &value, bool identity) {
        int32_t index = indexOf(value, identity);
        if (index == -1) return false;
        removeIndex(index);
        return true;
    }
    T poll() { return removeIndex(0); }
    T removeIndex(int32_t index) {
        checkIndex(index);
        T value = std::move(items[index]);
        size--;
        if (ordered)
            std::move(items.begin() + index + 1, items.begin() + size + 1, items.begin() + index);
        else if (index != size)
            items[index] = std::move(items[size]);
        items[size] = vuz::nullValue<T>();
        return value;
    }
    // Each item of other removes at most one item here: with equality the first it equals, otherwise the
    // very same object. (The opposite sense of the identity flag of the searches.)
    bool removeAll(const Array &other, bool equality) {
        int32_t startSize = size;
        for (int32_t i = 0, n = other.size; i < n; i++) {
            const T &item = other.get(i);
            for (int32_t ii = 0; ii < size; ii++)
                if (equality ? matches(item, items[ii], false) : item == items[ii]) {
                    removeIndex(ii);
                    break;
                }
        }
        return size != startSize;
    }
    T pop() {
        if (size == 0) ArrayErrors::index(-1);
        --size;
        T item = std::move(items[size]);
        items[size] = vuz::nullValue<T>();
        return item;
    }
    void clear() {
        std::fill(items.begin(), items.begin() + size, vuz::nullValue<T>());
        size = 0;
    }
    std::vector<T> &shrink() { return resize(size); }
    std::vector<T> &ensureCapacity(int32_t additional) {
        int32_t needed = size + additional;
        if (needed >= capacity()) resize(std::max(8, needed));
        return items;
    }
    std::vector<T> &resize(int32_t newCapacity) {
        std::vector<T> grownItems(static_cast<size_t>(newCapacity));
        std::move(items.begin(), items.begin() + std::min(size, newCapacity), grownItems.begin());
        items = std::move(grownItems);
        return items;
    }
    void sort() { vuz::Sort<T>::instance().sort(std::span<T>(items), 0, size); }
    void sort(const vuz::Comparator<T> &comparator) {
        vuz::Sort<T>::instance().sort(std::span<T>(items), comparator, 0, size);
    }
    void reverse() {
        for (int32_t i = 0, lastIndex = size - 1, n = size / 2; i < n; i++)
            std::swap(items[i], items[lastIndex - i]);
    }
    // Exactly one draw per item, from the last index down to 0 inclusive.
    void shuffle() {
        for (int32_t i = size - 1; i >= 0; i--) {
            int32_t j = vuz::MathUtils::random(i);
            std::swap(items[i], items[j]);
        }
    }
    // The array's one iterator, reset to the start.
    ArrayIterator &iterator() {
        if (!iterator_) iterator_ = std::make_unique<ArrayIterator>(*this);
        iterator_->reset();
        return *iterator_;
    }
    void truncate(int32_t newSize) {
        if (size <= newSize) return;
        std::fill(items.begin() + newSize, items.begin() + size, vuz::nullValue<T>());
        size = newSize;
    }

    // Range-for walks the storage directly, without touching the cached iterator.
    T *begin() { return items.data(); }
    T *end() { return items.data() + size; }
    const T *begin() const { return items.data(); }
    const T *end() const { return items.data() + size; }

    // Object overrides: the order flag is not compared.
    bool equals(const vuz::Object *object) const override {
        if (object == this) return true;
        auto other = dynamic_cast<const Array *>(object);
        if (!other || other->size != size) return false;
        for (int32_t i = 0; i < size; i++)
            if (!vuz::equalsOf(items[i], other->items[i])) return false;
        return true;
    }
    std::string toString() const override {
        if (size == 0) return "[]";
        return "[" + toString(", ") + "]";
    }
    std::string toString(const std::string &separator) const {
        std::string text;
        for (int32_t i = 0; i < size; i++) {
            if (i > 0) text += separator;
            text += vuz::textOf(items[i]);
        }
        return text;
    }

private:
    static int32_t grown(int32_t n) { return vuz::toInt(static_cast<float>(n) * 1.75f); }
    void checkIndex(int32_t index) const {
        if (index >= size || index < 0) ArrayErrors::index(index);
    }
    // With identity, or for a null value, only the very same reference matches; else value.equals(item).
    static bool matches(const T &value, const T &item, bool identity) {
        if (identity || vuz::isNull(value)) return value == item;
        return vuz::equalsOf(value, item);
    }

    std::unique_ptr<ArrayIterator> iterator_;
};

} // namespace zerel::utility
