#pragma once
// Keyframe animation of a model's nodes: an animation holds one track set per animated node; a track that is
// none leaves that property unanimated. Key values are copied by value.

#include <optional>
#include <string>

#include "vuz/math/Quaternion.h"
#include "vuz/math/Vector3.h"
#include "vuz/utils/Array.h"

namespace vuz {

class Node;

template <class T> class NodeKeyframe : public Object {
public:
    // Seconds from the start of the animation.
    float keytime;
    T value;
    NodeKeyframe(float keytime, const T &value) : keytime(keytime), value(value) {}
};

class NodeAnimation : public Object {
public:
    template <class T> using Track = Ref<Array<Ref<NodeKeyframe<T>>>>;

    // The animated node, not owned.
    Node *node = nullptr;
    Track<Vector3> translation;
    Track<Quaternion> rotation;
    Track<Vector3> scaling;
};

class Animation : public Object {
public:
    std::optional<std::string> id;
    // Seconds: the latest key time.
    float duration = 0;
    Array<Ref<NodeAnimation>> nodeAnimations;
};

} // namespace vuz
