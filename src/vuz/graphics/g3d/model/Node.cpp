/*
 * Maintains a tree of nodes and derives matrices and bounds from it. Local and world matrices are
 * worked out from the top down; bone matrices and bounds only read the stored world matrices, so
 * calculateTransforms() has to run over the tree before them. A node holds references to its
 * children, while the pointer back to the parent is plain and keeps nothing alive. Links are made
 * in insertChild() and undone through removeChild(), which keep both directions in step.
 */
#include "vuz/graphics/g3d/model/Node.h"

#include "vuz/graphics/Mesh.h"
#include "vuz/graphics/g3d/model/MeshPart.h"
#include "vuz/graphics/g3d/model/NodePart.h"
#include "vuz/math/collision/BoundingBox.h"
#include "vuz/utils/Text.h"
#include "vuz/utils/VuzRuntimeException.h"

namespace vuz {

Matrix4 &Node::calculateLocalTransform() {
    if (!isAnimated) localTransform.set(translation, rotation, scale);
    return localTransform;
}

// Reads the parent's world matrix as stored and does not refresh it, so a call on a single node is
// only as current as its parent.
Matrix4 &Node::calculateWorldTransform() {
    if (inheritTransform && parent_)
        globalTransform.set(parent_->globalTransform).mul(localTransform);
    else
        globalTransform.set(localTransform);
    return globalTransform;
}

void Node::calculateTransforms(bool recursive) {
    calculateLocalTransform();
    calculateWorldTransform();
    if (recursive)
        for (int32_t i = 0; i < children_.size; i++)
            children_.items[i]->calculateTransforms(true);
}

void Node::calculateBoneTransforms(bool recursive) {
    for (int32_t p = 0; p < parts.size; p++) {
        NodePart &part = *parts.items[p];
        // Parts without bindings or without bone matrices, such as a model's own parts, are
        // skipped, and so are parts whose counts differ.
        if (!part.invBoneBindTransforms || !part.bones || part.bones->size() != part.invBoneBindTransforms->size())
            continue;
        auto &bindings = *part.invBoneBindTransforms;
        // The inverse bind matrix takes a vertex into the bone's space and the bone's world matrix
        // brings it back. For a bone bound at x = 2 and now at x = 5, a vertex at 2 goes to 0 and
        // then to 5; an unmoved bone gives the identity.
        for (size_t i = 0; i < bindings.size(); i++)
            (*part.bones)[i].set(bindings[i].first->globalTransform).mul(*bindings[i].second);
    }
    if (recursive)
        for (int32_t i = 0; i < children_.size; i++)
            children_.items[i]->calculateBoneTransforms(true);
}

BoundingBox &Node::calculateBoundingBox(BoundingBox &out, bool transform) {
    out.inf();
    return extendBoundingBox(out, transform);
}

// Disabled parts are left out, but the children still count. Bone matrices are not applied, so a
// skinned part is measured unposed.
BoundingBox &Node::extendBoundingBox(BoundingBox &out, bool transform) {
    for (int32_t i = 0; i < parts.size; i++) {
        NodePart &part = *parts.items[i];
        if (!part.enabled) continue;
        MeshPart &range = *part.meshPart;
        if (transform)
            range.mesh->extendBoundingBox(out, range.offset, range.size, globalTransform);
        else
            range.mesh->extendBoundingBox(out, range.offset, range.size);
    }
    // The flag is not passed on: children use the default and are measured with their world
    // matrices.
    for (int32_t i = 0; i < children_.size; i++)
        children_.items[i]->extendBoundingBox(out);
    return out;
}

// The node must already be held by a shared reference, or shared_from_this() throws.
void Node::attachTo(Node &parent) {
    parent.addChild(std::static_pointer_cast<Node>(shared_from_this()));
}

void Node::detach() {
    if (parent_) {
        parent_->removeChild(*this);
        parent_ = nullptr;
    }
}

Ref<Node> Node::getChild(const std::string &id, bool recursive, bool ignoreCase) const {
    return getNode(children_, id, recursive, ignoreCase);
}

int32_t Node::insertChild(int32_t index, const Ref<Node> &child) {
    // Walks from this node up to the root. A cycle would make the recursive methods run without
    // end.
    for (Node *p = this; p; p = p->parent_)
        if (p == child.get()) throw VuzRuntimeException("Cannot add a parent as a child");
    // Removal comes before the index check, so the index refers to the list without the child.
    // Moving a to index 2 in a, b, c first leaves b, c, then appends, giving b, c, a.
    if (Node *oldParent = child->parent_)
        if (!oldParent->removeChild(*child))
            throw VuzRuntimeException("Could not remove child from its current parent");
    if (index < 0 || index >= children_.size) {
        index = children_.size;
        children_.add(child);
    } else {
        children_.insert(index, child);
    }
    child->parent_ = this;
    return index;
}

// Returns the position of the first inserted node. Two new nodes at index 1 land at 1 and 2, and
// the child formerly at 1 moves to 3.
int32_t Node::insertChildren(int32_t index, const Array<Ref<Node>> &nodes) {
    if (index < 0 || index > children_.size) index = children_.size;
    int32_t i = index;
    for (int32_t n = 0; n < nodes.size; n++)
        insertChild(i++, nodes.items[n]);
    return index;
}

bool Node::removeChild(const Node &child) {
    for (int32_t i = 0; i < children_.size; i++)
        if (children_.items[i].get() == &child) {
            // The local reference keeps the node alive while its parent pointer is cleared, even
            // if this list held the last one.
            Ref<Node> removed = children_.removeIndex(i);
            removed->parent_ = nullptr;
            return true;
        }
    return false;
}

Ref<Node> Node::copy() const {
    auto node = make<Node>();
    node->set(*this);
    return node;
}

// Takes over the other node's state, including its computed matrices, and replaces parts and
// children with copies. This node leaves its own parent first.
Node &Node::set(const Node &other) {
    detach();
    id = other.id;
    isAnimated = other.isAnimated;
    inheritTransform = other.inheritTransform;
    translation.set(other.translation);
    rotation.set(other.rotation);
    scale.set(other.scale);
    localTransform.set(other.localTransform);
    globalTransform.set(other.globalTransform);
    parts.clear();
    for (int32_t i = 0; i < other.parts.size; i++)
        parts.add(other.parts.items[i]->copy());
    // Removed one by one so that each child's parent pointer is cleared; emptying the list
    // directly would leave them pointing here.
    while (children_.size > 0)
        removeChild(*children_.items[children_.size - 1]);
    for (int32_t i = 0; i < other.children_.size; i++)
        addChild(other.children_.items[i]->copy());
    return *this;
}

// Checks the whole list before descending into any subtree. The id index built in Model.cpp relies
// on this same order.
Ref<Node> Node::getNode(const Array<Ref<Node>> &nodes, const std::string &id, bool recursive, bool ignoreCase) {
    for (int32_t i = 0; i < nodes.size; i++) {
        const auto &node = nodes.items[i];
        if (node->id && (ignoreCase ? equalsIgnoreCase(*node->id, id) : *node->id == id)) return node;
    }
    if (recursive)
        for (int32_t i = 0; i < nodes.size; i++)
            if (auto found = getNode(nodes.items[i]->children_, id, true, ignoreCase)) return found;
    return nullptr;
}

} // namespace vuz
