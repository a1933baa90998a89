#pragma once
// Reads the engine's own model format, G3D, as JSON text (".g3dj") or Universal Binary JSON (".g3db"),
// through the document reader it is given, into a model description. Keys match without regard to case.

#include <memory>

#include "vuz/graphics/g3d/loader/G3dArrays.h"
#include "vuz/graphics/g3d/loader/ModelLoader.h"
#include "vuz/math/Quaternion.h"

namespace vuz {

class BaseJsonReader;
class Color;
class JsonValue;
class ModelMesh;
class ModelNode;
class Vector2;

class G3dModelLoader : public ModelLoader {
public:
    // The only version read.
    static constexpr int16_t VERSION_HI = 0;
    static constexpr int16_t VERSION_LO = 1;
    // Node trees deeper than this are refused rather than read recursively.
    static constexpr int32_t MAX_NODE_DEPTH = 256;

    const std::shared_ptr<BaseJsonReader> reader;

    explicit G3dModelLoader(std::shared_ptr<BaseJsonReader> reader, Ref<FileHandleResolver> resolver = nullptr);

    Ref<ModelData> loadModelData(const Ref<FileHandle> &file, const Ref<ModelParameters> &parameters) override;
    using ModelLoader::loadModelData;
    // The whole file as a description; every failure abandons the read.
    virtual Ref<ModelData> parseModel(const FileHandle &file);

protected:
    virtual void parseMeshes(ModelData &model, const JsonValue &json);
    virtual int32_t parseType(const std::optional<std::string> &type);
    virtual std::vector<Ref<VertexAttribute>> parseAttributes(const JsonValue &attributes);
    virtual void parseMaterials(ModelData &model, const JsonValue &json, const std::string &materialDir);
    virtual int32_t parseTextureUsage(const std::string &value);
    virtual Color parseColor(const JsonValue &colorArray);
    virtual Vector2 readVector2(const JsonValue *vectorArray, float x, float y);
    virtual std::vector<Ref<ModelNode>> &parseNodes(ModelData &model, const JsonValue &json);
    virtual Ref<ModelNode> parseNodesRecursively(const JsonValue &json, int32_t depth = 0);
    virtual void parseAnimations(ModelData &model, const JsonValue &json);

private:
    Quaternion tempQ_;
    // The vertex and index arrays of the document being read, read in bulk.
    G3dArrays arrays_;
    // The folder of the document being read, the only one its textures are taken from.
    Ref<FileHandle> folder_;

    Ref<ModelData> parseDocument(const FileHandle &file);
    std::vector<float> verticesOf(const JsonValue &array);
    // The number of vertices the mesh's vertex values make; refused unless they make a whole number.
    static int64_t checkedVertexCount(const ModelMesh &mesh);
    // Refused when an index names no vertex of the mesh.
    std::vector<int16_t> indicesOf(const JsonValue &array, int64_t vertexCount, const std::string &partId);
};

} // namespace vuz
