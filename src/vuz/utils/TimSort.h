#pragma once
// A stable, run-based merge sort of a range of items under a comparator; a reusable instance keeps its work
// storage between sorts so that sorting in a frame loop stops allocating.

#include <cstdint>
#include <span>

#include "vuz/utils/ComparableTimSort.h"
#include "vuz/utils/Comparator.h"
#include "vuz/utils/Object.h"
#include "vuz/utils/TimSortCore.h"

namespace vuz {

template <class T> class TimSort : public Object {
public:
    static constexpr int32_t MIN_MERGE = TimSortCore<T>::MIN_MERGE;
    static constexpr int32_t MIN_GALLOP = TimSortCore<T>::MIN_GALLOP;
    static constexpr int32_t INITIAL_TMP_STORAGE_LENGTH = TimSortCore<T>::INITIAL_TMP_STORAGE_LENGTH;
    static constexpr bool DEBUG = false;

    TimSort() = default;

    // Sorts a[lo, hi) in place. Between sorts the sorter holds no reference to the items.
    virtual void doSort(std::span<T> a, const Comparator<T> &c, int32_t lo, int32_t hi) {
        core.stackSize = 0;
        TimSortCore<T>::rangeCheck(static_cast<int32_t>(a.size()), lo, hi);
        auto cmp = [&c](const T &x, const T &y) { return c.compare(x, y); };
        if (TimSortCore<T>::sortShortRange(a.data(), lo, hi, cmp)) return;
        core.a = a;
        this->c = &c;
        core.sortRuns(lo, hi, cmp);
        core.release();
        this->c = nullptr;
    }

    static void sort(std::span<T> a, const Comparator<T> &c) { sort(a, 0, static_cast<int32_t>(a.size()), &c); }

    // A null comparator sorts by natural order.
    static void sort(std::span<T> a, int32_t lo, int32_t hi, const Comparator<T> *c) {
        if (c == nullptr) {
            ComparableTimSort<T>::sort(a, lo, hi);
            return;
        }
        TimSortCore<T>::rangeCheck(static_cast<int32_t>(a.size()), lo, hi);
        auto cmp = [c](const T &x, const T &y) { return c->compare(x, y); };
        if (TimSortCore<T>::sortShortRange(a.data(), lo, hi, cmp)) return;
        TimSort sorter(a, *c);
        sorter.core.sortRuns(lo, hi, cmp);
    }

    static int32_t minRunLength(int32_t n) { return TimSortCore<T>::minRunLength(n); }

private:
    TimSort(std::span<T> a, const Comparator<T> &c) : c(&c), core(static_cast<int32_t>(a.size())) { core.a = a; }

    const Comparator<T> *c = nullptr;
    TimSortCore<T> core;
};

} // namespace vuz
