#pragma once
// The loader-neutral description of a 3D model that the model readers fill and Model builds from: plain
// records with public fields and no GL resources. Every list starts empty; "none" and empty are alike
// except where a field is optional.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "vuz/graphics/Color.h"
#include "vuz/math/Matrix4.h"
#include "vuz/math/Quaternion.h"
#include "vuz/math/Vector2.h"
#include "vuz/math/Vector3.h"
#include "vuz/utils/Object.h"

namespace vuz {

class VertexAttribute;

// One range of a mesh that node parts draw; its indices are read unsigned by the GL.
class ModelMeshPart : public Object {
public:
    std::optional<std::string> id;
    std::vector<int16_t> indices;
    // 0 points, 1 lines, 3 line strip, 4 triangles, 5 triangle strip.
    int32_t primitiveType = 0;
};

// Vertices with their layout, and the parts drawn from them.
class ModelMesh : public Object {
public:
    std::optional<std::string> id;
    std::vector<Ref<VertexAttribute>> attributes;
    std::vector<float> vertices;
    std::vector<Ref<ModelMeshPart>> parts;
};

class ModelTexture : public Object {
public:
    static constexpr int32_t USAGE_UNKNOWN = 0;
    static constexpr int32_t USAGE_NONE = 1;
    static constexpr int32_t USAGE_DIFFUSE = 2;
    static constexpr int32_t USAGE_EMISSIVE = 3;
    static constexpr int32_t USAGE_AMBIENT = 4;
    static constexpr int32_t USAGE_SPECULAR = 5;
    static constexpr int32_t USAGE_SHININESS = 6;
    static constexpr int32_t USAGE_NORMAL = 7;
    static constexpr int32_t USAGE_BUMP = 8;
    static constexpr int32_t USAGE_TRANSPARENCY = 9;
    static constexpr int32_t USAGE_REFLECTION = 10;

    std::optional<std::string> id;
    // The name the texture provider loads; one material's textures of one name share a texture.
    std::string fileName;
    // None means (0, 0) and (1, 1).
    std::optional<Vector2> uvTranslation;
    std::optional<Vector2> uvScaling;
    int32_t usage = 0;
};

class ModelMaterial : public Object {
public:
    enum class MaterialType { Lambert, Phong };

    std::optional<std::string> id;
    std::optional<MaterialType> type;
    std::optional<Color> ambient, diffuse, specular, emissive, reflection;
    float shininess = 0;
    float opacity = 1;
    std::vector<Ref<ModelTexture>> textures;
};

class ModelNodePart : public Object {
public:
    std::optional<std::string> materialId;
    std::optional<std::string> meshPartId;
    // For a skinned part: bone node ids with their bind-pose transforms; an entry's position is the bone index.
    std::optional<std::vector<std::pair<std::string, Matrix4>>> bones;
    std::optional<std::vector<std::vector<int32_t>>> uvMapping;
};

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

// A key of one track; a key without a value stands for the node's own local value.
template <class T> struct ModelNodeKeyframe {
    float keytime = 0;
    std::optional<T> value;
};

class ModelNodeAnimation : public Object {
public:
    std::optional<std::string> nodeId;
    // None means the property is not animated.
    std::optional<std::vector<ModelNodeKeyframe<Vector3>>> translation;
    std::optional<std::vector<ModelNodeKeyframe<Quaternion>>> rotation;
    std::optional<std::vector<ModelNodeKeyframe<Vector3>>> scaling;
};

class ModelAnimation : public Object {
public:
    std::optional<std::string> id;
    std::vector<Ref<ModelNodeAnimation>> nodeAnimations;
};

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
