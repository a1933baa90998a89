#pragma once
// The tracks of one animated node in a model description; a track that is none is not animated.

#include <optional>
#include <string>
#include <vector>

#include "vuz/graphics/g3d/model/data/ModelNodeKeyframe.h"
#include "vuz/math/Quaternion.h"
#include "vuz/math/Vector3.h"
#include "vuz/utils/Object.h"

namespace vuz {

class ModelNodeAnimation : public Object {
public:
    std::optional<std::string> nodeId;
    // None means the property is not animated.
    std::optional<std::vector<ModelNodeKeyframe<Vector3>>> translation;
    std::optional<std::vector<ModelNodeKeyframe<Quaternion>>> rotation;
    std::optional<std::vector<ModelNodeKeyframe<Vector3>>> scaling;
};

} // namespace vuz
