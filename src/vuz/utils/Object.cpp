/*
 * Supplies the default identity hash, mixed from the object's address, and a text form joining the
 * demangled dynamic type to hashCode().
 */
#include "vuz/utils/Object.h"

#include <cstdlib>
#include <cxxabi.h>
#include <typeinfo>

#include "vuz/utils/Text.h"

namespace vuz {

Object::Object() = default;
Object::~Object() = default;

int32_t Object::hashCode() const {
    return identityHashCode(this);
}

std::string Object::toString() const {
    return typeNameOf(typeid(*this)) + "@" + toHexString(hashCode());
}

int32_t Object::identityHashCode(const void *object) {
    // Mix the address so that aligned pointers still spread over every bit of the hash.
    uint64_t x = reinterpret_cast<uintptr_t>(object);
    x ^= x >> 33;
    x *= 0xFF51AFD7ED558CCDull;
    // Multiplication carries only upward, so the high bits are folded down again before the upper
    // half is discarded.
    x ^= x >> 33;
    return static_cast<int32_t>(static_cast<uint32_t>(x) & 0x7FFFFFFFu);
}

std::string typeNameOf(const std::type_info &type) {
    int status = 0;
    char *demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    // The name is already copied, so the buffer can go; free accepts the null left by a failed
    // demangling.
    std::free(demangled);
    return name;
}

} // namespace vuz
