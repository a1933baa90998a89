#pragma once
// One node of a model's tree: a local transform (translation, rotation, scale) relative to its parent, the
// world transform worked out from it, the parts it draws and its children. A node has at most one parent.

#include <optional>
#include <string>

#include "vuz/graphics/g3d/model/NodePart.h"
#include "vuz/math/Matrix4.h"
#include "vuz/math/Quaternion.h"
#include "vuz/math/Vector3.h"
#include "vuz/utils/Array.h"

namespace vuz {

class BoundingBox;

class Node : public Object {
public:
    std::optional<std::string> id;
    bool inheritTransform = true;
    // While set, the local transform is left as it is rather than rebuilt from its parts.
    bool isAnimated = false;
    Vector3 translation;
    Quaternion rotation;
    Vector3 scale{1, 1, 1};
    Matrix4 localTransform;
    Matrix4 globalTransform;
    Array<Ref<NodePart>> parts{true, 2};

    Node() = default;

    // Transforms: a parent is always worked out before its children.
    virtual Matrix4 &calculateLocalTransform();
    virtual Matrix4 &calculateWorldTransform();
    virtual void calculateTransforms(bool recursive);
    virtual void calculateBoneTransforms(bool recursive);
    // Bounds of the enabled parts (with the world transform when asked) and of the children (always).
    virtual BoundingBox &calculateBoundingBox(BoundingBox &out, bool transform = true);
    virtual BoundingBox &extendBoundingBox(BoundingBox &out, bool transform = true);

    // The tree.
    virtual void attachTo(Node &parent);
    virtual void detach();
    bool hasChildren() const { return children_.size > 0; }
    int32_t getChildCount() const { return children_.size; }
    Ref<Node> getChild(int32_t index) const { return children_.get(index); }
    Ref<Node> getChild(const std::string &id, bool recursive, bool ignoreCase) const;
    virtual int32_t addChild(const Ref<Node> &child) { return insertChild(-1, child); }
    virtual int32_t addChildren(const Array<Ref<Node>> &nodes) { return insertChildren(-1, nodes); }
    // An index outside the children appends. "Cannot add a parent as a child" for this node or an ancestor;
    // a child of another node moves here.
    virtual int32_t insertChild(int32_t index, const Ref<Node> &child);
    virtual int32_t insertChildren(int32_t index, const Array<Ref<Node>> &nodes);
    virtual bool removeChild(const Node &child);
    const Array<Ref<Node>> &getChildren() const { return children_; }
    Node *getParent() const { return parent_; }
    bool hasParent() const { return parent_ != nullptr; }
    // A deep copy of the subtree without a parent; node parts share materials and bone matrices' sources.
    virtual Ref<Node> copy() const;

    // The first node of the list with that id, then (when recursive) the first found below, list order first.
    static Ref<Node> getNode(const Array<Ref<Node>> &nodes, const std::string &id, bool recursive, bool ignoreCase);

protected:
    virtual Node &set(const Node &other);

private:
    Node *parent_ = nullptr;
    Array<Ref<Node>> children_{true, 2};
};

} // namespace vuz
