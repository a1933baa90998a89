#pragma once
// An ordered set of attributes, at most one per type, kept in ascending type order, with the mask of the
// types present: shaders test a set for many types at once through the mask. Sets hash, compare equal and
// order, so renderables can be grouped by what they carry. The set stores the attribute objects it is given.

#include <cstdint>
#include <initializer_list>
#include <memory>

#include "vuz/graphics/g3d/Attribute.h"
#include "vuz/utils/Array.h"

namespace vuz {

class Attributes : public Object {
public:
    // The OR of the types present.
    int64_t mask = 0;
    // The attributes in ascending type order after every public operation.
    Array<Ref<Attribute>> attributes;
    bool sorted = true;

    Attributes() = default;

    // Queries.
    int64_t getMask() const { return mask; }
    int32_t size() const { return attributes.size; }
    // True when type is not 0 and every bit of it is present.
    bool has(int64_t type) const { return type != 0 && (mask & type) == type; }
    // The attribute whose type equals type exactly, or null.
    Ref<Attribute> get(int64_t type) const;
    // The same lookup as the kind T (null when the attribute is of another kind).
    template <class T> Ref<T> get(int64_t type) const { return std::dynamic_pointer_cast<T>(get(type)); }
    // Appends, in set order, every attribute whose type shares a bit with mask; returns out.
    Array<Ref<Attribute>> &get(Array<Ref<Attribute>> &out, int64_t mask) const;
    auto begin() const { return attributes.items.begin(); }
    auto end() const { return attributes.items.begin() + attributes.size; }

    // Changes: set adds or replaces in place; remove takes out every attribute whose type lies in mask.
    void set(const Ref<Attribute> &attribute);
    void set(const Ref<Attribute> &a, const Ref<Attribute> &b);
    void set(const Ref<Attribute> &a, const Ref<Attribute> &b, const Ref<Attribute> &c);
    void set(const Ref<Attribute> &a, const Ref<Attribute> &b, const Ref<Attribute> &c, const Ref<Attribute> &d);
    void set(std::initializer_list<Ref<Attribute>> attributes);
    void set(const Array<Ref<Attribute>> &attributes);
    void remove(int64_t mask);
    void clear();
    void sort();

    // Comparisons: same masks (and, when compareValues, pairwise equal attributes); the order of two sets.
    bool same(const Attributes *other, bool compareValues = false);
    int32_t compareTo(Attributes &other);
    // Ascending signed type.
    static int32_t compare(const Attribute &a, const Attribute &b);
    int32_t attributesHash();

    // Object overrides; hashing and comparing sort the set first.
    bool equals(const Object *other) const override;
    int32_t hashCode() const override;

protected:
    int32_t indexOf(int64_t type) const;
};

} // namespace vuz
