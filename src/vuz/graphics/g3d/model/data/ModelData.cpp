/*
 * Adds meshes to a model description and refuses a repeated id; two meshes without an id also
 * clash.
 */
#include "vuz/graphics/g3d/model/data/ModelData.h"

#include "vuz/utils/VuzRuntimeException.h"

namespace vuz {

void ModelData::addMesh(const Ref<ModelMesh> &mesh) {
    for (const auto &other : meshes)
        if (other->id == mesh->id)
            throw VuzRuntimeException("Mesh with id '" + mesh->id.value_or("null") + "' already in model");
    meshes.push_back(mesh);
}

} // namespace vuz
