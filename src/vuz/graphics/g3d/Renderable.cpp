/*
 * Creates a renderable's range record once and later refills it in place, because the pointer to
 * it is const; set() returns the renderable for chaining.
 */
#include "vuz/graphics/g3d/Renderable.h"

#include "vuz/graphics/g3d/model/MeshPart.h"

namespace vuz {

Renderable::Renderable() : meshPart(make<MeshPart>()) {}

Renderable &Renderable::set(const Renderable &other) {
    worldTransform.set(other.worldTransform);
    meshPart->set(*other.meshPart);
    material = other.material;
    bones = other.bones;
    environment = other.environment;
    shader = other.shader;
    userData = other.userData;
    return *this;
}

} // namespace vuz
