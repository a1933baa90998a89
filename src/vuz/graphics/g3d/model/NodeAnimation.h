#pragma once
// The keyframe tracks of one animated node; a track that is none leaves that property unanimated.

#include "vuz/graphics/g3d/model/NodeKeyframe.h"
#include "vuz/math/Quaternion.h"
#include "vuz/math/Vector3.h"
#include "vuz/utils/Array.h"

namespace vuz {

class Node;

class NodeAnimation : public Object {
public:
    template <class T> using Track = Ref<Array<Ref<NodeKeyframe<T>>>>;

    // The animated node, not owned.
    Node *node = nullptr;
    Track<Vector3> translation;
    Track<Quaternion> rotation;
    Track<Vector3> scaling;
};

} // namespace vuz
