/*
 * Hands out one bit of a 64-bit mask for each alias and gives attributes their base hash, equality
 * and type order. The alias list is shared by the whole process and guarded by one mutex. An
 * alias's position in the list fixes its bit, so entries are only appended, and a type's value
 * depends on the order of registration.
 */
#include "vuz/graphics/g3d/Attribute.h"

#include <bit>
#include <mutex>
#include <vector>

#include "vuz/math/MathUtils.h"
#include "vuz/utils/Exceptions.h"
#include "vuz/utils/Numbers.h"

namespace vuz {

namespace {

// The aliases in registration order; the alias at index i owns the bit 1 << i.
std::vector<std::string> &types() {
    static std::vector<std::string> aliases;
    return aliases;
}

// Kinds register on first use, which may be on the asset manager's worker as well as the GL thread.
std::mutex &typesLock() {
    static std::mutex lock;
    return lock;
}

// Zero can mean "not found" because a registered type has one bit set; the alias at index 2 yields
// 4. The caller must hold typesLock.
int64_t typeOf(const std::vector<std::string> &aliases, const std::string &alias) {
    for (size_t i = 0; i < aliases.size(); i++)
        if (aliases[i] == alias) return shl(int64_t(1), int(i));
    return 0;
}

} // namespace

Attribute::Attribute(int64_t type) : type(type), typeBit(std::countr_zero(static_cast<uint64_t>(type))) {}

int64_t Attribute::getAttributeType(const std::string &alias) {
    std::lock_guard lock(typesLock());
    return typeOf(types(), alias);
}

std::optional<std::string> Attribute::getAttributeAlias(int64_t type) {
    if (type == 0) return std::nullopt;
    int idx = -1;
    for (int i = 0; i < 63; i++)
        if ((ushr(type, i) & 1) != 0) {
            idx = i;
            break;
        }
    // Bits 0 to 62 are clear and type is not 0, so the set bit is 63.
    if (idx < 0) idx = 63;
    std::lock_guard lock(typesLock());
    if (idx < static_cast<int>(types().size())) return types()[idx];
    return std::nullopt;
}

int32_t Attribute::getRegisteredCount() {
    std::lock_guard lock(typesLock());
    return static_cast<int32_t>(types().size());
}

// Lookup and append share one lock, so two threads registering the same alias get the same bit. It
// calls typeOf because getAttributeType would lock the non-recursive mutex again.
int64_t Attribute::register_(const std::string &alias) {
    std::lock_guard lock(typesLock());
    auto &aliases = types();
    if (int64_t known = typeOf(aliases, alias)) return known;
    // The mask has no bit left for a 65th type.
    if (aliases.size() >= 64) throw StateException("Cannot register more than 64 attribute types: " + alias);
    aliases.push_back(alias);
    return shl(int64_t(1), int(aliases.size() - 1));
}

bool Attribute::equals(const Attribute &other) const {
    return other.hashCode() == hashCode();
}

bool Attribute::equals(const Object *other) const {
    auto attribute = dynamic_cast<const Attribute *>(other);
    if (!attribute) return false;
    if (attribute == this) return true;
    // Types are checked first because hashes of different types may coincide.
    if (type != attribute->type) return false;
    return equals(*attribute);
}

int32_t Attribute::hashCode() const {
    return wrapMul(7489, typeBit);
}

std::string Attribute::toString() const {
    return getAttributeAlias(type).value_or("");
}

// The comparison is signed, so the type on bit 63 is negative and sorts before the others.
int32_t Attribute::compareTypes(const Attribute &other) const {
    if (type == other.type) return 0;
    return type < other.type ? -1 : 1;
}

int32_t Attribute::compareNearly(float a, float b) {
    if (MathUtils::isEqual(a, b)) return 0;
    return a < b ? -1 : 1;
}

} // namespace vuz
