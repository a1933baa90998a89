/*
 * Narrows a range of the items around a pivot until the pivot lands on the asked rank. A call to
 * select stores the span and the comparator in fields that the private methods work on, so one
 * object serves one call at a time, and both must stay alive during it. Size must be at least 1
 * and the rank within 1..size, conditions that the callers have to meet.
 */
#pragma once
// Finds the item of a given rank by quickselect (median-of-three pivot, Lomuto partition), reordering the
// items in place.

#include <cstdint>
#include <span>
#include <utility>

#include "vuz/utils/Comparator.h"
#include "vuz/utils/Object.h"

namespace vuz {

template <class T> class QuickSelect : public Object {
public:
    // The index, within 0..size-1, of an item of rank n (1 = smallest).
    virtual int32_t select(std::span<T> items, const Comparator<T> &comp, int32_t n, int32_t size) {
        array = items;
        this->comp = &comp;
        return recursiveSelect(0, size - 1, n);
    }

private:
    int32_t partition(int32_t left, int32_t right, int32_t pivot) {
        T pivotValue = array[pivot];
        // Parks the pivot at the right end, outside the scan; slots left to storage - 1 then
        // collect the smaller items.
        swap(right, pivot);
        int32_t storage = left;
        for (int32_t i = left; i < right; i++) {
            if (comp->compare(array[i], pivotValue) < 0) {
                swap(storage, i);
                storage++;
            }
        }
        swap(right, storage);
        return storage;
    }

    // Loops rather than recursing: only one side is ever searched further.
    int32_t recursiveSelect(int32_t left, int32_t right, int32_t k) {
        while (left != right) {
            int32_t pivotIndex = medianOfThreePivot(left, right);
            int32_t pivotNewIndex = partition(left, right, pivotIndex);
            // Rank of the pivot within left..right, counted from 1: left 3 and new index 5 give 3.
            int32_t pivotDist = (pivotNewIndex - left) + 1;
            if (pivotDist == k) return pivotNewIndex;
            if (k < pivotDist) {
                right = pivotNewIndex - 1;
            } else {
                // The left part and the pivot are dropped, so k 5 after a pivotDist of 3 becomes
                // rank 2 of the rest.
                k -= pivotDist;
                left = pivotNewIndex + 1;
            }
        }
        return left;
    }

    int32_t medianOfThreePivot(int32_t leftIdx, int32_t rightIdx) {
        const T &left = array[leftIdx];
        int32_t midIdx = (leftIdx + rightIdx) / 2;
        const T &mid = array[midIdx];
        const T &right = array[rightIdx];
        if (comp->compare(left, mid) > 0) {
            if (comp->compare(mid, right) > 0) return midIdx;
            if (comp->compare(left, right) > 0) return rightIdx;
            return leftIdx;
        }
        if (comp->compare(left, right) > 0) return leftIdx;
        if (comp->compare(mid, right) > 0) return rightIdx;
        return midIdx;
    }

    void swap(int32_t left, int32_t right) { std::swap(array[left], array[right]); }

    std::span<T> array;
    const Comparator<T> *comp = nullptr;
};

} // namespace vuz
