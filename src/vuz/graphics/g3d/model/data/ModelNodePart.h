#pragma once
// What a model description's node draws: a mesh part by id with a material by id, and a skin's bones.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "vuz/math/Matrix4.h"
#include "vuz/utils/Object.h"

namespace vuz {

class ModelNodePart : public Object {
public:
    std::optional<std::string> materialId;
    std::optional<std::string> meshPartId;
    // For a skinned part: bone node ids with their bind-pose transforms; an entry's position is the bone index.
    std::optional<std::vector<std::pair<std::string, Matrix4>>> bones;
    std::optional<std::vector<std::vector<int32_t>>> uvMapping;
};

} // namespace vuz
