/*
 * Maps each exact runtime type to its pool and routes freed objects back by that type. Asking for
 * a pool registers one when there is none, while freeing never creates one. All calls share one
 * map.
 */
#include "vuz/utils/Pools.h"

#include "vuz/utils/ObjectMap.h"
#include "vuz/utils/ReflectionPool.h"

namespace vuz {

namespace {

ObjectMap<const Class *, Ref<Pool>> &typePools() {
    static ObjectMap<const Class *, Ref<Pool>> pools;
    return pools;
}

} // namespace

Ref<Pool> Pools::get(const Class *type, int32_t max) {
    // max counts only when this call creates the pool: after get(type, 10), get(type, 100) returns
    // the same pool, still with max 10.
    Ref<Pool> pool = typePools().get(type);
    if (!pool) {
        pool = make<ReflectionPool>(type, 4, max);
        typePools().put(type, pool);
    }
    return pool;
}

void Pools::set(const Class *type, const Ref<Pool> &pool) {
    typePools().put(type, pool);
}

void Pools::free(const Ref<Object> &object) {
    if (!object) throw ArgumentException("object cannot be null.");
    if (Ref<Pool> pool = typePools().get(Class::of(*object))) pool->free(object);
}

void Pools::freeAll(const Array<Ref<Object>> &objects, bool samePool) {
    const Class *lastType = nullptr;
    Ref<Pool> lastPool;
    for (int32_t i = 0, n = objects.size; i < n; i++) {
        const Ref<Object> &object = objects.items[i];
        if (!object) continue;
        const Class *type = Class::of(*object);
        // Every element goes to the pool of its own type, however many types the list mixes.
        if (!samePool || type != lastType) {
            lastType = type;
            // A missing pool is remembered too, so with samePool a run of one type without a pool
            // costs a single lookup.
            lastPool = typePools().get(type);
        }
        if (lastPool) lastPool->free(object);
    }
}

void Pools::reset() { typePools().clear(); }

} // namespace vuz
