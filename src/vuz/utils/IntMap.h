#pragma once
// A hash map from 32-bit int keys to object values, the keys held unboxed; the key 0 lives beside the table.

#include <cstdint>

#include "vuz/utils/NumberKeyMap.h"

namespace vuz {

template <class V> class IntMap : public NumberKeyMap<int32_t, V> {
public:
    IntMap() : IntMap(51, 0.8f) {}
    explicit IntMap(int32_t initialCapacity) : IntMap(initialCapacity, 0.8f) {}
    IntMap(int32_t initialCapacity, float loadFactor) : NumberKeyMap<int32_t, V>(initialCapacity, loadFactor) {}
    explicit IntMap(const IntMap &other) : NumberKeyMap<int32_t, V>(other) {}
};

} // namespace vuz
