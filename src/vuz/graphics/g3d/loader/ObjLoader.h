#pragma once
// Reads OBJ models (positions, normals, texture coordinates, polygon faces split into fans of triangles,
// groups and objects, material libraries and their use) into a model description: one node, mesh and part
// per group or object that has faces.

#include <optional>
#include <string>
#include <vector>

#include "vuz/graphics/g3d/loader/ModelLoader.h"

namespace vuz {

class ObjLoader : public ModelLoader {
public:
    class ObjLoaderParameters : public ModelParameters {
    public:
        // Stores each texture coordinate v as 1 - v.
        bool flipV = false;
        ObjLoaderParameters() = default;
        explicit ObjLoaderParameters(bool flipV) : flipV(flipV) {}
    };
    // The faces of one group or object name, three vertices per triangle, each vertex as one to three indices.
    struct Group {
        std::string name;
        std::string materialName = "default";
        std::vector<int32_t> faces;
        int32_t numFaces = 0;
        bool hasNorms = false;
        bool hasUVs = false;
        // Whether the group's vertices carry a normal and a texture coordinate index, set by its first vertex.
        std::optional<std::pair<bool, bool>> form;
    };

    // Logs that the format is only partly read before every read.
    static inline bool logWarning = false;

    explicit ObjLoader(Ref<FileHandleResolver> resolver = nullptr);

    // Null when no group has a face or the file cannot be read (a log line says why); the parameters must be
    // ObjLoaderParameters.
    Ref<ModelData> loadModelData(const Ref<FileHandle> &file, const Ref<ModelParameters> &parameters) override;
    using ModelLoader::loadModelData;
    virtual Ref<ModelData> loadModelData(const Ref<FileHandle> &file, bool flipV);
    virtual Ref<Model> loadModel(const Ref<FileHandle> &file, bool flipV);
    using ModelLoader::loadModel;

    // A 0-based element index: absent or empty gives 0, n > 0 gives n - 1, n < 0 counts back from count.
    static int32_t getIndex(const std::string &index, int32_t count);
};

} // namespace vuz
