/*
 * Keeps a list of attributes and the mask of their types in step, so that a presence test needs
 * only the mask. Additions and removals update both and then sort the list. Comparing and hashing
 * walk the sorted lists by index, which pairs attributes of the same type when two masks are
 * equal.
 */
#include "vuz/graphics/g3d/Attributes.h"

#include "vuz/utils/Numbers.h"

namespace vuz {

Ref<Attribute> Attributes::get(int64_t type) const {
    int32_t index = indexOf(type);
    return index < 0 ? nullptr : attributes.items[index];
}

Array<Ref<Attribute>> &Attributes::get(Array<Ref<Attribute>> &out, int64_t mask) const {
    for (int32_t i = 0; i < attributes.size; i++)
        if ((attributes.items[i]->type & mask) != 0) out.add(attributes.items[i]);
    return out;
}

int32_t Attributes::indexOf(int64_t type) const {
    // The mask rejects absent types without a scan. The scan can still fail for a type of several
    // bits: with attributes 1 and 4 present, type 5 passes has but equals neither.
    if (!has(type)) return -1;
    for (int32_t i = 0; i < attributes.size; i++)
        if (attributes.items[i]->type == type) return i;
    return -1;
}

void Attributes::set(const Ref<Attribute> &attribute) {
    int32_t index = indexOf(attribute->type);
    if (index < 0) {
        mask |= attribute->type;
        attributes.add(attribute);
        sorted = false;
    } else {
        // The replacement has the same type as the old attribute, so the mask and the order stay
        // valid and sort returns at once.
        attributes.set(index, attribute);
    }
    sort();
}

void Attributes::set(const Ref<Attribute> &a, const Ref<Attribute> &b) {
    set(a);
    set(b);
}

void Attributes::set(const Ref<Attribute> &a, const Ref<Attribute> &b, const Ref<Attribute> &c) {
    set(a);
    set(b);
    set(c);
}

void Attributes::set(const Ref<Attribute> &a, const Ref<Attribute> &b, const Ref<Attribute> &c,
                     const Ref<Attribute> &d) {
    set(a);
    set(b);
    set(c);
    set(d);
}

void Attributes::set(std::initializer_list<Ref<Attribute>> list) {
    for (const auto &attribute : list)
        set(attribute);
}

void Attributes::set(const Array<Ref<Attribute>> &list) {
    for (int32_t i = 0; i < list.size; i++)
        set(list.items[i]);
}

void Attributes::remove(int64_t removeMask) {
    // Running backwards keeps the indexes still to be visited valid after a removal.
    for (int32_t i = attributes.size - 1; i >= 0; i--) {
        int64_t type = attributes.items[i]->type;
        // Every bit of the type must lie in removeMask: with removeMask 6, type 2 goes and type 8
        // stays.
        if ((removeMask & type) == type) {
            attributes.removeIndex(i);
            mask &= ~type;
            sorted = false;
        }
    }
    sort();
}

void Attributes::clear() {
    mask = 0;
    attributes.clear();
}

void Attributes::sort() {
    if (sorted) return;
    // Insertion sort is stable and the sets hold a handful of attributes.
    for (int32_t i = 1; i < attributes.size; i++) {
        Ref<Attribute> current = attributes.items[i];
        int32_t j = i - 1;
        while (j >= 0 && compare(*attributes.items[j], *current) > 0) {
            attributes.items[j + 1] = attributes.items[j];
            j--;
        }
        attributes.items[j + 1] = current;
    }
    sorted = true;
}

int32_t Attributes::compare(const Attribute &a, const Attribute &b) {
    if (a.type == b.type) return 0;
    return a.type < b.type ? -1 : 1;
}

bool Attributes::same(const Attributes *other, bool compareValues) {
    if (other == this) return true;
    if (!other || mask != other->mask) return false;
    if (!compareValues) return true;
    // Sorting changes only the order of the other set, not its contents, hence the cast.
    auto &that = const_cast<Attributes &>(*other);
    sort();
    that.sort();
    // Equal masks and one attribute per type mean both lists have the same length, so one index
    // serves both.
    for (int32_t i = 0; i < attributes.size; i++)
        if (!attributes.items[i]->equals(*that.attributes.items[i])) return false;
    return true;
}

int32_t Attributes::attributesHash() {
    sort();
    int64_t result = wrapAdd(int64_t(71), mask);
    int32_t m = 1;
    for (int32_t i = 0; i < attributes.size; i++) {
        // The weight grows with the position, 7, 49, 343 and so on, cut to 16 bits. For mask 3 and
        // attribute hashes h0 and h1 the sum is 74 + 3 * h0 * 7 + 3 * h1 * 49.
        m = (m * 7) & 0xFFFF;
        result = wrapAdd(result, wrapMul(wrapMul(mask, int64_t(attributes.items[i]->hashCode())), int64_t(m)));
    }
    // Folds the upper half into the lower so that high mask bits also affect the 32-bit hash.
    return static_cast<int32_t>(result ^ sar(result, 32));
}

int32_t Attributes::compareTo(Attributes &other) {
    if (&other == this) return 0;
    // The mask decides first, as a signed number; attribute values matter only between sets
    // holding the same types.
    if (mask != other.mask) return mask < other.mask ? -1 : 1;
    sort();
    other.sort();
    for (int32_t i = 0; i < attributes.size; i++) {
        int32_t c = attributes.items[i]->compareTo(*other.attributes.items[i]);
        if (c != 0) return c < 0 ? -1 : 1;
    }
    return 0;
}

bool Attributes::equals(const Object *other) const {
    auto set = dynamic_cast<const Attributes *>(other);
    if (!set) return false;
    if (set == this) return true;
    return const_cast<Attributes *>(this)->same(set, true);
}

int32_t Attributes::hashCode() const {
    return const_cast<Attributes *>(this)->attributesHash();
}

} // namespace vuz
