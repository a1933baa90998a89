#pragma once
// The process-wide registry of one pool per exact runtime type, made on first use as a ReflectionPool.

#include <cstdint>
#include <memory>

#include "vuz/utils/Pool.h"
#include "vuz/utils/reflect/Class.h"

namespace vuz {

class Pools {
public:
    Pools() = delete;

    // The pool of the type, registered on first use with initial capacity 4 and max free objects kept.
    static Ref<Pool> get(const Class *type, int32_t max);
    static Ref<Pool> get(const Class *type) { return get(type, 100); }
    template <class T> static Ref<Pool> get() { return get(Class::of<T>()); }
    static void set(const Class *type, const Ref<Pool> &pool);
    static Ref<Object> obtain(const Class *type) { return get(type)->obtain(); }
    template <class T> static Ref<T> obtain() {
        Ref<T> object = std::dynamic_pointer_cast<T>(obtain(Class::of<T>()));
        if (!object) throw CastException("The pool of " + Class::of<T>()->getName() + " made another type.");
        return object;
    }
    // Frees the object to the pool of its exact type; nothing happens when that type has no pool.
    static void free(const Ref<Object> &object);
    // Frees every non-null element to the pool of its own exact type (skipped when there is none). With
    // samePool the pool found last is tried first, saving lookups for lists of one type.
    static void freeAll(const Array<Ref<Object>> &objects, bool samePool = false);
    // Forgets every pool, for tests that need a fresh registry.
    static void reset();
    template <class T> static void freeAll(const Array<Ref<T>> &objects, bool samePool = false) {
        Array<Ref<Object>> all(false, objects.size);
        for (int32_t i = 0; i < objects.size; i++)
            all.add(objects.items[i]);
        freeAll(all, samePool);
    }
};

} // namespace vuz
