/*
 * Implements a set of ints on the key-only form of the hash table, with membership of 0 kept in
 * the hasZeroValue flag instead of a slot. Adding, removing and walking treat 0 apart, and size
 * counts it together with the slots. The bulk methods reserve room first and then go through
 * add(), which ignores duplicates.
 */
#include "vuz/utils/IntSet.h"

#include "vuz/utils/Exceptions.h"
#include "vuz/utils/Text.h"

namespace vuz {

Ref<IntSet> IntSet::with(std::initializer_list<int32_t> keys) {
    auto set = make<IntSet>();
    set->addAll(keys);
    return set;
}

bool IntSet::add(int32_t key) {
    if (key == 0) {
        if (hasZeroValue) return false;
        hasZeroValue = true;
        size++;
        return true;
    }
    // One lookup serves both the duplicate test and the store, so the key is not searched for
    // twice.
    KeySlot at = lookup(key);
    if (at.found()) return false;
    storeKey(at, key);
    countInsertion();
    return true;
}

void IntSet::addAll(std::span<const int32_t> keys, int32_t offset, int32_t length) {
    ensureCapacity(length);
    // The 64-bit index keeps offset + length from wrapping. Indexes are checked as they are
    // reached, so the keys before a bad one have already been added when the exception is raised.
    for (int64_t i = offset, n = int64_t{offset} + length; i < n; i++) {
        if (i < 0 || i >= static_cast<int64_t>(keys.size())) throw IndexException(toText(static_cast<int32_t>(i)));
        add(keys[static_cast<size_t>(i)]);
    }
}

void IntSet::addAll(const IntArray &array, int32_t offset, int32_t length) {
    // The span covers the whole of items, so the range is checked here against the array's own
    // size, before a key is added.
    HashCore::checkRange(offset, length, array.size);
    addAll(std::span<const int32_t>(array.items), offset, length);
}

void IntSet::addAll(const IntSet &other) {
    ensureCapacity(other.size);
    if (other.hasZeroValue) add(0);
    for (int32_t i = 0, n = other.tableLength(); i < n; i++)
        if (other.occupied(i)) add(other.keyTable[i]);
}

bool IntSet::remove(int32_t key) {
    if (key == 0) {
        if (!hasZeroValue) return false;
        dropZeroKey();
        return true;
    }
    int32_t i = locate(key);
    if (i < 0) return false;
    removeAt(i);
    return true;
}

int32_t IntSet::first() const {
    if (hasZeroValue) return 0;
    // Starting from -1 makes slot 0 the first one tested; a result equal to tableLength() means
    // that no slot is occupied.
    int32_t i = nextOccupied(-1);
    if (i == tableLength()) throw StateException("IntSet is empty.");
    return keyTable[i];
}

int32_t IntSet::hashCode() const {
    // Member 0 counts only through size: {5} gives 1 + 5 = 6 and {0, 5} gives 2 + 5 = 7.
    int32_t h = size;
    for (int32_t i = 0, n = tableLength(); i < n; i++)
        if (occupied(i)) h = wrapAdd(h, keyTable[i]);
    return h;
}

bool IntSet::equals(const Object *object) const {
    auto *other = dynamic_cast<const IntSet *>(object);
    // With sizes and zero flags equal, a one-way membership test settles equality.
    if (other == nullptr || other->size != size || other->hasZeroValue != hasZeroValue) return false;
    for (int32_t i = 0, n = tableLength(); i < n; i++)
        if (occupied(i) && !other->contains(keyTable[i])) return false;
    return true;
}

std::string IntSet::toString() const {
    if (size == 0) return "[]";
    std::string buffer;
    buffer.reserve(32);
    buffer += '[';
    if (hasZeroValue) buffer += '0';
    appendSlots(buffer, ", ", !hasZeroValue, [this](std::string &out, int32_t i) { out += toText(keyTable[i]); });
    buffer += ']';
    return buffer;
}

Ref<IntSet::IntSetIterator> IntSet::iterator() {
    return iterators_.handOut([this] { return make<IntSetIterator>(this); });
}

} // namespace vuz
