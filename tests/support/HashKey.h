#pragma once
// A test key whose hash code is chosen by the test, so that slots, collisions and orders of the hash
// containers can be set up exactly; keys are equal when their names are.

#include <cstdint>
#include <string>

#include "vuz/utils/Object.h"

namespace vuz::test {

class HashKey : public Object {
public:
    HashKey(std::string name, int32_t hash) : name(std::move(name)), hash(hash) {}
    bool equals(const Object *other) const override {
        auto *key = dynamic_cast<const HashKey *>(other);
        return key != nullptr && key->name == name;
    }
    int32_t hashCode() const override { return hash; }
    std::string toString() const override { return name; }

    const std::string name;
    const int32_t hash;
};

inline Ref<HashKey> key(std::string name, int32_t hash) {
    return make<HashKey>(std::move(name), hash);
}

} // namespace vuz::test
