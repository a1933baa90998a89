/*
 * Hands every overload to one of two lazily made sorters, chosen by whether a comparator is given.
 * The instance is shared per item type and keeps its sorters, so all sorts made through it for
 * that type work with the same two sorter objects.
 */
#pragma once
// The shared sorter through which items are sorted: one reusable comparator sort and one reusable
// natural-order sort per item type, made on first use and kept.

#include <cstdint>
#include <memory>
#include <span>

#include "vuz/utils/ComparableTimSort.h"
#include "vuz/utils/Comparator.h"
#include "vuz/utils/Object.h"
#include "vuz/utils/TimSort.h"

namespace vuz {

// A declaration is enough here, because the bodies that read items and size are compiled only when
// instantiated.
template <class T> class Array;

template <class T> class Sort : public Object {
public:
    static Sort &instance() {
        static Sort shared;
        return shared;
    }

    // Sorts only the slots in use; the storage may be longer than size.
    virtual void sort(Array<T> &a) { natural().doSort(std::span<T>(a.items), 0, a.size); }
    virtual void sort(std::span<T> a) { natural().doSort(a, 0, static_cast<int32_t>(a.size())); }
    virtual void sort(std::span<T> a, int32_t fromIndex, int32_t toIndex) { natural().doSort(a, fromIndex, toIndex); }
    virtual void sort(Array<T> &a, const Comparator<T> &c) { comparing().doSort(std::span<T>(a.items), c, 0, a.size); }
    virtual void sort(std::span<T> a, const Comparator<T> &c) {
        comparing().doSort(a, c, 0, static_cast<int32_t>(a.size()));
    }
    virtual void sort(std::span<T> a, const Comparator<T> &c, int32_t fromIndex, int32_t toIndex) {
        comparing().doSort(a, c, fromIndex, toIndex);
    }

private:
    TimSort<T> &comparing() {
        if (!timSort) timSort = std::make_unique<TimSort<T>>();
        return *timSort;
    }
    ComparableTimSort<T> &natural() {
        if (!comparableTimSort) comparableTimSort = std::make_unique<ComparableTimSort<T>>();
        return *comparableTimSort;
    }

    std::unique_ptr<TimSort<T>> timSort;
    std::unique_ptr<ComparableTimSort<T>> comparableTimSort;
};

} // namespace vuz
