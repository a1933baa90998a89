#pragma once
// A hash map from object keys to unboxed single-precision float values, for counters and numbers attached to names.

#include <cmath>
#include <cstdint>

#include "vuz/utils/ObjectNumberMap.h"

namespace vuz {

template <class K> class ObjectFloatMap : public ObjectNumberMap<K, float> {
public:
    ObjectFloatMap() : ObjectFloatMap(51, 0.8f) {}
    explicit ObjectFloatMap(int32_t initialCapacity) : ObjectFloatMap(initialCapacity, 0.8f) {}
    ObjectFloatMap(int32_t initialCapacity, float loadFactor)
        : ObjectNumberMap<K, float>(initialCapacity, loadFactor) {}
    explicit ObjectFloatMap(const ObjectFloatMap &other) : ObjectNumberMap<K, float>(other) {}

    using ObjectNumberMap<K, float>::containsValue;
    using ObjectNumberMap<K, float>::findKey;
    // Whether a value lies within epsilon of value (the difference in single precision; NaN never does).
    bool containsValue(float value, float epsilon) const { return this->findSlot(near(value, epsilon)) >= 0; }
    K findKey(float value, float epsilon) const { return this->keyAt(this->findSlot(near(value, epsilon))); }

private:
    static auto near(float value, float epsilon) {
        return [=](float v) { return std::abs(v - value) <= epsilon; };
    }
};

} // namespace vuz
