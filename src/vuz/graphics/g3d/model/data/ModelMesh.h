#pragma once
// Vertices with their layout, and the parts drawn from them, in a model description.

#include <optional>
#include <string>
#include <vector>

#include "vuz/graphics/g3d/model/data/ModelMeshPart.h"

namespace vuz {

class VertexAttribute;

class ModelMesh : public Object {
public:
    std::optional<std::string> id;
    std::vector<Ref<VertexAttribute>> attributes;
    std::vector<float> vertices;
    std::vector<Ref<ModelMeshPart>> parts;
};

} // namespace vuz
