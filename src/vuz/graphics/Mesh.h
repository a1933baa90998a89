#pragma once
// Drawable geometry: a vertex store, an index store and optionally an instance store, drawn with a shader
// program as GL primitives. Meshes register with the running application so a lost GL context could
// rebuild them.
//
//     auto mesh = make<Mesh>(true, 3, 0, make<VertexAttributes>(VertexAttribute::Position()));
//     mesh->setVertices(vertices);
//     mesh->render(*shader, GL20::GL_TRIANGLES);

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "vuz/graphics/VertexAttributes.h"
#include "vuz/math/Vector3.h"
#include "vuz/utils/Disposable.h"
#include "vuz/utils/NumberBuffer.h"

namespace vuz {

class Application;
class BoundingBox;
class IndexData;
class InstanceData;
class Matrix3;
class Matrix4;
class ShaderProgram;
class VertexData;

class Mesh : public Object, public Disposable {
public:
    enum class VertexDataType { VertexArray, VertexBufferObject, VertexBufferObjectSubData, VertexBufferObjectWithVAO };
    static std::vector<VertexDataType> values();
    static VertexDataType valueOf(std::string_view name);
    static std::string_view nameOf(VertexDataType type);

    // Construction.
    Mesh(const Ref<VertexData> &vertices, const Ref<IndexData> &indices, bool isVertexArray);
    Mesh(bool isStatic, int32_t maxVertices, int32_t maxIndices, const Ref<VertexAttributes> &attributes);
    Mesh(bool isStatic, int32_t maxVertices, int32_t maxIndices,
         std::initializer_list<Ref<VertexAttribute>> attributes);
    Mesh(bool staticVertices, bool staticIndices, int32_t maxVertices, int32_t maxIndices,
         const Ref<VertexAttributes> &attributes);
    Mesh(VertexDataType type, bool isStatic, int32_t maxVertices, int32_t maxIndices,
         const Ref<VertexAttributes> &attributes);
    Mesh(VertexDataType type, bool isStatic, int32_t maxVertices, int32_t maxIndices,
         std::initializer_list<Ref<VertexAttribute>> attributes);
    ~Mesh() override;

    // Instancing (ES 3.0).
    Mesh &enableInstancedRendering(bool isStatic, int32_t maxInstances, const Ref<VertexAttributes> &attributes);
    Mesh &disableInstancedRendering();
    bool isInstanced() const { return isInstanced_; }
    Mesh &setInstanceData(std::span<const float> data, int32_t offset, int32_t count);
    Mesh &setInstanceData(std::span<const float> data) { return setInstanceData(data, 0, int32_t(data.size())); }
    Mesh &setInstanceData(FloatBuffer &data, int32_t count);
    Mesh &setInstanceData(FloatBuffer &data) { return setInstanceData(data, data.limit()); }
    Mesh &updateInstanceData(int32_t targetOffset, std::span<const float> data, int32_t sourceOffset, int32_t count);
    Mesh &updateInstanceData(int32_t targetOffset, std::span<const float> data) {
        return updateInstanceData(targetOffset, data, 0, int32_t(data.size()));
    }
    Mesh &updateInstanceData(int32_t targetOffset, FloatBuffer &data, int32_t sourceOffset, int32_t count);
    Mesh &updateInstanceData(int32_t targetOffset, FloatBuffer &data) {
        return updateInstanceData(targetOffset, data, 0, data.limit());
    }

    // Vertices and indices in and out (counts in floats and indices).
    Mesh &setVertices(std::span<const float> vertices) { return setVertices(vertices, 0, int32_t(vertices.size())); }
    Mesh &setVertices(std::span<const float> vertices, int32_t offset, int32_t count);
    Mesh &updateVertices(int32_t targetOffset, std::span<const float> source) {
        return updateVertices(targetOffset, source, 0, int32_t(source.size()));
    }
    Mesh &updateVertices(int32_t targetOffset, std::span<const float> source, int32_t sourceOffset, int32_t count);
    // count -1 copies all that fits; an index error for a range outside the data.
    std::span<float> getVertices(int32_t srcOffset, int32_t count, std::span<float> vertices, int32_t destOffset = 0);
    std::span<float> getVertices(std::span<float> vertices) { return getVertices(0, -1, vertices, 0); }
    Mesh &setIndices(std::span<const int16_t> indices) { return setIndices(indices, 0, int32_t(indices.size())); }
    Mesh &setIndices(std::span<const int16_t> indices, int32_t offset, int32_t count);
    void getIndices(int32_t srcOffset, int32_t count, std::span<int16_t> indices, int32_t destOffset);
    void getIndices(std::span<int16_t> indices, int32_t destOffset = 0) { getIndices(0, -1, indices, destOffset); }
    int32_t getNumIndices();
    int32_t getNumVertices();
    int32_t getMaxVertices();
    int32_t getMaxIndices();
    // Bytes per vertex.
    int32_t getVertexSize();
    VertexAttribute *getVertexAttribute(int32_t usage);
    const VertexAttributes &getVertexAttributes();
    // The views; reading through them marks buffer-object stores for a new upload.
    FloatBuffer &getVerticesBuffer();
    ShortBuffer &getIndicesBuffer();

