#pragma once
// An attribute set with an id: the surface of a mesh part. Node parts of a model description name their
// material by id; materials made without an id are numbered "mtl1", "mtl2", ... in order of making.

#include <string>

#include "vuz/graphics/g3d/Attributes.h"

namespace vuz {

class Material : public Attributes {
public:
    std::string id;

    // Construction: a default id ("mtl" + the next number) unless one is given.
    Material();
    explicit Material(std::string id);
    explicit Material(std::initializer_list<Ref<Attribute>> attributes);
    explicit Material(const Array<Ref<Attribute>> &attributes);
    Material(std::string id, std::initializer_list<Ref<Attribute>> attributes);
    Material(std::string id, const Array<Ref<Attribute>> &attributes);
    // The same id (or the given one) and a copy of each attribute, in order.
    explicit Material(const Material &copyFrom);
    Material(std::string id, const Material &copyFrom);

    virtual Ref<Material> copy() const;

    // Object overrides: the set's hash plus 3 x the id's hash; equal ids and equal sets.
    int32_t hashCode() const override;
    bool equals(const Object *other) const override;

    // The number of default ids drawn so far in this process.
    static int32_t counter();

private:
    static std::string nextId();
};

} // namespace vuz
