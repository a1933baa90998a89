#pragma once
// A stack of free objects of one kind, reused instead of made anew: obtain() hands out the most recently
// freed object (or a new one), free() takes it back and resets it. Beyond max free objects, returned ones
// are discarded. For one thread at a time.

#include <cstdint>
#include <memory>

#include "vuz/utils/Array.h"
#include "vuz/utils/Object.h"

namespace vuz {

class Pool : public Object {
public:
    // An object that can be put back into a reusable state when it returns to a pool.
    class Poolable {
    public:
        virtual ~Poolable() = default;
        virtual void reset() = 0;
    };

    Pool() : Pool(16, INT32_MAX) {}
    explicit Pool(int32_t initialCapacity) : Pool(initialCapacity, INT32_MAX) {}
    Pool(int32_t initialCapacity, int32_t max);

    // The most free objects kept.
    const int32_t max;
    // The highest number of free objects held so far.
    int32_t peak = 0;

    virtual Ref<Object> newObject() = 0;
    // A free object (the last one freed), or a new one when none is free (not reset).
    virtual Ref<Object> obtain();
    // obtain() as the pooled type.
    template <class T> Ref<T> obtain() { return std::static_pointer_cast<T>(obtain()); }
    // Keeps and resets the object, or discards it when max objects are free; an argument error for null.
    virtual void free(const Ref<Object> &object);
    // Adds up to size new objects, as far as max allows (not reset).
    virtual void fill(int32_t size);
    // Resets a Poolable object.
    virtual void reset(const Ref<Object> &object);
    // Called for an object the pool does not keep; resets it.
    virtual void discard(const Ref<Object> &object);
    // Frees every non-null element; peak is updated once, at the end.
    virtual void freeAll(const Array<Ref<Object>> &objects);
    template <class T> void freeAll(const Array<Ref<T>> &objects) {
        Array<Ref<Object>> all(false, objects.size);
        for (int32_t i = 0; i < objects.size; i++)
            all.add(objects.items[i]);
        freeAll(all);
    }
    // Discards every free object, then forgets them; peak stays.
    virtual void clear();
    virtual int32_t getFree();

protected:
    const Ref<Array<Ref<Object>>> freeObjects;
};

} // namespace vuz
