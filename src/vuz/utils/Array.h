#pragma once
// The engine's growable array of items: public storage and size for hot loops, ordered or unordered removal,
// allocation-free iteration through two cached iterators, stable sorting, selection and shuffling.

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

#include "vuz/utils/ArrayErrors.h"
#include "vuz/utils/Collections.h"
#include "vuz/utils/Comparator.h"
#include "vuz/utils/Iterator.h"
#include "vuz/utils/Numbers.h"
#include "vuz/utils/Object.h"
#include "vuz/utils/ObjectTraits.h"
#include "vuz/utils/Predicate.h"
#include "vuz/utils/Select.h"
#include "vuz/utils/SharedRandom.h"
#include "vuz/utils/Sort.h"
#include "vuz/utils/StringBuilder.h"
#include "vuz/utils/VuzRuntimeException.h"

namespace vuz {

template <class T> class Array : public Object, public Iterable<T> {
public:
    class ArrayIterator;
    class ArrayIterable;

    // The storage; its length is the capacity. Slots from size on always hold the null value.
    std::vector<T> items;
    int32_t size = 0;
    bool ordered = true;

    Array() : Array(true, 16) {}
    explicit Array(int32_t capacity) : Array(true, capacity) {}
    Array(bool ordered, int32_t capacity)
        : items(static_cast<size_t>(ArrayErrors::checkCapacity(capacity))), ordered(ordered) {}
    // A copy of the other array's items, with capacity equal to its size.
    explicit Array(const Array &other) : Array(other.ordered, std::span<const T>(other.items), 0, other.size) {}
    explicit Array(std::span<const T> array) : Array(true, array, 0, static_cast<int32_t>(array.size())) {}
    Array(bool ordered, std::span<const T> array, int32_t start, int32_t count) : Array(ordered, count) {
        checkSourceRange(array, start, count);
        std::copy_n(array.begin() + start, count, items.begin());
        size = count;
    }

    static Ref<Array> of() { return make<Array>(); }
    static Ref<Array> of(bool ordered, int32_t capacity) { return make<Array>(ordered, capacity); }
    static Ref<Array> with(std::initializer_list<T> array) {
        return make<Array>(std::span<const T>(array.begin(), array.size()));
    }

    bool equals(const Object *object) const override { return equalsWith(object, false); }

    int32_t hashCode() const override {
        if (!ordered) return Object::identityHashCode(this);
        int32_t h = 1;
        for (int32_t i = 0; i < size; i++) {
            h = wrapMul(31, h);
            if (!isNull(items[i])) h = wrapAdd(h, hashOf(items[i]));
        }
        return h;
    }

    std::string toString() const override { return ArrayErrors::bracketedText(size, this, &appendItemAt); }

    void add(T value) {
        // The size is written after the item: an item of the size's own type could otherwise alias it and
        // force a reload on every add.
        int32_t n = size;
        if (n == capacity()) [[unlikely]]
            resize(std::max(8, ArrayErrors::grown(n, 1.75f)));
        items[n] = std::move(value);
        size = n + 1;
    }

    void add(T value1, T value2) {
        if (size + 1 >= capacity()) resize(std::max(8, ArrayErrors::grown(size, 1.75f)));
        items[size] = std::move(value1);
        items[size + 1] = std::move(value2);
        size += 2;
    }

    void add(T value1, T value2, T value3) {
        if (size + 2 >= capacity()) resize(std::max(8, ArrayErrors::grown(size, 1.75f)));
        items[size] = std::move(value1);
        items[size + 1] = std::move(value2);
        items[size + 2] = std::move(value3);
        size += 3;
    }

    void add(T value1, T value2, T value3, T value4) {
        if (size + 3 >= capacity()) resize(std::max(8, ArrayErrors::grown(size, 1.8f)));
        items[size] = std::move(value1);
        items[size + 1] = std::move(value2);
        items[size + 2] = std::move(value3);
        items[size + 3] = std::move(value4);
        size += 4;
    }

    void addAll(const Array &array) { addAll(std::span<const T>(array.items), 0, array.size); }

    void addAll(const Array &array, int32_t start, int32_t count) {
        if (int64_t{start} + count > array.size) ArrayErrors::rangeAboveSize(start, count, array.size);
        addAll(std::span<const T>(array.items), start, count);
    }

    void addAll(std::span<const T> array) { addAll(array, 0, static_cast<int32_t>(array.size())); }

    void addAll(std::span<const T> array, int32_t start, int32_t count) {
        checkSourceRange(array, start, count);
        int32_t sizeNeeded = ArrayErrors::sizeNeeded(size, count);
        if (sizeNeeded > capacity()) {
            // The source may be this array's own storage, which growing replaces.
            std::vector<T> source(array.begin() + start, array.begin() + start + count);
            resize(std::max(std::max(8, sizeNeeded), ArrayErrors::grown(size, 1.75f)));
            std::move(source.begin(), source.end(), items.begin() + size);
        } else {
            std::copy_n(array.begin() + start, count, items.begin() + size);
        }
        size = sizeNeeded;
    }

    const T &get(int32_t index) const {
        ArrayErrors::checkIndex(index, size, capacity());
        return items[index];
    }

    virtual void set(int32_t index, T value) {
        ArrayErrors::checkIndex(index, size, capacity());
        items[index] = std::move(value);
    }

    virtual void insert(int32_t index, T value) {
        checkInsertIndex(index);
        if (size == capacity()) resize(std::max(8, ArrayErrors::grown(size, 1.75f)));
        if (ordered)
            std::move_backward(items.begin() + index, items.begin() + size, items.begin() + size + 1);
        else
            items[size] = std::move(items[index]);
        size++;
        items[index] = std::move(value);
    }

    // The gap keeps whatever the shifted slots held; the caller fills it.
    virtual void insertRange(int32_t index, int32_t count) {
        checkInsertIndex(index);
        if (count < 0) ArrayErrors::argument("count must be >= 0: ", count);
        int32_t sizeNeeded = ArrayErrors::sizeNeeded(size, count);
        if (sizeNeeded > capacity()) resize(std::max(std::max(8, sizeNeeded), ArrayErrors::grown(size, 1.75f)));
        std::copy_backward(items.begin() + index, items.begin() + size, items.begin() + size + count);
        size = sizeNeeded;
    }

    virtual void swap(int32_t first, int32_t second) {
        if (first >= size) ArrayErrors::notBelowSize("first", first, size);
        if (second >= size) ArrayErrors::notBelowSize("second", second, size);
        if (first < 0) ArrayErrors::outOfBounds(first, capacity());
        if (second < 0) ArrayErrors::outOfBounds(second, capacity());
        std::swap(items[first], items[second]);
    }

    // With identity, or for a null value, slots match by reference; otherwise value.equals(item).
    bool contains(const T &value, bool identity) const {
        for (int32_t i = size - 1; i >= 0; i--)
            if (matches(value, items[i], identity)) return true;
        return false;
    }

    bool containsAll(const Array &values, bool identity) const {
        for (int32_t i = 0, n = values.size; i < n; i++)
            if (!contains(values.items[i], identity)) return false;
        return true;
    }

    bool containsAny(const Array &values, bool identity) const {
        for (int32_t i = 0, n = values.size; i < n; i++)
            if (contains(values.items[i], identity)) return true;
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

    virtual bool removeValue(const T &value, bool identity) {
        for (int32_t i = 0; i < size; i++) {
            if (matches(value, items[i], identity)) {
                removeIndex(i);
                return true;
            }
        }
        return false;
    }

    virtual T removeIndex(int32_t index) {
        ArrayErrors::checkIndex(index, size, capacity());
        T value = std::move(items[index]);
        size--;
        if (ordered)
            std::move(items.begin() + index + 1, items.begin() + size + 1, items.begin() + index);
        else if (index != size)
            items[index] = std::move(items[size]);
        items[size] = nullValue<T>();
        return value;
    }

    // Removes the items from start to end, both included.
    virtual void removeRange(int32_t start, int32_t end) {
        int32_t n = size;
        if (end >= n) ArrayErrors::notBelowSize("end", end, n);
        if (start > end) ArrayErrors::startAboveEnd(start, end);
        if (start < 0) ArrayErrors::outOfBounds(start, capacity());
        int32_t count = end - start + 1, lastIndex = n - count;
        if (ordered) {
            std::move(items.begin() + start + count, items.begin() + n, items.begin() + start);
        } else {
            int32_t i = std::max(lastIndex, end + 1);
            std::move(items.begin() + i, items.begin() + n, items.begin() + start);
        }
        std::fill(items.begin() + lastIndex, items.begin() + n, nullValue<T>());
        size = lastIndex;
    }

    // Removes one matching item per item of the other array; true when anything was removed.
    virtual bool removeAll(const Array &array, bool identity) {
        if (&array == this) {
            // Read from a copy: removing from the array being read would run its reads past the end.
            Array copy(array);
            return removeAll(copy, identity);
        }
        // The size is read afresh: a subclass may record a removal and leave its items in place.
        bool removed = false;
        for (int32_t i = 0, n = array.size; i < n; i++) {
            T item = array.get(i);
            for (int32_t ii = 0; ii < size; ii++) {
                if (matches(item, items[ii], identity)) {
                    removeIndex(ii);
                    removed = true;
                    break;
                }
            }
        }
        return removed;
    }

    virtual T pop() {
        if (size == 0) ArrayErrors::empty();
        --size;
        T item = std::move(items[size]);
        items[size] = nullValue<T>();
        return item;
    }

    const T &peek() const {
        if (size == 0) ArrayErrors::empty();
        return items[size - 1];
    }

    const T &first() const {
        if (size == 0) ArrayErrors::empty();
        return items[0];
    }

    bool notEmpty() const { return size > 0; }
    bool isEmpty() const { return size == 0; }

    virtual void clear() {
        std::fill(items.begin(), items.begin() + size, nullValue<T>());
        size = 0;
    }

    std::vector<T> &shrink() {
        if (capacity() != size) resize(size);
        return items;
    }

    std::vector<T> &ensureCapacity(int32_t additionalCapacity) {
        if (additionalCapacity < 0) ArrayErrors::argument("additionalCapacity must be >= 0: ", additionalCapacity);
        int32_t sizeNeeded = ArrayErrors::sizeNeeded(size, additionalCapacity);
        if (sizeNeeded > capacity()) resize(std::max(std::max(8, sizeNeeded), ArrayErrors::grown(size, 1.75f)));
        return items;
    }

    virtual std::vector<T> &setSize(int32_t newSize) {
        truncate(newSize);
        if (newSize > capacity()) resize(std::max(8, newSize));
        size = newSize;
        return items;
    }

    // Replaces the storage with one of newSize slots holding the items. A capacity below size would lose
    // items the size still counts, so it is refused.
    std::vector<T> &resize(int32_t newSize) {
        if (newSize < size) ArrayErrors::belowSize(newSize, size);
        // Each slot is written once: the items, then null values for the rest.
        std::vector<T> fresh;
        fresh.reserve(static_cast<size_t>(newSize));
        bool inUse = storageInUse();
        if (inUse)
            fresh.insert(fresh.end(), items.begin(), items.begin() + size);
        else
            fresh.insert(fresh.end(), std::make_move_iterator(items.begin()),
                         std::make_move_iterator(items.begin() + size));
        fresh.resize(static_cast<size_t>(newSize));
        std::swap(items, fresh);
        if (inUse) keepStorage(std::move(fresh));
        return items;
    }

    // Stable sort by natural order (compareTo).
    virtual void sort() { Sort<T>::instance().sort(std::span<T>(items), 0, size); }

    virtual void sort(const Comparator<T> &comparator) {
        Sort<T>::instance().sort(std::span<T>(items), comparator, 0, size);
    }

    // The item of rank kthLowest (1 = smallest); may reorder the items.
    const T &selectRanked(const Comparator<T> &comparator, int32_t kthLowest) {
        checkRank(kthLowest);
        return Select<T>::instance().select(std::span<T>(items), comparator, kthLowest, size);
    }

    int32_t selectRankedIndex(const Comparator<T> &comparator, int32_t kthLowest) {
        checkRank(kthLowest);
        return Select<T>::instance().selectIndex(std::span<T>(items), comparator, kthLowest, size);
    }

    virtual void reverse() {
        for (int32_t i = 0, lastIndex = size - 1, n = size / 2; i < n; i++)
            std::swap(items[i], items[lastIndex - i]);
    }

    // Draws exactly size values from the shared generator, the first for the last slot.
    virtual void shuffle() {
        for (int32_t i = size - 1; i >= 0; i--) {
            int32_t ii = SharedRandom::upTo(i);
            std::swap(items[i], items[ii]);
        }
    }

    // The cached iterators allow one walk at a time; see ArrayIterable.
    Ref<Iterator<T>> iterator() override {
        if (Collections::allocateIterators) return make<ArrayIterator>(*this, true);
        if (!iterable) iterable = make<ArrayIterable>(*this);
        return iterable->iterator();
    }

    // Range-for walks the items by index and nests freely; iterator() keeps the cached protocol.
    RangeCursor<Array, T> begin() const { return {this, -1}; }
    std::default_sentinel_t end() const { return {}; }

    // The items the predicate accepts. The same view is returned and re-aimed by every call.
    Ref<typename Predicate<T>::PredicateIterable> select(Predicate<T> &predicate) {
        using View = typename Predicate<T>::PredicateIterable;
        if (Collections::allocateIterators) return make<View>(*this, predicate);
        if (!predicateIterable)
            predicateIterable = make<View>(*this, predicate);
        else
            predicateIterable->set(*this, predicate);
        return predicateIterable;
    }

    virtual void truncate(int32_t newSize) {
        if (newSize < 0) ArrayErrors::argument("newSize must be >= 0: ", newSize);
        if (size <= newSize) return;
        std::fill(items.begin() + newSize, items.begin() + size, nullValue<T>());
        size = newSize;
    }

    // A uniformly chosen item drawn from the shared generator, or the null value (no draw) when empty.
    T random() const {
        if (size == 0) return nullValue<T>();
        return items[SharedRandom::between(0, size - 1)];
    }

    std::vector<T> toArray() const { return std::vector<T>(items.begin(), items.begin() + size); }

    // The items as references of another type; an item that is not of that type raises a failed-cast error.
    template <class U> std::vector<U> toArray() const {
        static_assert(traits::Reference<U> && traits::Reference<T>, "toArray<U> converts between references");
        using E = typename traits::IsRef<U>::Element;
        std::vector<U> result(static_cast<size_t>(size));
        for (int32_t i = 0; i < size; i++) {
            if (items[i] == nullptr) continue;
            result[i] = std::dynamic_pointer_cast<E>(items[i]);
            if (result[i] == nullptr)
                throw CastException(typeNameOf(*items[i]) + " cannot be stored in an array of " +
                                    typeNameOf(typeid(E)));
        }
        return result;
    }

    bool equalsIdentity(const Object *object) const { return equalsWith(object, true); }

    std::string toString(const std::string &separator) const {
        return ArrayErrors::joinedText(size, separator, this, &appendItemAt);
    }

protected:
    // Whether a caller may still be reading the current storage after it is replaced; such storage is
    // copied from rather than moved from, and handed to keepStorage.
    virtual bool storageInUse() const { return false; }
    virtual void keepStorage(std::vector<T> &&) {}

    int32_t capacity() const { return static_cast<int32_t>(items.size()); }

private:
    template <class, class, class> friend class RangeCursor;
    // Copies the item out, so that it stays valid while the loop body changes the array.
    T *readNext(int32_t &index, T &scratch) const {
        if (++index >= size) return nullptr;
        scratch = items[index];
        return &scratch;
    }

    // The text forms are written once for every item type; only the item's own text is written here.
    static void appendItemAt(StringBuilder &buffer, const void *array, int32_t index) {
        buffer.append(static_cast<const Array *>(array)->items[index]);
    }

    static bool sameItem(const T &a, const T &b) {
        if constexpr (traits::Reference<T> || traits::Pointer<T>)
            return a == b;
        else
            return equalsOf(a, b);
    }

    static bool matches(const T &value, const T &item, bool identity) {
        if (identity || isNull(value)) return sameItem(value, item);
        return equalsOf(value, item);
    }

    bool equalsWith(const Object *object, bool identity) const {
        if (object == this) return true;
        if (!ordered) return false;
        auto *array = dynamic_cast<const Array *>(object);
        if (array == nullptr || !array->ordered) return false;
        if (size != array->size) return false;
        for (int32_t i = 0; i < size; i++) {
            const T &o1 = items[i], &o2 = array->items[i];
            if (identity ? !sameItem(o1, o2) : !equalsOf(o1, o2)) return false;
        }
        return true;
    }

    void checkInsertIndex(int32_t index) const {
        if (index > size) ArrayErrors::aboveSize(index, size);
        if (index < 0) ArrayErrors::outOfBounds(index, capacity());
    }

    static void checkSourceRange(std::span<const T> array, int32_t start, int32_t count) {
        int32_t length = static_cast<int32_t>(array.size());
        if (start < 0 || count < 0 || start > length - count) ArrayErrors::rangeOutOfBounds(start, count, length);
    }

    static void checkRank(int32_t kthLowest) {
        if (kthLowest < 1) ArrayErrors::rankBelowOne();
    }

    Ref<ArrayIterable> iterable;
    Ref<typename Predicate<T>::PredicateIterable> predicateIterable;
};

// Walks an array through the cached-iterator protocol; reads the array's size and storage afresh each step.
template <class T> class Array<T>::ArrayIterator : public Object, public Iterator<T>, public Iterable<T> {
public:
    using Item = T;

    explicit ArrayIterator(Array &array, bool allowRemove = true) : array(&array), allowRemove(allowRemove) {}

    bool hasNext() override {
        if (!valid) ArrayErrors::nestedUse();
        return index < array->size;
    }

    // The item is copied out, so it stays valid while the loop body changes the array.
    T &next() override {
        if (static_cast<uint32_t>(index) >= static_cast<uint32_t>(array->size)) ArrayErrors::noElement(index);
        if (!valid) ArrayErrors::nestedUse();
        current = array->items[index++];
        return current;
    }

    // Removes the item returned last; the walk goes on with the item that takes its place.
    void remove() override {
        if (!allowRemove) ArrayErrors::removeNotAllowed();
        array->removeIndex(index - 1);
        index--;
    }

    virtual void reset() { index = 0; }

    Ref<Iterator<T>> iterator() override { return std::static_pointer_cast<ArrayIterator>(this->shared_from_this()); }

    Array *const array;
    const bool allowRemove;
    int32_t index = 0;
    bool valid = true;

private:
    T current = nullValue<T>();
};

// Hands out two cached iterators in turn; handing out one invalidates the other, so a nested walk over the
// same array makes the outer walk fail instead of silently sharing its position.
template <class T> class Array<T>::ArrayIterable : public Object, public Iterable<T> {
public:
    explicit ArrayIterable(Array &array, bool allowRemove = true) : array(&array), allowRemove(allowRemove) {}

    Ref<Iterator<T>> iterator() override {
        if (Collections::allocateIterators) return make<ArrayIterator>(*array, allowRemove);
        if (!iterator1) {
            iterator1 = make<ArrayIterator>(*array, allowRemove);
            iterator2 = make<ArrayIterator>(*array, allowRemove);
        }
        if (!iterator1->valid) {
            iterator1->index = 0;
            iterator1->valid = true;
            iterator2->valid = false;
            return iterator1;
        }
        iterator2->index = 0;
        iterator2->valid = true;
        iterator1->valid = false;
        return iterator2;
    }

    Array *const array;
    const bool allowRemove;
    Ref<ArrayIterator> iterator1;
    Ref<ArrayIterator> iterator2;
};

// The element types most files use are compiled once, in ContainerInstances.cpp: a class template with virtual
// members would otherwise compile all of them in every file that uses it.
extern template class Array<std::string>;
extern template class Array<Ref<Object>>;

} // namespace vuz
