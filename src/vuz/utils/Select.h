#pragma once
// The shared selector: the k-th smallest of the first size items under a comparator, by a linear scan for
// the smallest and largest rank and by quickselect otherwise. One per item type, made on first use.

#include <cstdint>
#include <memory>
#include <span>

#include "vuz/utils/Comparator.h"
#include "vuz/utils/Object.h"
#include "vuz/utils/QuickSelect.h"
#include "vuz/utils/Text.h"
#include "vuz/utils/VuzRuntimeException.h"

namespace vuz {

template <class T> class Select : public Object {
public:
    static Select &instance() {
        static Select shared;
        return shared;
    }

    virtual T &select(std::span<T> items, const Comparator<T> &comp, int32_t kthLowest, int32_t size) {
        return items[selectIndex(items, comp, kthLowest, size)];
    }

    // The index of an item of rank kthLowest (1 = smallest).
    virtual int32_t selectIndex(std::span<T> items, const Comparator<T> &comp, int32_t kthLowest, int32_t size) {
        if (size < 1) throw VuzRuntimeException("cannot select from empty array (size < 1)");
        if (kthLowest > size)
            throw VuzRuntimeException("Kth rank is larger than size. k: " + toText(kthLowest) +
                                      ", size: " + toText(size));
        // Guards the storage: quickselect with a rank below 1, or over more slots than exist, would leave it.
        if (kthLowest < 1) throw VuzRuntimeException("nth_lowest must be greater than 0, 1 = first, 2 = second...");
        if (size > static_cast<int32_t>(items.size()))
            throw IndexException("size can't be > length: " + toText(size) + " > " +
                                 toText(static_cast<int32_t>(items.size())));
        if (kthLowest == 1) return fastMin(items, comp, size);
        if (kthLowest == size) return fastMax(items, comp, size);
        if (!quickSelect) quickSelect = std::make_unique<QuickSelect<T>>();
        return quickSelect->select(items, comp, kthLowest, size);
    }

private:
    int32_t fastMin(std::span<T> items, const Comparator<T> &comp, int32_t size) {
        int32_t lowestIdx = 0;
        for (int32_t i = 1; i < size; i++)
            if (comp.compare(items[i], items[lowestIdx]) < 0) lowestIdx = i;
        return lowestIdx;
    }

    int32_t fastMax(std::span<T> items, const Comparator<T> &comp, int32_t size) {
        int32_t highestIdx = 0;
        for (int32_t i = 1; i < size; i++)
            if (comp.compare(items[i], items[highestIdx]) > 0) highestIdx = i;
        return highestIdx;
    }

    std::unique_ptr<QuickSelect<T>> quickSelect;
};

} // namespace vuz
