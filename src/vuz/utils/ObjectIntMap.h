#pragma once
// A hash map from object keys to unboxed 32-bit int values, for counters and numbers attached to names.

#include <cstdint>

#include "vuz/utils/ObjectNumberMap.h"

namespace vuz {

template <class K> class ObjectIntMap : public ObjectNumberMap<K, int32_t> {
public:
    ObjectIntMap() : ObjectIntMap(51, 0.8f) {}
    explicit ObjectIntMap(int32_t initialCapacity) : ObjectIntMap(initialCapacity, 0.8f) {}
    ObjectIntMap(int32_t initialCapacity, float loadFactor)
        : ObjectNumberMap<K, int32_t>(initialCapacity, loadFactor) {}
    explicit ObjectIntMap(const ObjectIntMap &other) : ObjectNumberMap<K, int32_t>(other) {}
};

} // namespace vuz
