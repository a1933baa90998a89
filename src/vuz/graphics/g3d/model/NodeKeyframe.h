#pragma once
// One key of a node's animation track: a time in seconds and the value at that time, held by value.

#include "vuz/utils/Object.h"

namespace vuz {

template <class T> class NodeKeyframe : public Object {
public:
    // Seconds from the start of the animation.
    float keytime;
    T value;
    NodeKeyframe(float keytime, const T &value) : keytime(keytime), value(value) {}
};

} // namespace vuz
