#pragma once
// One placed, posable copy of a model: its own copies of the model's nodes (or a chosen part of them), of the
// materials they use and of the animations bound to those nodes, a world transform and user data. Meshes,
// textures, inverse bind matrices and (by default) keyframes stay shared with the model. It yields one
// renderable per enabled node part.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "vuz/graphics/g3d/Material.h"
#include "vuz/graphics/g3d/RenderableProvider.h"
#include "vuz/graphics/g3d/model/Animation.h"
#include "vuz/graphics/g3d/model/Node.h"
#include "vuz/math/Matrix4.h"
#include "vuz/utils/Array.h"

namespace vuz {

class BoundingBox;
class Model;
class NodePart;
class Vector3;

class ModelInstance : public Object, public RenderableProvider {
public:
    // The keyframe sharing of every constructor and copy without a flag, read when it runs.
    static inline bool defaultShareKeyframes = true;

    Array<Ref<Material>> materials;
    Array<Ref<Node>> nodes;
    Array<Ref<Animation>> animations;
    // Shared, not owned.
    const Ref<Model> model;
    // A matrix given to a constructor is used itself, so changing it moves the instance.
    const std::shared_ptr<Matrix4> transform;
    Ref<Object> userData;

    // Node-list form: all top-level nodes, or those whose ids are given (in the model's order).
    explicit ModelInstance(const Ref<Model> &model, std::shared_ptr<Matrix4> transform = nullptr);
    ModelInstance(const Ref<Model> &model, std::shared_ptr<Matrix4> transform,
                  const std::vector<std::string> &rootNodeIds, bool shareKeyframes = defaultShareKeyframes);
    ModelInstance(const Ref<Model> &model, const Vector3 &position);
    ModelInstance(const Ref<Model> &model, float x, float y, float z);
    // Single-node form: the node (searched below the top level when recursive) with its subtree; mergeTransform
    // moves its transform (the global one with parentTransform) into the instance transform. A node id naming
    // no node raises an error naming it.
    ModelInstance(const Ref<Model> &model, std::shared_ptr<Matrix4> transform, const std::string &nodeId,
                  bool recursive, bool parentTransform, bool mergeTransform,
                  bool shareKeyframes = defaultShareKeyframes);
    // Copy form: the other instance's current nodes, materials and animations, and a copy of its transform
    // unless one is given.
    explicit ModelInstance(const ModelInstance &copyFrom);
    ModelInstance(const ModelInstance &copyFrom, std::shared_ptr<Matrix4> transform,
                  bool shareKeyframes = defaultShareKeyframes);

    virtual Ref<ModelInstance> copy() const;
    virtual void copyAnimations(const Array<Ref<Animation>> &animations, bool shareKeyframes = defaultShareKeyframes);
    virtual void copyAnimation(const Animation &animation, bool shareKeyframes = defaultShareKeyframes);

    // Renderables, depth first, a node's parts before its children's.
    void getRenderables(Array<Ref<Renderable>> &out, Pool &pool) override;
    virtual Renderable &getRenderable(Renderable &out);
    virtual Renderable &getRenderable(Renderable &out, Node &node);
    virtual Renderable &getRenderable(Renderable &out, Node &node, NodePart &part);

    virtual void calculateTransforms();
    // In the instance's model space: the instance transform is not applied.
    virtual BoundingBox &calculateBoundingBox(BoundingBox &out);
    virtual BoundingBox &extendBoundingBox(BoundingBox &out);

    // Lookups: animations by exact case by default, materials ignoring case, nodes through the whole tree.
    virtual Ref<Animation> getAnimation(const std::string &id, bool ignoreCase = false) const;
    virtual Ref<Material> getMaterial(const std::string &id, bool ignoreCase = true) const;
    virtual Ref<Node> getNode(const std::string &id, bool recursive = true, bool ignoreCase = false) const;

protected:
    virtual void getRenderables(Node &node, Array<Ref<Renderable>> &out, Pool &pool);

private:
    void copyNodes(const Array<Ref<Node>> &nodes, const std::vector<std::string> *ids);
    void invalidate();
    void invalidate(Node &node);
};

} // namespace vuz
