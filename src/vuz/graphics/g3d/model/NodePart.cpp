/*
 * Joins a mesh range to a material and optional bones, passes them to a renderable and makes
 * copies for other nodes.
 */
#include "vuz/graphics/g3d/model/NodePart.h"

#include "vuz/graphics/g3d/Material.h"
#include "vuz/graphics/g3d/Renderable.h"
#include "vuz/graphics/g3d/model/MeshPart.h"

namespace vuz {

NodePart::NodePart() : meshPart(make<MeshPart>()) {}

NodePart::NodePart(const Ref<MeshPart> &meshPart, const Ref<Material> &material)
    : meshPart(meshPart), material(material) {}

Renderable &NodePart::setRenderable(Renderable &out) {
    out.material = material;
    // Copies the range's values into the renderable's own record, while material and bones are
    // shared.
    out.meshPart->set(*meshPart);
    out.bones = bones;
    return out;
}

Ref<NodePart> NodePart::copy() const {
    auto part = make<NodePart>();
    part->set(*this);
    return part;
}

NodePart &NodePart::set(const NodePart &other) {
    // A copy can change its range without touching the source's.
    meshPart = make<MeshPart>(*other.meshPart);
    material = other.material;
    enabled = other.enabled;
    if (!other.invBoneBindTransforms) {
        invBoneBindTransforms.reset();
        bones.reset();
        return *this;
    }
    // The copied bindings still point to the source's bone nodes.
    invBoneBindTransforms = *other.invBoneBindTransforms;
    size_t count = invBoneBindTransforms->size();
    // The count must match the bindings, or Node::calculateBoneTransforms() skips the part.
    if (!bones || bones->size() != count) bones = std::make_shared<std::vector<Matrix4>>(count);
    return *this;
}

} // namespace vuz
