/*
 * Builds an independent, drawable copy of a model's node tree, with its own materials and
 * animations. Construction has a fixed order: copy the nodes, point bones and materials at the
 * instance's own objects, copy the animations by looking up their nodes by id, then calculate the
 * transforms. Drawing walks the tree and fills one pooled renderable for each enabled part. The
 * instance's transform stays outside the node transforms and is multiplied in when a renderable is
 * filled.
 */
#include "vuz/graphics/g3d/ModelInstance.h"

#include <algorithm>

#include "vuz/graphics/g3d/Material.h"
#include "vuz/graphics/g3d/Renderable.h"
#include "vuz/graphics/g3d/model/Animation.h"
#include "vuz/graphics/g3d/model/Model.h"
#include "vuz/graphics/g3d/model/Node.h"
#include "vuz/graphics/g3d/model/NodePart.h"
#include "vuz/math/Vector3.h"
#include "vuz/math/collision/BoundingBox.h"
#include "vuz/utils/Pool.h"
#include "vuz/utils/Text.h"
#include "vuz/utils/VuzRuntimeException.h"

namespace vuz {

namespace {

// A given matrix is shared, not copied: later changes by its owner move the instance, and the
// single-node constructor multiplies into it.
std::shared_ptr<Matrix4> orIdentity(std::shared_ptr<Matrix4> transform) {
    return transform ? std::move(transform) : std::make_shared<Matrix4>();
}

template <class T> NodeAnimation::Track<T> copyTrack(const NodeAnimation::Track<T> &source, bool share) {
    // Sharing hands over the same track, so a change to a keyframe shows in both animations. An
    // absent track stays null.
    if (!source || share) return source;
    auto track = make<Array<Ref<NodeKeyframe<T>>>>(true, source->size);
    for (int32_t i = 0; i < source->size; i++)
        track->add(make<NodeKeyframe<T>>(source->items[i]->keytime, source->items[i]->value));
    return track;
}

} // namespace

ModelInstance::ModelInstance(const Ref<Model> &model, std::shared_ptr<Matrix4> transform)
    : model(model), transform(orIdentity(std::move(transform))) {
    copyNodes(model->nodes, nullptr);
    // The nodes must be in place by now, because copyAnimations finds its targets among them.
    copyAnimations(model->animations, defaultShareKeyframes);
    calculateTransforms();
}

ModelInstance::ModelInstance(const Ref<Model> &model, std::shared_ptr<Matrix4> transform,
                             const std::vector<std::string> &rootNodeIds, bool shareKeyframes)
    : model(model), transform(orIdentity(std::move(transform))) {
    copyNodes(model->nodes, &rootNodeIds);
    copyAnimations(model->animations, shareKeyframes);
    calculateTransforms();
}

ModelInstance::ModelInstance(const Ref<Model> &model, const Vector3 &position) : ModelInstance(model) {
    // Node transforms do not include the instance's transform, so setting it after they were
    // calculated needs no new calculation.
    transform->setToTranslation(position);
}

ModelInstance::ModelInstance(const Ref<Model> &model, float x, float y, float z) : ModelInstance(model) {
    transform->setToTranslation(x, y, z);
}

// Takes one node of the model as the only root. Say its parent stands at x = 5 and the node at
// local x = 2, with no other transforms. Merging with parentTransform moves the instance to 7 and
// the node to 0; merging alone gives 2 and 0. With parentTransform alone the instance gets 5 and
// the node keeps 2. With neither, the instance stays at 0 and the node at 2.
ModelInstance::ModelInstance(const Ref<Model> &model, std::shared_ptr<Matrix4> transform, const std::string &nodeId,
                             bool recursive, bool parentTransform, bool mergeTransform, bool shareKeyframes)
    : model(model), transform(orIdentity(std::move(transform))) {
    Ref<Node> source = model->getNode(nodeId, recursive);
    if (!source) throw VuzRuntimeException("Node not found: " + nodeId);
    Ref<Node> copy = source->copy();
    nodes.add(copy);
    if (mergeTransform) {
        // The member needs this-> because the parameter of the same name has been moved from. The
        // copy's own transform is reset below, or it would be applied twice.
        this->transform->mul(parentTransform ? source->globalTransform : source->localTransform);
        copy->translation.set(0, 0, 0);
        copy->rotation.set(0, 0, 0, 1);
        copy->scale.set(1, 1, 1);
    } else if (parentTransform && source->hasParent()) {
        this->transform->mul(source->getParent()->globalTransform);
    }
    // copyNodes is not used here, so bones and materials have to be rebound by hand before the
    // animations are copied.
    invalidate();
    copyAnimations(model->animations, shareKeyframes);
    calculateTransforms();
}

// The matrix is duplicated so that the copy can be moved without moving the source.
ModelInstance::ModelInstance(const ModelInstance &copyFrom)
    : ModelInstance(copyFrom, std::make_shared<Matrix4>(*copyFrom.transform)) {}

ModelInstance::ModelInstance(const ModelInstance &copyFrom, std::shared_ptr<Matrix4> transform, bool shareKeyframes)
    : model(copyFrom.model), transform(orIdentity(std::move(transform))) {
    copyNodes(copyFrom.nodes, nullptr);
    copyAnimations(copyFrom.animations, shareKeyframes);
    calculateTransforms();
}

Ref<ModelInstance> ModelInstance::copy() const {
    return make<ModelInstance>(*this);
}

void ModelInstance::copyNodes(const Array<Ref<Node>> &source, const std::vector<std::string> *ids) {
    for (int32_t i = 0; i < source.size; i++) {
        const auto &node = source.items[i];
        // With an id list, only the entries of source itself are tested: a root without an id is
        // skipped, and a listed id that belongs to a child selects nothing.
        if (ids && (!node->id || std::find(ids->begin(), ids->end(), *node->id) == ids->end())) continue;
        nodes.add(node->copy());
    }
    // Runs after the last node is added, since a part may use a bone that lies under a later root.
    invalidate();
}

void ModelInstance::invalidate() {
    for (int32_t i = 0; i < nodes.size; i++)
        invalidate(*nodes.items[i]);
}

// Rebinds a copied node and its descendants to objects of this instance. Bones are found again by
// id, and each material is replaced by one from the instance's list, so changing a material here
// leaves the source's alone.
void ModelInstance::invalidate(Node &node) {
    for (int32_t i = 0; i < node.parts.size; i++) {
        NodePart &part = *node.parts.items[i];
        if (part.invBoneBindTransforms)
            for (auto &binding : *part.invBoneBindTransforms) {
                const std::string boneId = binding.first->id.value_or("");
                Ref<Node> bone = getNode(boneId);
                // A bone outside the copied nodes could never be posed.
                if (!bone) throw VuzRuntimeException("Bone node not found: " + boneId);
                // The binding holds a plain pointer; the instance's node tree keeps the bone
                // alive.
                binding.first = bone.get();
            }
        if (!materials.contains(part.material, true)) {
            int32_t index = -1;
            // An equal material already in the list is reused, so parts that shared one in the
            // source share one copy here. Materials with equal ids and equal attributes also
            // become one.
            for (int32_t m = 0; m < materials.size && index < 0; m++)
                if (materials.items[m]->equals(part.material.get())) index = m;
            if (index >= 0) {
                part.material = materials.items[index];
            } else {
                part.material = part.material->copy();
                materials.add(part.material);
            }
        }
    }
    for (int32_t i = 0; i < node.getChildCount(); i++)
        invalidate(*node.getChild(i));
}

void ModelInstance::copyAnimations(const Array<Ref<Animation>> &source, bool shareKeyframes) {
    for (int32_t i = 0; i < source.size; i++)
        copyAnimation(*source.items[i], shareKeyframes);
}

void ModelInstance::copyAnimation(const Animation &source, bool shareKeyframes) {
    auto animation = make<Animation>();
    animation->id = source.id;
    animation->duration = source.duration;
    for (int32_t i = 0; i < source.nodeAnimations.size; i++) {
        const NodeAnimation &nanim = *source.nodeAnimations.items[i];
        Ref<Node> node = nanim.node && nanim.node->id ? getNode(*nanim.node->id) : nullptr;
        // The target may be absent when only some of the model's nodes were copied; its tracks are
        // then left out.
        if (!node) continue;
        auto nodeAnim = make<NodeAnimation>();
        nodeAnim->node = node.get();
        nodeAnim->translation = copyTrack(nanim.translation, shareKeyframes);
        nodeAnim->rotation = copyTrack(nanim.rotation, shareKeyframes);
        nodeAnim->scaling = copyTrack(nanim.scaling, shareKeyframes);
        if (nodeAnim->translation || nodeAnim->rotation || nodeAnim->scaling) animation->nodeAnimations.add(nodeAnim);
    }
    // An animation left without any node tracks is dropped, so getAnimation may return null for an
    // id that the model has.
    if (animation->nodeAnimations.size > 0) animations.add(animation);
}

void ModelInstance::getRenderables(Array<Ref<Renderable>> &out, Pool &pool) {
    for (int32_t i = 0; i < nodes.size; i++)
        getRenderables(*nodes.items[i], out, pool);
}

void ModelInstance::getRenderables(Node &node, Array<Ref<Renderable>> &out, Pool &pool) {
    for (int32_t i = 0; i < node.parts.size; i++) {
        NodePart &part = *node.parts.items[i];
        // A disabled part is skipped on its own; the node's other parts and its children are still
        // visited.
        if (!part.enabled) continue;
        auto renderable = pool.obtain<Renderable>();
        getRenderable(*renderable, node, part);
        out.add(renderable);
    }
    for (int32_t i = 0; i < node.getChildCount(); i++)
        getRenderables(*node.getChild(i), out, pool);
}

Renderable &ModelInstance::getRenderable(Renderable &out) {
    // Uses the first part of the first root, whether or not that part is enabled.
    return getRenderable(out, *nodes.get(0));
}

Renderable &ModelInstance::getRenderable(Renderable &out, Node &node) {
    return getRenderable(out, node, *node.parts.get(0));
}

Renderable &ModelInstance::getRenderable(Renderable &out, Node &node, NodePart &part) {
    // The part fills the renderable first; the world transform and user data are then set from the
    // instance.
    part.setRenderable(out);
    // A part with bones gets its node placement through the bone matrices, so the node's global
    // transform is left out. Otherwise the product is instance times node, which applies the
    // node's transform first.
    if (part.bones)
        out.worldTransform.set(*transform);
    else
        out.worldTransform.set(*transform).mul(node.globalTransform);
    out.userData = userData;
    return out;
}

// Must be called again after a node's local transform changes. The first pass finishes all the
// trees before the second starts, because a bone may belong to another root than the part it
// moves.
void ModelInstance::calculateTransforms() {
    for (int32_t i = 0; i < nodes.size; i++)
        nodes.items[i]->calculateTransforms(true);
    for (int32_t i = 0; i < nodes.size; i++)
        nodes.items[i]->calculateBoneTransforms(true);
}

BoundingBox &ModelInstance::calculateBoundingBox(BoundingBox &out) {
    // Resets the box so that earlier contents do not count; extendBoundingBox alone keeps them.
    // The instance's transform is not applied to the result.
    out.inf();
    return extendBoundingBox(out);
}

BoundingBox &ModelInstance::extendBoundingBox(BoundingBox &out) {
    for (int32_t i = 0; i < nodes.size; i++)
        nodes.items[i]->extendBoundingBox(out);
    return out;
}

Ref<Animation> ModelInstance::getAnimation(const std::string &id, bool ignoreCase) const {
    for (int32_t i = 0; i < animations.size; i++) {
        const auto &animation = animations.items[i];
        // An animation without an id never matches; among equal ids the first in the list wins.
        if (animation->id && (ignoreCase ? equalsIgnoreCase(*animation->id, id) : *animation->id == id))
            return animation;
    }
    return nullptr;
}

Ref<Material> ModelInstance::getMaterial(const std::string &id, bool ignoreCase) const {
    for (int32_t i = 0; i < materials.size; i++) {
        const auto &material = materials.items[i];
        if (ignoreCase ? equalsIgnoreCase(material->id, id) : material->id == id) return material;
    }
    return nullptr;
}

Ref<Node> ModelInstance::getNode(const std::string &id, bool recursive, bool ignoreCase) const {
    // Searches the instance's own nodes, so the result can be posed without touching the model.
    return Node::getNode(nodes, id, recursive, ignoreCase);
}

} // namespace vuz
