/*
 * Implements the map's operations on top of an open hash table whose slots hold the non-zero keys,
 * with key 0 handled apart through hasZeroValue and zeroValue. Methods that take a key therefore
 * branch on 0 first, and whole-map walks visit the zero entry separately from the slots. The
 * shared size counts both, so the zero branches raise it by hand while table insertions go through
 * countInsertion.
 */
#include "vuz/utils/IntIntMap.h"

namespace vuz {

void IntIntMap::put(int32_t key, int32_t value) {
    put(key, value, 0);
}

int32_t IntIntMap::put(int32_t key, int32_t value, int32_t defaultValue) {
    if (key == 0) {
        // With defaultValue -1, a first put(0, 5, -1) returns -1 and raises size; a following
        // put(0, 7, -1) returns 5 and leaves size alone.
        int32_t old = hasZeroValue ? zeroValue : defaultValue;
        if (!hasZeroValue) {
            hasZeroValue = true;
            size++;
        }
        zeroValue = value;
        return old;
    }
    bool inserted;
    int32_t i = findOrStore(key, inserted);
    int32_t old = inserted ? defaultValue : valueTable[i];
    // The value is written before countInsertion, since slot i must not be relied on once the
    // table has had the chance to grow.
    valueTable[i] = value;
    if (inserted) countInsertion();
    return old;
}

void IntIntMap::putAll(const IntIntMap &other) {
    // Reserves for the worst case, where the two maps share no key.
    ensureCapacity(other.size);
    if (other.hasZeroValue) put(0, other.zeroValue);
    for (int32_t i = 0, n = other.tableLength(); i < n; i++)
        if (other.occupied(i)) put(other.keyTable[i], other.valueTable[i]);
}

int32_t IntIntMap::get(int32_t key, int32_t defaultValue) const {
    if (key == 0) return hasZeroValue ? zeroValue : defaultValue;
    int32_t i = locate(key);
    return i >= 0 ? valueTable[i] : defaultValue;
}

int32_t IntIntMap::getAndIncrement(int32_t key, int32_t defaultValue, int32_t increment) {
    if (key == 0) {
        int32_t old = hasZeroValue ? zeroValue : defaultValue;
        if (!hasZeroValue) {
            hasZeroValue = true;
            size++;
        }
        // For an absent key the default acts as the old value: default 10 and increment 3 store 13
        // and return 10.
        zeroValue = wrapAdd(old, increment);
        return old;
    }
    bool inserted;
    int32_t i = findOrStore(key, inserted);
    int32_t old = inserted ? defaultValue : valueTable[i];
    valueTable[i] = wrapAdd(old, increment);
    if (inserted) countInsertion();
    return old;
}

int32_t IntIntMap::remove(int32_t key, int32_t defaultValue) {
    if (key == 0) {
        if (!hasZeroValue) return defaultValue;
        dropZeroKey(); // the number stays in zeroValue
        return zeroValue;
    }
    int32_t i = locate(key);
    if (i < 0) return defaultValue;
    // Read the value before removeAt gives up the slot, which may then hold another entry.
    int32_t old = valueTable[i];
    removeAt(i);
    return old;
}

int32_t IntIntMap::findSlot(int32_t value) const {
    return lastSlotWhere([&](int32_t i) { return valueTable[i] == value; });
}

bool IntIntMap::containsValue(int32_t value) const {
    return (hasZeroValue && zeroValue == value) || findSlot(value) >= 0;
}

int32_t IntIntMap::findKey(int32_t value, int32_t notFound) const {
    // Several keys may hold the value: key 0 wins, then the highest slot. Choose a notFound that
    // is not a key, or the two outcomes look alike.
    if (hasZeroValue && zeroValue == value) return 0;
    int32_t i = findSlot(value);
    return i >= 0 ? keyTable[i] : notFound;
}

int32_t IntIntMap::hashCode() const {
    // The entries are summed with wrapping, so slot order does not matter: {0=5, 1=2} gives 2 + 5
    // + (1 * 31 + 2) = 40.
    int32_t h = size;
    if (hasZeroValue) h = wrapAdd(h, zeroValue);
    for (int32_t i = 0, n = tableLength(); i < n; i++)
        if (occupied(i)) h = wrapAdd(h, wrapAdd(wrapMul(keyTable[i], 31), valueTable[i]));
    return h;
}

bool IntIntMap::equals(const Object *object) const {
    if (object == this) return true;
    auto *other = dynamic_cast<const IntIntMap *>(object);
    // Equal sizes and equal zero-key states mean that finding each of this map's keys in the other
    // is enough; no search the other way is needed.
    if (other == nullptr || other->size != size || other->hasZeroValue != hasZeroValue) return false;
    if (hasZeroValue && other->zeroValue != zeroValue) return false;
    for (int32_t i = 0, n = tableLength(); i < n; i++) {
        if (!occupied(i)) continue;
        int32_t j = other->locate(keyTable[i]);
        if (j < 0 || other->valueTable[j] != valueTable[i]) return false;
    }
    return true;
}

std::string IntIntMap::toString() const {
    if (size == 0) return "[]";
    std::string buffer;
    buffer.reserve(32);
    buffer += '[';
    if (hasZeroValue) buffer += "0=" + toText(zeroValue);
    // The third argument says whether the first slot goes without a separator; after a zero entry
    // it needs one, as in [0=5, 3=7].
    appendSlots(buffer, ", ", !hasZeroValue, [this](std::string &out, int32_t i) {
        out += toText(keyTable[i]);
        out += '=';
        out += toText(valueTable[i]);
    });
    buffer += ']';
    return buffer;
}

Ref<IntIntMap::Entries> IntIntMap::entries() {
    return entryIterators_.handOut([this] { return make<Entries>(this); });
}
Ref<IntIntMap::Values> IntIntMap::values() {
    return valueIterators_.handOut([this] { return make<Values>(this); });
}
Ref<IntIntMap::Keys> IntIntMap::keys() {
    return keyIterators_.handOut([this] { return make<Keys>(this); });
}

} // namespace vuz
