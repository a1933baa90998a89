#pragma once
// An Array whose removals are deferred while a walk is open: between begin() and end() removals are only
// recorded and operations that would move items are refused; the outermost end() applies the removals.

#include <cstdint>
#include <initializer_list>
#include <span>
#include <utility>
#include <vector>

#include "vuz/utils/Array.h"
#include "vuz/utils/IntArray.h"

namespace vuz {

template <class T> class DelayedRemovalArray : public Array<T> {
public:
    using Array<T>::Array;
    explicit DelayedRemovalArray(const Array<T> &other) : Array<T>(other) {}

    static Ref<DelayedRemovalArray> with(std::initializer_list<T> array) {
        return make<DelayedRemovalArray>(std::span<const T>(array.begin(), array.size()));
    }

    // Starts a walk; walks may nest.
    void begin() { iterating++; }

    // Ends a walk; the outermost end applies the recorded removals, highest index first.
    void end() {
        if (iterating == 0) throw StateException("begin must be called before end.");
        iterating--;
        if (iterating != 0) return;
        if (clear_ > 0 && clear_ == this->size) {
            remove_.clear();
            Array<T>::clear();
        } else {
            for (int32_t i = 0, n = remove_.size; i < n; i++) {
                int32_t index = remove_.pop();
                if (index >= clear_) Array<T>::removeIndex(index);
            }
            for (int32_t i = clear_ - 1; i >= 0; i--)
                Array<T>::removeIndex(i);
        }
        clear_ = 0;
    }

    void set(int32_t index, T value) override {
        refuseDuringWalk();
        Array<T>::set(index, std::move(value));
    }

    void insert(int32_t index, T value) override {
        refuseDuringWalk();
        Array<T>::insert(index, std::move(value));
    }

    void insertRange(int32_t index, int32_t count) override {
        refuseDuringWalk();
        Array<T>::insertRange(index, count);
    }

    void swap(int32_t first, int32_t second) override {
        refuseDuringWalk();
        Array<T>::swap(first, second);
    }

    bool removeValue(const T &value, bool identity) override {
        if (iterating > 0) {
            int32_t index = this->indexOf(value, identity);
            if (index == -1) return false;
            remove(index);
            return true;
        }
        return Array<T>::removeValue(value, identity);
    }

    // During a walk the index is checked, then recorded; the item stays in place until the walk ends.
    T removeIndex(int32_t index) override {
        if (iterating > 0) {
            T value = this->get(index);
            remove(index);
            return value;
        }
        return Array<T>::removeIndex(index);
    }

    void removeRange(int32_t start, int32_t end) override {
        if (iterating > 0) {
            checkRange(start, end);
            for (int32_t i = end; i >= start; i--)
                remove(i);
        } else {
            Array<T>::removeRange(start, end);
        }
    }

    T pop() override {
        refuseDuringWalk();
        return Array<T>::pop();
    }

    // During a walk, marks every current item for removal at the end; items added later stay.
    void clear() override {
        if (iterating > 0) {
            clear_ = this->size;
            return;
        }
        Array<T>::clear();
    }

    std::vector<T> &setSize(int32_t newSize) override {
        refuseDuringWalk();
        return Array<T>::setSize(newSize);
    }

    void sort() override {
        refuseDuringWalk();
        Array<T>::sort();
    }

    void sort(const Comparator<T> &comparator) override {
        refuseDuringWalk();
        Array<T>::sort(comparator);
    }

    void reverse() override {
        refuseDuringWalk();
        Array<T>::reverse();
    }

    void shuffle() override {
        refuseDuringWalk();
        Array<T>::shuffle();
    }

    void truncate(int32_t newSize) override {
        refuseDuringWalk();
        Array<T>::truncate(newSize);
    }

private:
    void refuseDuringWalk() const {
        if (iterating > 0) throw StateException("Invalid between begin/end.");
    }

    // The checks of Array::removeRange, made before anything is recorded.
    void checkRange(int32_t start, int32_t end) const {
        if (end >= this->size) ArrayErrors::notBelowSize("end", end, this->size);
        if (start > end) ArrayErrors::startAboveEnd(start, end);
        if (start < 0) ArrayErrors::outOfBounds(start, this->capacity());
    }

    // Records one index, keeping the recorded indexes ascending and without duplicates.
    void remove(int32_t index) {
        if (index < clear_) return;
        for (int32_t i = 0, n = remove_.size; i < n; i++) {
            int32_t existing = remove_.get(i);
            if (index == existing) return;
            if (index < existing) {
                remove_.insert(i, index);
                return;
            }
        }
        remove_.add(index);
    }

    // Nesting depth of begin() calls.
    int32_t iterating = 0;
    // Recorded removal indexes, ascending.
    IntArray remove_{true, 0};
    // When above 0, the first clear_ items are removed at the outermost end().
    int32_t clear_ = 0;
};

} // namespace vuz
