#pragma once
// The base of every typed render setting (colours, textures, blending, depth, lights), with the process-wide
// registry that gives each attribute type one bit of a 64-bit mask, keyed by an alias. Equality of two
// attributes of one type is equality of their hashes, each kind folding its values into the hash.

#include <cstdint>
#include <optional>
#include <string>

#include "vuz/utils/Object.h"

namespace vuz {

class Attribute : public Object {
public:
    // The attribute's type, one registered bit, and the index of that bit.
    const int64_t type;
    const int32_t typeBit;

    // A new attribute of the same kind, type and values.
    virtual Ref<Attribute> copy() const = 0;
    // The kind's order: by type first, then by the kind's values.
    virtual int32_t compareTo(const Attribute &other) const = 0;

    // The value comparison that sets use: equal hashes.
    virtual bool equals(const Attribute &other) const;
    bool equals(const Object *other) const override;
    int32_t hashCode() const override;
    // The alias of the type.
    std::string toString() const override;

    // Registry: the registered type of an alias (exact text), or 0; the alias of a type's lowest bit, or none.
    static int64_t getAttributeType(const std::string &alias);
    static std::optional<std::string> getAttributeAlias(int64_t type);
    // How many aliases are registered.
    static int32_t getRegisteredCount();

protected:
    explicit Attribute(int64_t type);
    // The type of the alias, registering it with the next free bit when new; a state error past 64 aliases.
    static int64_t register_(const std::string &alias);
    // -1 when this type is the smaller (signed), 1 when larger, 0 when equal.
    int32_t compareTypes(const Attribute &other) const;
    // 0 when the floats are nearly equal, else -1 when a is the smaller, 1 when larger.
    static int32_t compareNearly(float a, float b);
};

} // namespace vuz
