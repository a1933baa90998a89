#pragma once
// A hash map from 64-bit long keys to object values, the keys held unboxed; the key 0 lives beside the table.

#include <cstdint>

#include "vuz/utils/NumberKeyMap.h"

namespace vuz {

template <class V> class LongMap : public NumberKeyMap<int64_t, V> {
public:
    LongMap() : LongMap(51, 0.8f) {}
    explicit LongMap(int32_t initialCapacity) : LongMap(initialCapacity, 0.8f) {}
    LongMap(int32_t initialCapacity, float loadFactor) : NumberKeyMap<int64_t, V>(initialCapacity, loadFactor) {}
    explicit LongMap(const LongMap &other) : NumberKeyMap<int64_t, V>(other) {}
};

} // namespace vuz
