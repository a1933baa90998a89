/*
 * Gives an attribute set an identity: an id, given or drawn from a process-wide counter, that
 * takes part in hash and equality. The constructors delegate to the one that settles the id and
 * then add the attributes through set, which sorts them and builds the mask. Copies hold their own
 * attribute objects.
 */
#include "vuz/graphics/g3d/Material.h"

#include <atomic>

#include "vuz/utils/Numbers.h"
#include "vuz/utils/Text.h"

namespace vuz {

namespace {
std::atomic<int32_t> &materialCounter() {
    static std::atomic<int32_t> value{0};
    return value;
}
} // namespace

std::string Material::nextId() {
    // The increment is atomic and returns the new value, so the first id is "mtl1" and concurrent
    // callers draw different numbers.
    return "mtl" + toText(++materialCounter());
}

int32_t Material::counter() {
    return materialCounter().load();
}

Material::Material() : id(nextId()) {}

Material::Material(std::string id) : id(std::move(id)) {}

Material::Material(std::initializer_list<Ref<Attribute>> list) : Material() {
    set(list);
}

Material::Material(const Array<Ref<Attribute>> &list) : Material() {
    set(list);
}

Material::Material(std::string id, std::initializer_list<Ref<Attribute>> list) : Material(std::move(id)) {
    set(list);
}

Material::Material(std::string id, const Array<Ref<Attribute>> &list) : Material(std::move(id)) {
    set(list);
}

// Delegates with the source's id, so copying draws no number from the counter.
Material::Material(const Material &copyFrom) : Material(copyFrom.id, copyFrom) {}

Material::Material(std::string id, const Material &copyFrom) : Material(std::move(id)) {
    for (const auto &attribute : copyFrom)
        set(attribute->copy());
}

Ref<Material> Material::copy() const {
    return make<Material>(*this);
}

int32_t Material::hashCode() const {
    return wrapAdd(Attributes::hashCode(), wrapMul(3, stringHash(id)));
}

bool Material::equals(const Object *other) const {
    auto material = dynamic_cast<const Material *>(other);
    if (!material) return false;
    if (material == this) return true;
    // Two materials with the same attributes but different ids are unequal, so ModelInstance does
    // not merge them.
    return material->id == id && Attributes::equals(other);
}

} // namespace vuz
