#pragma once
// One node of a model description's tree: its local transform (none keeps the default), parts and children.

#include <optional>
#include <string>
#include <vector>

#include "vuz/graphics/g3d/model/data/ModelNodePart.h"
#include "vuz/math/Quaternion.h"
#include "vuz/math/Vector3.h"

namespace vuz {

class ModelNode : public Object {
public:
    std::optional<std::string> id;
    // None leaves the node's defaults.
    std::optional<Vector3> translation;
    std::optional<Quaternion> rotation;
    std::optional<Vector3> scale;
    std::optional<std::string> meshId;
    std::vector<Ref<ModelNodePart>> parts;
    std::vector<Ref<ModelNode>> children;
};

} // namespace vuz
