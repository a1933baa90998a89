#pragma once
// A named keyframe animation of a model's nodes: one set of tracks per animated node, and its duration.

#include <optional>
#include <string>

#include "vuz/graphics/g3d/model/NodeAnimation.h"
#include "vuz/utils/Array.h"

namespace vuz {

class Animation : public Object {
public:
    std::optional<std::string> id;
    // Seconds: the latest key time.
    float duration = 0;
    Array<Ref<NodeAnimation>> nodeAnimations;
};

} // namespace vuz
