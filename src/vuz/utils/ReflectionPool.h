#pragma once
// A pool whose objects are made by the type's no-argument constructor from the type registry (a private one
// too, made accessible).

#include <cstdint>

#include "vuz/utils/Pool.h"
#include "vuz/utils/reflect/Constructor.h"

namespace vuz {

class ReflectionPool : public Pool {
public:
    // A runtime error "Class cannot be created (missing no-arg constructor): " + the full name when the type
    // has no no-argument constructor.
    explicit ReflectionPool(const Class *type) : ReflectionPool(type, 16, INT32_MAX) {}
    ReflectionPool(const Class *type, int32_t initialCapacity) : ReflectionPool(type, initialCapacity, INT32_MAX) {}
    ReflectionPool(const Class *type, int32_t initialCapacity, int32_t max);

    // VuzRuntimeException "Unable to create new instance: " + the full name when the constructor fails.
    Ref<Object> newObject() override;

private:
    static Ref<Constructor> findConstructor(const Class *type);

    const Ref<Constructor> constructor;
};

} // namespace vuz
