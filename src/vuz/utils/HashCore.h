#pragma once
// What every hash container shares that does not depend on its item types: the table-size rule, the
// golden-ratio placement, the argument checks and messages, and the pair of cached iterators.

#include <bit>
#include <cstdint>
#include <string>

#include "vuz/utils/Collections.h"
#include "vuz/utils/Object.h"
#include "vuz/utils/ObjectTraits.h"

namespace vuz {

class HashCore {
public:
    HashCore() = delete;

    // How the keys of a table are told apart, hashed and marked empty.
    enum class Keys {
        Object, // any item type through its hash code and equals; null (or an empty flag) marks a free slot
        Int,    // 32-bit numbers, 0 marks a free slot
        Long,   // 64-bit numbers, 0 marks a free slot; placed after folding the high half onto the low
    };

    // The power-of-two table (2 to 2^30 slots) that holds capacity items at loadFactor.
    static int32_t tableSize(int32_t capacity, float loadFactor);
    static void checkLoadFactor(float loadFactor);
    static void checkMaximumCapacity(int32_t maximumCapacity);
    // (int)(tableLength * loadFactor) in single precision, truncated.
    static int32_t thresholdOf(int32_t tableLength, float loadFactor);

    // The slot where a run starts: the 64-bit mixed value times the golden ratio, top bits kept.
    static int32_t place(uint64_t mixed, int32_t shift) {
        return static_cast<int32_t>((mixed * 0x9E3779B97F4A7C15ull) >> shift);
    }
    // Leading zero bits of mask taken as a 64-bit value.
    static int32_t shiftOf(int32_t mask) {
        return std::countl_zero(static_cast<uint64_t>(static_cast<uint32_t>(mask)));
    }

    // Object keys: the first slot after `after` whose tag marks it occupied, or the table length. Inline:
    // iteration takes one step per slot, and a call per step costs more than the scan.
    static int32_t nextTagged(const uint64_t *tags, int32_t length, int32_t after) {
        for (int32_t i = after + 1; i < length; i++)
            if (tags[i] != 0) return i;
        return length;
    }

    // "offset + length must be <= size: " with the three numbers, unless the range fits.
    static void checkRange(int32_t offset, int32_t length, int32_t size);
    // A table that is not a power of two from 2 to 2^30, or has no free slot beside size entries, would
    // misplace keys or never end a search: refused with an argument error.
    static void checkTableSize(int32_t newSize, int32_t size);
    [[noreturn]] static void nullKey();
    [[noreturn]] static void nestedUse();
    [[noreturn]] static void removeWithoutNext();
    [[noreturn]] static void noElement();

    // Whether a and b are the very same item: the same object for references, equal values otherwise.
    template <class T> static bool same(const T &a, const T &b) {
        if constexpr (traits::Reference<T> || traits::Pointer<T>)
            return a == b;
        else
            return equalsOf(a, b);
    }

    // Whether an item is the container itself, which text forms print as "(this)" and hash codes skip.
    template <class T> static bool isSelf(const T &item, const Object *self) {
        if constexpr (traits::Reference<T> || traits::Pointer<T>) {
            if (item == nullptr) return false;
            return traits::asObject(&*item) == self;
        } else {
            return false;
        }
    }

    // The two cached iterators of one kind: each request resets and hands out the other one and invalidates
    // the one handed out before; with Collections::allocateIterators every request gets a fresh iterator.
    template <class It> class IteratorPair {
    public:
        template <class Make> Ref<It> handOut(Make &&make) {
            if (Collections::allocateIterators) return make();
            if (!first_) {
                first_ = make();
                second_ = make();
            }
            if (!first_->valid) {
                first_->reset();
                first_->valid = true;
                second_->valid = false;
                return first_;
            }
            second_->reset();
            second_->valid = true;
            first_->valid = false;
            return second_;
        }

    private:
        Ref<It> first_;
        Ref<It> second_;
    };
};

} // namespace vuz
