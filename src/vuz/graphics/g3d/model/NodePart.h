#pragma once
// What a node draws: a mesh range with a material and, for a skinned part, its bones. The mesh range record
// is the part's own; the material is shared.

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "vuz/math/Matrix4.h"
#include "vuz/utils/Object.h"

namespace vuz {

class Material;
class MeshPart;
class Node;
class Renderable;

class NodePart : public Object {
public:
    // A bone node (in the same tree as the part) with the inverse of its bind-pose transform; the matrices are
    // shared between a model and its instances.
    using BoneBinding = std::pair<Node *, std::shared_ptr<const Matrix4>>;

    Ref<MeshPart> meshPart;
    Ref<Material> material;
    // For a skinned part; an entry's position is the bone's index.
    std::optional<std::vector<BoneBinding>> invBoneBindTransforms;
    // The current bone matrices, one per entry above; a model's own parts have none.
    std::shared_ptr<std::vector<Matrix4>> bones;
    bool enabled = true;

    NodePart();
    NodePart(const Ref<MeshPart> &meshPart, const Ref<Material> &material);

    // Material, mesh range and bones into the renderable; returns it.
    virtual Renderable &setRenderable(Renderable &out);
    virtual Ref<NodePart> copy() const;

protected:
    virtual NodePart &set(const NodePart &other);
};

} // namespace vuz
