#pragma once
// One range of a model description's mesh that node parts draw; its indices are read unsigned by the GL.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "vuz/utils/Object.h"

namespace vuz {

class ModelMeshPart : public Object {
public:
    std::optional<std::string> id;
    std::vector<int16_t> indices;
    // 0 points, 1 lines, 3 line strip, 4 triangles, 5 triangle strip.
    int32_t primitiveType = 0;
};

} // namespace vuz
