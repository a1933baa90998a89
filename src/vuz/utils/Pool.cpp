/*
 * Keeps returned objects in a stack capped at max, so that later requests can reuse them. An
 * object given back ends in reset() either way, directly or through discard() once the stack is
 * full. newObject(), left to the subclass, runs when the stack is empty or being filled.
 */
#include "vuz/utils/Pool.h"

#include <algorithm>

namespace vuz {

Pool::Pool(int32_t initialCapacity, int32_t max)
    : max(max), freeObjects(make<Array<Ref<Object>>>(false, initialCapacity)) {}

Ref<Object> Pool::obtain() {
    return freeObjects->size == 0 ? newObject() : freeObjects->pop();
}

void Pool::free(const Ref<Object> &object) {
    if (!object) throw ArgumentException("object cannot be null.");
    if (freeObjects->size < max) {
        freeObjects->add(object);
        peak = std::max(peak, freeObjects->size);
        reset(object);
    } else {
        discard(object);
    }
}

// Once max is reached the loop makes no more objects, so none is built just to be dropped.
void Pool::fill(int32_t size) {
    for (int32_t i = 0; i < size; i++)
        if (freeObjects->size < max) freeObjects->add(newObject());
    peak = std::max(peak, freeObjects->size);
}

void Pool::reset(const Ref<Object> &object) {
    if (auto *poolable = dynamic_cast<Poolable *>(object.get())) poolable->reset();
}

void Pool::discard(const Ref<Object> &object) {
    reset(object);
}

// Works on the stack directly instead of through free(), so an override of free() does not see
// these objects.
void Pool::freeAll(const Array<Ref<Object>> &objects) {
    Array<Ref<Object>> &freeList = *freeObjects;
    int32_t max = this->max;
    for (int32_t i = 0, n = objects.size; i < n; i++) {
        const Ref<Object> &object = objects.items[i];
        if (!object) continue;
        if (freeList.size < max) {
            freeList.add(object);
            reset(object);
        } else {
            discard(object);
        }
    }
    peak = std::max(peak, freeList.size);
}

void Pool::clear() {
    Array<Ref<Object>> &freeList = *freeObjects;
    for (int32_t i = 0; i < freeList.size; i++)
        discard(freeList.items[i]);
    freeList.clear();
}

int32_t Pool::getFree() {
    return freeObjects->size;
}

} // namespace vuz
