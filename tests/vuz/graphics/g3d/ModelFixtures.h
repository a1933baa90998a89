#pragma once
// Model descriptions written in code for the 3D tests: a unit quad in the xy plane, materials, nodes and
// animation tracks.

#include <string>
#include <vector>

#include "vuz/graphics/VertexAttribute.h"
#include "vuz/graphics/g3d/model/data/ModelData.h"

namespace vuz::test {

// Four corners of the square (x0, y0) .. (x1, y1) at z = 0, counter-clockwise from the bottom left, with a
// normal (0, 0, 1) and texture coordinates (v down) when asked.
inline Ref<ModelMesh> quadMesh(const std::string &id, float x0, float y0, float x1, float y1, bool normals = false,
                               bool uvs = false) {
    auto mesh = make<ModelMesh>();
    mesh->id = id;
    mesh->attributes.push_back(VertexAttribute::Position());
    if (normals) mesh->attributes.push_back(VertexAttribute::Normal());
    if (uvs) mesh->attributes.push_back(VertexAttribute::TexCoords(0));
    const float corners[4][4] = {{x0, y0, 0, 1}, {x1, y0, 1, 1}, {x1, y1, 1, 0}, {x0, y1, 0, 0}};
    for (const auto &c : corners) {
        mesh->vertices.insert(mesh->vertices.end(), {c[0], c[1], 0});
        if (normals) mesh->vertices.insert(mesh->vertices.end(), {0, 0, 1});
        if (uvs) mesh->vertices.insert(mesh->vertices.end(), {c[2], c[3]});
    }
    return mesh;
}

inline Ref<ModelMeshPart> meshPart(const std::string &id, std::vector<int16_t> indices, int32_t type = 4) {
    auto part = make<ModelMeshPart>();
    part->id = id;
    part->indices = std::move(indices);
    part->primitiveType = type;
    return part;
}

// The quad as two triangles in one part.
inline Ref<ModelMesh> quad(const std::string &meshId, const std::string &partId, float x0 = -1, float y0 = -1,
                           float x1 = 1, float y1 = 1, bool normals = false, bool uvs = false) {
    auto mesh = quadMesh(meshId, x0, y0, x1, y1, normals, uvs);
    mesh->parts.push_back(meshPart(partId, {0, 1, 2, 2, 3, 0}));
    return mesh;
}

inline Ref<ModelMaterial> material(const std::string &id) {
    auto result = make<ModelMaterial>();
    result->id = id;
    return result;
}

inline Ref<ModelNodePart> nodePart(const std::string &meshPartId, const std::string &materialId) {
    auto part = make<ModelNodePart>();
    part->meshPartId = meshPartId;
    part->materialId = materialId;
    return part;
}

inline Ref<ModelNode> node(const std::string &id, std::vector<Ref<ModelNodePart>> parts = {},
                           std::vector<Ref<ModelNode>> children = {}) {
    auto result = make<ModelNode>();
    result->id = id;
    result->parts = std::move(parts);
    result->children = std::move(children);
    return result;
}

} // namespace vuz::test
