#pragma once
// A stable, run-based merge sort of a range of items by their natural order (compareTo); a reusable instance
// keeps its work storage between sorts.

#include <cstdint>
#include <span>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "vuz/utils/Exceptions.h"
#include "vuz/utils/Object.h"
#include "vuz/utils/ObjectTraits.h"
#include "vuz/utils/TimSortCore.h"

namespace vuz {

// Whether items of type T have a natural order.
template <class T>
concept NaturallyOrdered = std::is_arithmetic_v<T> || std::is_enum_v<T> || std::is_same_v<T, std::string> ||
                           (traits::Reference<T> &&traits::HasCompareTo<typename traits::IsRef<T>::Element>) ||
                           (traits::Pointer<T> && traits::HasCompareTo<std::remove_cv_t<std::remove_pointer_t<T>>>) ||
                           (!traits::Reference<T> && !traits::Pointer<T> && traits::HasCompareTo<T>);

template <class T> int naturalCompare(const T &a, const T &b) {
    if constexpr (NaturallyOrdered<T>)
        return compareOf(a, b);
    else
        throw CastException(typeNameOf(typeid(T)) + " cannot be cast to Comparable");
}

template <class T> class ComparableTimSort : public Object {
public:
    static constexpr int32_t MIN_MERGE = TimSortCore<T>::MIN_MERGE;
    static constexpr int32_t MIN_GALLOP = TimSortCore<T>::MIN_GALLOP;
    static constexpr int32_t INITIAL_TMP_STORAGE_LENGTH = TimSortCore<T>::INITIAL_TMP_STORAGE_LENGTH;
    static constexpr bool DEBUG = false;

    ComparableTimSort() = default;

    // Sorts a[lo, hi) in place. Between sorts the sorter holds no reference to the items.
    virtual void doSort(std::span<T> a, int32_t lo, int32_t hi) {
        core.stackSize = 0;
        TimSortCore<T>::rangeCheck(static_cast<int32_t>(a.size()), lo, hi);
        if constexpr (!NaturallyOrdered<T>) {
            failUnordered(a, lo, hi);
        } else {
            auto cmp = [](const T &x, const T &y) { return naturalCompare(x, y); };
            if (TimSortCore<T>::sortShortRange(a.data(), lo, hi, cmp)) return;
            core.a = a;
            core.sortRuns(lo, hi, cmp);
            core.release();
        }
    }

    static void sort(std::span<T> a) { sort(a, 0, static_cast<int32_t>(a.size())); }

    static void sort(std::span<T> a, int32_t lo, int32_t hi) {
        TimSortCore<T>::rangeCheck(static_cast<int32_t>(a.size()), lo, hi);
        if constexpr (!NaturallyOrdered<T>) {
            failUnordered(a, lo, hi);
        } else {
            auto cmp = [](const T &x, const T &y) { return naturalCompare(x, y); };
            if (TimSortCore<T>::sortShortRange(a.data(), lo, hi, cmp)) return;
            ComparableTimSort sorter(static_cast<int32_t>(a.size()));
            sorter.core.a = a;
            sorter.core.sortRuns(lo, hi, cmp);
        }
    }

    static int32_t minRunLength(int32_t n) { return TimSortCore<T>::minRunLength(n); }

private:
    explicit ComparableTimSort(int32_t length) : core(length) {}

    // Items without a natural order fail at a sort's first comparison, before any item moves; the sort itself
    // is then never compiled for them.
    static void failUnordered(std::span<T> a, int32_t lo, int32_t hi) {
        if (hi - lo >= 2) naturalCompare(a[lo + 1], a[lo]);
    }

    TimSortCore<T> core;
};

} // namespace vuz