    // Drawing.
    void setAutoBind(bool autoBind) { autoBind_ = autoBind; }
    void bind(ShaderProgram &shader);
    void bind(ShaderProgram &shader, std::span<const int32_t> locations);
    void unbind(ShaderProgram &shader);
    void unbind(ShaderProgram &shader, std::span<const int32_t> locations);
    // Every index when the mesh has index room, else every vertex.
    void render(ShaderProgram &shader, int32_t primitiveType);
    void render(ShaderProgram &shader, int32_t primitiveType, int32_t offset, int32_t count) {
        render(shader, primitiveType, offset, count, autoBind_);
    }
    void render(ShaderProgram &shader, int32_t primitiveType, int32_t offset, int32_t count, bool autoBind);
    void dispose() override;

    // Geometry of the positions and texture coordinates.
    BoundingBox calculateBoundingBox();
    BoundingBox &calculateBoundingBox(BoundingBox &out);
    BoundingBox &calculateBoundingBox(BoundingBox &out, int32_t offset, int32_t count);
    BoundingBox &calculateBoundingBox(BoundingBox &out, int32_t offset, int32_t count, const Matrix4 &transform);
    BoundingBox &extendBoundingBox(BoundingBox &out, int32_t offset, int32_t count);
    BoundingBox &extendBoundingBox(BoundingBox &out, int32_t offset, int32_t count, const Matrix4 &transform);
    float calculateRadiusSquared(float centerX, float centerY, float centerZ, int32_t offset, int32_t count,
                                 const Matrix4 *transform);
    float calculateRadius(float centerX, float centerY, float centerZ, int32_t offset, int32_t count,
                          const Matrix4 *transform = nullptr);
    float calculateRadius(const Vector3 &center, int32_t offset, int32_t count, const Matrix4 *transform = nullptr);
    float calculateRadius(float centerX, float centerY, float centerZ);
    float calculateRadius(const Vector3 &center);
    void scale(float scaleX, float scaleY, float scaleZ);
    void transform(const Matrix4 &matrix);
    void transform(const Matrix4 &matrix, int32_t start, int32_t count);
    void transformUV(const Matrix3 &matrix);
    void transformUV(const Matrix3 &matrix, int32_t start, int32_t count);
    // A new mesh keeping only the attributes of the given usages (all when empty), optionally merging equal
    // vertices.
    Ref<Mesh> copy(bool isStatic, bool removeDuplicates, std::span<const int32_t> usage);
    Ref<Mesh> copy(bool isStatic) { return copy(isStatic, false, {}); }

    // Statics.
    static Ref<VertexData> makeVertexBuffer(bool isStatic, int32_t maxVertices,
                                            const Ref<VertexAttributes> &attributes);
    static void transform(const Matrix4 &matrix, std::span<float> vertices, int32_t vertexSize, int32_t offset,
                          int32_t dimensions, int32_t start, int32_t count);
    static void transformUV(const Matrix3 &matrix, std::span<float> vertices, int32_t vertexSize, int32_t offset,
                            int32_t start, int32_t count);
    static void invalidateAllMeshes(Application *app);
    static void clearAllMeshes(Application *app);
    static std::string getManagedStatus();
    static int32_t getNumManagedMeshes(Application *app);
    // The application's managed meshes in the order they registered.
    static std::vector<Mesh *> getManagedMeshes(Application *app);

private:
    Ref<VertexData> vertices_;
    Ref<IndexData> indices_;
    Ref<InstanceData> instances_;
    bool autoBind_ = true;
    bool isVertexArray_;
    bool isInstanced_ = false;
    Vector3 tmpV_;
    Application *registeredIn_ = nullptr;
    bool registered_ = false;
    // The neighbours in the application's list while registered.
    Mesh *previousManaged_ = nullptr;
    Mesh *nextManaged_ = nullptr;

    void addManaged();
    void unregister();
    InstanceData &instanceStore();
    BoundingBox &extendBoundingBox(BoundingBox &out, int32_t offset, int32_t count, const Matrix4 *transform);
    // Index i read unsigned; an error when it names no vertex held.
    int32_t vertexAt(const ShortBuffer &index, int32_t i);
    // The position (missing components 0) of vertex v, read in place.
    Vector3 &position(const FloatBuffer &verts, const VertexAttribute &posAttr, int32_t vertexSize, int32_t v);
};

} // namespace vuz
