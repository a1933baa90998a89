#pragma once
// The loader-neutral description of a 3D model that the model readers fill and Model builds from: plain
// records with public fields and no GL resources. Every list starts empty; "none" and empty are alike
// except where a field is optional. Includes every record of the description.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "vuz/graphics/g3d/model/data/ModelAnimation.h"
#include "vuz/graphics/g3d/model/data/ModelMaterial.h"
#include "vuz/graphics/g3d/model/data/ModelMesh.h"
#include "vuz/graphics/g3d/model/data/ModelNode.h"

namespace vuz {

class ModelData : public Object {
public:
    std::optional<std::string> id;
    // Major then minor.
    std::array<int16_t, 2> version{0, 0};
    std::vector<Ref<ModelMesh>> meshes;
    std::vector<Ref<ModelMaterial>> materials;
    std::vector<Ref<ModelNode>> nodes;
    std::vector<Ref<ModelAnimation>> animations;

    // Appends the mesh; "Mesh with id '<id>' already in model" when one of the same id is there.
    virtual void addMesh(const Ref<ModelMesh> &mesh);
};

} // namespace vuz
