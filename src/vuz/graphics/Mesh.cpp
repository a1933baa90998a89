/*
 * Pairs a vertex store with an index store and an optional instance store, and draws, reads,
 * edits, measures and copies what they hold. Construction picks the kinds of store and links the
 * mesh into a list kept per application, which dispose or the destructor leaves again and which
 * invalidation walks. Drawing binds the stores, chooses an indexed or plain and instanced or
 * single call from their current counts, and unbinds them. Geometry edits copy floats out of the
 * vertex store, change them and write them back. Attribute offsets and vertex sizes are in bytes,
 * so they are divided by 4 wherever floats are addressed.
 */
#include "vuz/graphics/Mesh.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "vuz/Vuz.h"
#include "vuz/graphics/GL30.h"
#include "vuz/graphics/glutils/IndexArray.h"
#include "vuz/graphics/glutils/IndexBufferObject.h"
#include "vuz/graphics/glutils/IndexBufferObjectSubData.h"
#include "vuz/graphics/glutils/InstanceBufferObject.h"
#include "vuz/graphics/glutils/ShaderProgram.h"
#include "vuz/graphics/glutils/VertexArray.h"
#include "vuz/graphics/glutils/VertexBufferObject.h"
#include "vuz/graphics/glutils/VertexBufferObjectSubData.h"
#include "vuz/graphics/glutils/VertexBufferObjectWithVAO.h"
#include "vuz/math/Matrix3.h"
#include "vuz/math/Matrix4.h"
#include "vuz/math/Vector2.h"
#include "vuz/math/collision/BoundingBox.h"
#include "vuz/utils/Text.h"
#include "vuz/utils/VuzRuntimeException.h"

namespace vuz {

namespace {

// The managed meshes of one application in the order they registered, linked through the meshes themselves so
// that a mesh leaves in constant time however many there are.
struct ManagedMeshes {
    // Both ends are null exactly when the list is empty. The size answers counts without a walk
    // and tells unregister when the entry can go.
    Mesh *first = nullptr;
    Mesh *last = nullptr;
    int32_t size = 0;
};

using MeshRegistry = std::unordered_map<Application *, ManagedMeshes>;

// Built on first use, so a mesh created during static initialisation elsewhere still finds a
// constructed registry.
MeshRegistry &meshes() {
    static MeshRegistry registry;
    return registry;
}

Ref<VertexAttributes> layoutOf(std::initializer_list<Ref<VertexAttribute>> attributes) {
    return make<VertexAttributes>(std::vector<Ref<VertexAttribute>>(attributes));
}

Ref<IndexData> indexStore(Mesh::VertexDataType type, bool isStatic, int32_t maxIndices) {
    switch (type) {
    case Mesh::VertexDataType::VertexArray:
        return make<IndexArray>(maxIndices);
    case Mesh::VertexDataType::VertexBufferObject:
        return make<IndexBufferObject>(isStatic, maxIndices);
    // Also taken for VertexBufferObjectWithVAO, so a mesh of that type gets its indices in an
    // IndexBufferObjectSubData.
    default:
        return make<IndexBufferObjectSubData>(isStatic, maxIndices);
    }
}

Ref<VertexData> vertexStore(Mesh::VertexDataType type, bool isStatic, int32_t maxVertices,
                            const Ref<VertexAttributes> &attributes) {
    switch (type) {
    case Mesh::VertexDataType::VertexArray:
        return make<VertexArray>(maxVertices, attributes);
    case Mesh::VertexDataType::VertexBufferObject:
        return make<VertexBufferObject>(isStatic, maxVertices, attributes);
    case Mesh::VertexDataType::VertexBufferObjectSubData:
        return make<VertexBufferObjectSubData>(isStatic, maxVertices, attributes);
    default:
        return make<VertexBufferObjectWithVAO>(isStatic, maxVertices, attributes);
    }
}

std::string partMessage(int32_t offset, int32_t count, int32_t max) {
    return "Invalid part specified ( offset=" + toText(offset) + ", count=" + toText(count) + ", max=" + toText(max) +
           " )";
}

} // namespace

std::vector<Mesh::VertexDataType> Mesh::values() {
    return {VertexDataType::VertexArray, VertexDataType::VertexBufferObject, VertexDataType::VertexBufferObjectSubData,
            VertexDataType::VertexBufferObjectWithVAO};
}

std::string_view Mesh::nameOf(VertexDataType type) {
    switch (type) {
    case VertexDataType::VertexArray:
        return "VertexArray";
    case VertexDataType::VertexBufferObject:
        return "VertexBufferObject";
    case VertexDataType::VertexBufferObjectSubData:
        return "VertexBufferObjectSubData";
    case VertexDataType::VertexBufferObjectWithVAO:
        return "VertexBufferObjectWithVAO";
    }
    return "";
}

Mesh::VertexDataType Mesh::valueOf(std::string_view name) {
    for (VertexDataType type : values())
        if (nameOf(type) == name) return type;
    throw ArgumentException("No enum constant vuz::Mesh::VertexDataType." + std::string(name));
}

// isVertexArray has to agree with the stores given: render uses it to choose between passing the
// index buffer itself and passing a byte offset into a bound buffer object.
Mesh::Mesh(const Ref<VertexData> &vertices, const Ref<IndexData> &indices, bool isVertexArray)
    : vertices_(vertices), indices_(indices), isVertexArray_(isVertexArray) {
    addManaged();
}

Mesh::Mesh(bool isStatic, int32_t maxVertices, int32_t maxIndices, const Ref<VertexAttributes> &attributes)
    : Mesh(isStatic, isStatic, maxVertices, maxIndices, attributes) {}

Mesh::Mesh(bool isStatic, int32_t maxVertices, int32_t maxIndices,
           std::initializer_list<Ref<VertexAttribute>> attributes)
    : Mesh(isStatic, maxVertices, maxIndices, layoutOf(attributes)) {}

Mesh::Mesh(bool staticVertices, bool staticIndices, int32_t maxVertices, int32_t maxIndices,
           const Ref<VertexAttributes> &attributes)
    : vertices_(makeVertexBuffer(staticVertices, maxVertices, attributes)),
      indices_(make<IndexBufferObject>(staticIndices, maxIndices)), isVertexArray_(false) {
    addManaged();
}

// Takes the type as given, without the look at Vuz::gl30 that makeVertexBuffer does for the other
// constructors.
Mesh::Mesh(VertexDataType type, bool isStatic, int32_t maxVertices, int32_t maxIndices,
           const Ref<VertexAttributes> &attributes)
    : vertices_(vertexStore(type, isStatic, maxVertices, attributes)), indices_(indexStore(type, isStatic, maxIndices)),
      isVertexArray_(type == VertexDataType::VertexArray) {
    addManaged();
}

Mesh::Mesh(VertexDataType type, bool isStatic, int32_t maxVertices, int32_t maxIndices,
           std::initializer_list<Ref<VertexAttribute>> attributes)
    : Mesh(type, isStatic, maxVertices, maxIndices, layoutOf(attributes)) {}

// Leaving the registry here keeps the list free of pointers to destroyed meshes, even when dispose
// was never called.
Mesh::~Mesh() {
    unregister();
}

// Uses a vertex array object when GL 3.0 is there and a plain buffer object otherwise, so
// Vuz::gl30 must be settled before a mesh is built.
Ref<VertexData> Mesh::makeVertexBuffer(bool isStatic, int32_t maxVertices, const Ref<VertexAttributes> &attributes) {
    if (Vuz::gl30 != nullptr) return make<VertexBufferObjectWithVAO>(isStatic, maxVertices, attributes);
    return make<VertexBufferObject>(isStatic, maxVertices, attributes);
}

// Appends the mesh at the tail, creating the application's entry on its first mesh. The
// application is remembered because Vuz::app may have changed by the time the mesh leaves. The old
// last mesh, or the head of an empty list, is pointed at this one before last moves on.
void Mesh::addManaged() {
    ManagedMeshes &list = meshes()[Vuz::app];
    registeredIn_ = Vuz::app;
    registered_ = true;
    previousManaged_ = list.last;
    nextManaged_ = nullptr;
    (list.last ? list.last->nextManaged_ : list.first) = this;
    list.last = this;
    list.size++;
}

// May be called repeatedly: dispose and the destructor both do so, and the flag lets only the
// first call touch the links.
void Mesh::unregister() {
    if (!registered_) return;
    registered_ = false;
    auto it = meshes().find(registeredIn_);
    if (it == meshes().end()) return;
    // Joins the neighbours around this mesh, with the list's own ends standing in for a missing
    // neighbour. In A, B, C, removing A sets first to B and B's previous to null; removing C sets
    // last to B and B's next to null.
    ManagedMeshes &list = it->second;
    (previousManaged_ ? previousManaged_->nextManaged_ : list.first) = nextManaged_;
    (nextManaged_ ? nextManaged_->previousManaged_ : list.last) = previousManaged_;
    previousManaged_ = nextManaged_ = nullptr;
    // An application's entry goes with its last object, so no entry outlives the application.
    if (--list.size == 0) meshes().erase(it);
}

// A second call without disableInstancedRendering in between throws, so an instance store in use
// is not replaced undisposed.
Mesh &Mesh::enableInstancedRendering(bool isStatic, int32_t maxInstances, const Ref<VertexAttributes> &attributes) {
    if (isInstanced_)
        throw VuzRuntimeException("Trying to enable InstancedRendering on same Mesh instance twice. Use "
                                  "disableInstancedRendering to clean up old InstanceData first");
    instances_ = make<InstanceBufferObject>(isStatic, maxInstances, attributes);
    isInstanced_ = true;
    return *this;
}

// Does nothing when instancing is off. Afterwards render draws the mesh once, and the instance
// setters throw until instancing is enabled again.
Mesh &Mesh::disableInstancedRendering() {
    if (isInstanced_) {
        isInstanced_ = false;
        instances_->dispose();
        instances_ = nullptr;
    }
    return *this;
}

// The common gate of the instance setters, turning a missing store into an exception instead of a
// null dereference.
InstanceData &Mesh::instanceStore() {
    if (instances_ == nullptr)
        throw VuzRuntimeException("An InstanceBufferObject must be set before setting instance data!");
    return *instances_;
}

Mesh &Mesh::setInstanceData(std::span<const float> data, int32_t offset, int32_t count) {
    instanceStore().setInstanceData(data, offset, count);
    return *this;
}
Mesh &Mesh::setInstanceData(FloatBuffer &data, int32_t count) {
    instanceStore().setInstanceData(data, count);
    return *this;
}
Mesh &Mesh::updateInstanceData(int32_t targetOffset, std::span<const float> data, int32_t sourceOffset, int32_t count) {
    instanceStore().updateInstanceData(targetOffset, data, sourceOffset, count);
    return *this;
}
Mesh &Mesh::updateInstanceData(int32_t targetOffset, FloatBuffer &data, int32_t sourceOffset, int32_t count) {
    instanceStore().updateInstanceData(targetOffset, data, sourceOffset, count);
    return *this;
}

Mesh &Mesh::setVertices(std::span<const float> vertices, int32_t offset, int32_t count) {
    vertices_->setVertices(vertices, offset, count);
    return *this;
}

Mesh &Mesh::updateVertices(int32_t targetOffset, std::span<const float> source, int32_t sourceOffset, int32_t count) {
    vertices_->updateVertices(targetOffset, source, sourceOffset, count);
    return *this;
}

// Offsets and count are in floats, and a count of -1 means as many as both sides allow. With 10
// vertices of 20 bytes there are 50 floats; from srcOffset 10 into an empty-handed array of 30,
// the count becomes the smaller of 40 and 30. On success the whole destination span is returned,
// not just the part filled.
std::span<float> Mesh::getVertices(int32_t srcOffset, int32_t count, std::span<float> vertices, int32_t destOffset) {
    int32_t length = static_cast<int32_t>(vertices.size());
    int32_t max = getNumVertices() * getVertexSize() / 4;
    if (count == -1) count = std::min(max - srcOffset, length - destOffset);
    // A count below 1 is refused, so reading a mesh without vertices throws. The callers that
    // accept an empty mesh test for it first.
    if (srcOffset < 0 || count < 1 || srcOffset + count > max || destOffset < 0 || destOffset >= length)
        throw IndexException();
    if (length - destOffset < count)
        throw ArgumentException("not enough room in vertices array, has " + toText(length) + " floats, needs " +
                                toText(count));
    FloatBuffer &view = getVerticesBuffer();
    // The buffer is the store's own, so its position is put back for whoever reads it next.
    int32_t position = view.position();
    view.position(srcOffset);
    view.get(vertices.subspan(static_cast<size_t>(destOffset), static_cast<size_t>(count)));
    view.position(position);
    return vertices;
}

Mesh &Mesh::setIndices(std::span<const int16_t> indices, int32_t offset, int32_t count) {
    indices_->setIndices(indices, offset, count);
    return *this;
}

// A negative count means all indices from srcOffset on. An srcOffset equal to the number of
// indices is refused, so a mesh without indices throws here, and copy checks for that before
// calling.
void Mesh::getIndices(int32_t srcOffset, int32_t count, std::span<int16_t> indices, int32_t destOffset) {
    int32_t max = getNumIndices();
    if (count < 0) count = max - srcOffset;
    if (srcOffset >= max || srcOffset < 0 || srcOffset + count > max)
        throw ArgumentException("Invalid range specified, offset: " + toText(srcOffset) + ", count: " + toText(count) +
                                ", max: " + toText(max));
    int32_t length = static_cast<int32_t>(indices.size());
    // destOffset may equal the length, but then only a count of 0 passes the next check.
    if (destOffset < 0 || destOffset > length) throw IndexException();
    if (length - destOffset < count)
        throw ArgumentException("not enough room in indices array, has " + toText(length) + " shorts, needs " +
                                toText(count));
    ShortBuffer &view = getIndicesBuffer();
    int32_t position = view.position();
    view.position(srcOffset);
    view.get(indices.subspan(static_cast<size_t>(destOffset), static_cast<size_t>(count)));
    view.position(position);
}

int32_t Mesh::getNumIndices() {
    return indices_->getNumIndices();
}
int32_t Mesh::getNumVertices() {
    return vertices_->getNumVertices();
}
int32_t Mesh::getMaxVertices() {
    return vertices_->getNumMaxVertices();
}
int32_t Mesh::getMaxIndices() {
    return indices_->getNumMaxIndices();
}
// In bytes, not floats: three position floats and two texture coordinates give 20.
int32_t Mesh::getVertexSize() {
    return vertices_->getAttributes().vertexSize;
}
VertexAttribute *Mesh::getVertexAttribute(int32_t usage) {
    return vertices_->getAttributes().findByUsage(usage);
}
const VertexAttributes &Mesh::getVertexAttributes() {
    return vertices_->getAttributes();
}
FloatBuffer &Mesh::getVerticesBuffer() {
    return vertices_->getBuffer();
}
ShortBuffer &Mesh::getIndicesBuffer() {
    return indices_->getBuffer();
}

// The vertices come first because GL keeps the index buffer binding inside the vertex array
// object; indices bound before the vertex store switches to its own object would be attached to a
// different one. Instances and indices are bound only when there are some.
void Mesh::bind(ShaderProgram &shader) {
    vertices_->bind(shader);
    if (instances_ != nullptr && instances_->getNumInstances() > 0) instances_->bind(shader);
    if (indices_->getNumIndices() > 0) indices_->bind();
}

void Mesh::bind(ShaderProgram &shader, std::span<const int32_t> locations) {
    vertices_->bind(shader, locations);
    if (instances_ != nullptr && instances_->getNumInstances() > 0) instances_->bind(shader, locations);
    if (indices_->getNumIndices() > 0) indices_->bind();
}

// Tests the same counts as bind, so the instance and index counts should not pass to or from zero
// between the two calls.
void Mesh::unbind(ShaderProgram &shader) {
    vertices_->unbind(shader);
    if (instances_ != nullptr && instances_->getNumInstances() > 0) instances_->unbind(shader);
    if (indices_->getNumIndices() > 0) indices_->unbind();
}

void Mesh::unbind(ShaderProgram &shader, std::span<const int32_t> locations) {
    vertices_->unbind(shader, locations);
    if (instances_ != nullptr && instances_->getNumInstances() > 0) instances_->unbind(shader, locations);
    if (indices_->getNumIndices() > 0) indices_->unbind();
}

// The choice rests on the capacity for indices, not on their number. A mesh with room for 6
// indices but none set gets a count of 0 and draws nothing, while one built with no room for
// indices draws all its vertices.
void Mesh::render(ShaderProgram &shader, int32_t primitiveType) {
    render(shader, primitiveType, 0, indices_->getNumMaxIndices() > 0 ? getNumIndices() : getNumVertices(), autoBind_);
}

// offset and count are in indices when indices are set, and in vertices otherwise. With autoBind
// false the caller must have bound the mesh to the shader beforehand and unbinds it afterwards.
void Mesh::render(ShaderProgram &shader, int32_t primitiveType, int32_t offset, int32_t count, bool autoBind) {
    if (count == 0) return;
    if (autoBind) bind(shader);
    GL20 &gl = *Vuz::gl20;
    if (isVertexArray_) {
        if (indices_->getNumIndices() > 0) {
            ShortBuffer &view = indices_->getBuffer();
            // Here the indices are read from client memory, so the start of the part is given
            // through the buffer's position, which is restored after the draw.
            int32_t position = view.position();
            view.position(offset);
            gl.glDrawElements(primitiveType, count, GL20::GL_UNSIGNED_SHORT, &view);
            view.position(position);
        } else {
            gl.glDrawArrays(primitiveType, offset, count);
        }
    } else {
        // Instancing that is enabled but holds no instances counts as 0, and the mesh is then
        // drawn once by the ordinary call.
        int32_t numInstances = isInstanced_ ? instances_->getNumInstances() : 0;
        if (indices_->getNumIndices() > 0) {
            // The limit is the buffer's capacity, not the number of indices set: with room for 6,
            // offset 3 and count 6 reach 9 and throw.
            if (offset + count > indices_->getNumMaxIndices())
                throw VuzRuntimeException(
                    "Mesh attempting to access memory outside of the index buffer (count: " + toText(count) +
                    ", offset: " + toText(offset) + ", max: " + toText(indices_->getNumMaxIndices()) + ")");
            // GL takes the start in the bound index buffer as a byte offset, and each index is 2
            // bytes, so offset 6 is passed as 12.
            if (isInstanced_ && numInstances > 0)
                Vuz::gl30->glDrawElementsInstanced(primitiveType, count, GL20::GL_UNSIGNED_SHORT, offset * 2,
                                                   numInstances);
            else
                gl.glDrawElements(primitiveType, count, GL20::GL_UNSIGNED_SHORT, offset * 2);
        } else if (isInstanced_ && numInstances > 0) {
            Vuz::gl30->glDrawArraysInstanced(primitiveType, offset, count, numInstances);
        } else {
            gl.glDrawArrays(primitiveType, offset, count);
        }
    }
    if (autoBind) unbind(shader);
}

// Leaves the registry before the stores are disposed, so a later invalidateAllMeshes does not
// reach them.
void Mesh::dispose() {
    unregister();
    vertices_->dispose();
    if (instances_ != nullptr) instances_->dispose();
    indices_->dispose();
}

// Follows the links while it works, so invalidating a store must not add or remove meshes of this
// application. An application without an entry is ignored.
void Mesh::invalidateAllMeshes(Application *app) {
    auto it = meshes().find(app);
    if (it == meshes().end()) return;
    for (Mesh *mesh = it->second.first; mesh; mesh = mesh->nextManaged_) {
        mesh->vertices_->invalidate();
        mesh->indices_->invalidate();
    }
}

// Forgets the meshes without disposing them. Each flag is cleared so that a later unregister
// returns at once; otherwise it would use stale links and take the mesh out of a list it no longer
// belongs to.
void Mesh::clearAllMeshes(Application *app) {
    auto it = meshes().find(app);
    if (it == meshes().end()) return;
    for (Mesh *mesh = it->second.first; mesh;) {
        // Read before the links are cleared, or the walk would end at the first mesh.
        Mesh *next = mesh->nextManaged_;
        mesh->registered_ = false;
        mesh->previousManaged_ = mesh->nextManaged_ = nullptr;
        mesh = next;
    }
    meshes().erase(it);
}

// Prints one count for each application with registered meshes; the order is that of a hash map
// and therefore not fixed.
std::string Mesh::getManagedStatus() {
    std::string out = "Managed meshes/app: { ";
    for (auto &[app, list] : meshes())
        out += toText(list.size) + " ";
    return out + "}";
}

int32_t Mesh::getNumManagedMeshes(Application *app) {
    auto it = meshes().find(app);
    return it == meshes().end() ? 0 : it->second.size;
}

// Returns a snapshot in registration order. The pointers own nothing and dangle once their mesh is
// destroyed.
std::vector<Mesh *> Mesh::getManagedMeshes(Application *app) {
    std::vector<Mesh *> out;
    auto it = meshes().find(app);
    if (it != meshes().end())
        for (Mesh *mesh = it->second.first; mesh; mesh = mesh->nextManaged_)
            out.push_back(mesh);
    return out;
}

// Geometry.

Vector3 &Mesh::position(const FloatBuffer &verts, const VertexAttribute &posAttr, int32_t vertexSize, int32_t v) {
    // vertexSize is in floats but the attribute's offset is in bytes: vertex 2 with 5 floats each
    // and an offset of 12 starts at 10 + 3 = 13. Missing components read as 0. The result is the
    // shared tmpV_, which callers may change in place but which the next call overwrites.
    int32_t at = v * vertexSize + posAttr.offset / 4;
    switch (posAttr.numComponents) {
    case 1:
        return tmpV_.set(verts.get(at), 0, 0);
    case 2:
        return tmpV_.set(verts.get(at), verts.get(at + 1), 0);
    default:
        return tmpV_.set(verts.get(at), verts.get(at + 1), verts.get(at + 2));
    }
}

BoundingBox Mesh::calculateBoundingBox() {
    BoundingBox box;
    calculateBoundingBox(box);
    return box;
}

// Covers all vertices held, whether or not an index refers to them. Only an empty mesh throws.
BoundingBox &Mesh::calculateBoundingBox(BoundingBox &out) {
    int32_t numVertices = getNumVertices();
    if (numVertices == 0) throw VuzRuntimeException("No vertices defined");
    FloatBuffer &verts = vertices_->getBuffer();
    // Starting from the inverted infinite box makes the first point define both corners. It is
    // also what the caller gets back when there is no position attribute of 1 to 3 components.
    out.inf();
    VertexAttribute *posAttr = getVertexAttribute(VertexAttributes::Usage::Position);
    if (posAttr == nullptr || posAttr->numComponents < 1 || posAttr->numComponents > 3) return out;
    int32_t vertexSize = getVertexSize() / 4;
    for (int32_t v = 0; v < numVertices; v++)
        out.ext(position(verts, *posAttr, vertexSize, v));
    return out;
}

// Resets the box first, whereas extendBoundingBox keeps what it already encloses, so several parts
// can be gathered into one box.
BoundingBox &Mesh::calculateBoundingBox(BoundingBox &out, int32_t offset, int32_t count) {
    return extendBoundingBox(out.inf(), offset, count);
}

BoundingBox &Mesh::calculateBoundingBox(BoundingBox &out, int32_t offset, int32_t count, const Matrix4 &transform) {
    return extendBoundingBox(out.inf(), offset, count, transform);
}

BoundingBox &Mesh::extendBoundingBox(BoundingBox &out, int32_t offset, int32_t count) {
    return extendBoundingBox(out, offset, count, nullptr);
}

BoundingBox &Mesh::extendBoundingBox(BoundingBox &out, int32_t offset, int32_t count, const Matrix4 &transform) {
    return extendBoundingBox(out, offset, count, &transform);
}

BoundingBox &Mesh::extendBoundingBox(BoundingBox &out, int32_t offset, int32_t count, const Matrix4 *transform) {
    int32_t numIndices = getNumIndices();
    // The part is counted in indices if there are any, otherwise in vertices. With 4 vertices and
    // 6 indices, offset 3 and count 3 fit exactly; without the indices, the same part ends at 6
    // against a limit of 4 and throws.
    int32_t max = numIndices != 0 ? numIndices : getNumVertices();
    if (offset < 0 || count < 1 || offset + count > max) throw VuzRuntimeException(partMessage(offset, count, max));
    FloatBuffer &verts = vertices_->getBuffer();
    ShortBuffer &index = indices_->getBuffer();
    VertexAttribute *posAttr = getVertexAttribute(VertexAttributes::Usage::Position);
    if (posAttr == nullptr || posAttr->numComponents < 1 || posAttr->numComponents > 3) return out;
    int32_t vertexSize = getVertexSize() / 4;
    for (int32_t i = offset; i < offset + count; i++) {
        Vector3 &point = position(verts, *posAttr, vertexSize, numIndices > 0 ? vertexAt(index, i) : i);
        // mul changes the shared vector itself, which does no harm because position fills it
        // afresh for the next vertex.
        out.ext(transform != nullptr ? point.mul(*transform) : point);
    }
    return out;
}

int32_t Mesh::vertexAt(const ShortBuffer &index, int32_t i) {
    // Indices are stored signed but mean 0 to 65535: vertex 40000 is held as -25536, and the cast
    // brings 40000 back. Without it, the upper half would address memory before the buffer.
    int32_t v = static_cast<uint16_t>(index.get(i));
    // An index past the vertices held is bad data, not a vertex.
    if (v >= getNumVertices())
        throw VuzRuntimeException("Index " + toText(v) + " outside the " + toText(getNumVertices()) + " vertices");
    return v;
}

// Finds the largest squared distance from the centre over the part; a point at (3, 4, 0) around
// the origin gives 25, and calculateRadius turns that into 5. Unlike the bounding box, this needs
// indices: without them the limit is 0 and every range throws. A missing or unsuitable position
// attribute yields 0.
float Mesh::calculateRadiusSquared(float centerX, float centerY, float centerZ, int32_t offset, int32_t count,
                                   const Matrix4 *transform) {
    int32_t numIndices = getNumIndices();
    if (offset < 0 || count < 1 || offset + count > numIndices) throw VuzRuntimeException("Not enough indices");
    FloatBuffer &verts = vertices_->getBuffer();
    ShortBuffer &index = indices_->getBuffer();
    VertexAttribute *posAttr = getVertexAttribute(VertexAttributes::Usage::Position);
    if (posAttr == nullptr || posAttr->numComponents < 1 || posAttr->numComponents > 3) return 0;
    int32_t vertexSize = getVertexSize() / 4;
    float result = 0;
    for (int32_t i = offset; i < offset + count; i++) {
        Vector3 &point = position(verts, *posAttr, vertexSize, vertexAt(index, i));
        if (transform != nullptr) point.mul(*transform);
        // sub overwrites the shared vector with its offset from the centre, so the point itself is
        // gone after this line.
        float d = point.sub(centerX, centerY, centerZ).len2();
        if (d > result) result = d;
    }
    return result;
}

float Mesh::calculateRadius(float centerX, float centerY, float centerZ, int32_t offset, int32_t count,
                            const Matrix4 *transform) {
    return std::sqrt(calculateRadiusSquared(centerX, centerY, centerZ, offset, count, transform));
}

float Mesh::calculateRadius(const Vector3 &center, int32_t offset, int32_t count, const Matrix4 *transform) {
    return calculateRadius(center.x, center.y, center.z, offset, count, transform);
}

// Measures over the whole index list, so a mesh without indices throws.
float Mesh::calculateRadius(float centerX, float centerY, float centerZ) {
    return calculateRadius(centerX, centerY, centerZ, 0, getNumIndices());
}

float Mesh::calculateRadius(const Vector3 &center) {
    return calculateRadius(center.x, center.y, center.z);
}

// Multiplies the position components in a copy of all vertices and writes that back; other
// attributes, such as normals, keep their values.
void Mesh::scale(float scaleX, float scaleY, float scaleZ) {
    VertexAttribute *posAttr = getVertexAttribute(VertexAttributes::Usage::Position);
    if (posAttr == nullptr) return;
    int32_t offset = posAttr->offset / 4;
    int32_t numComponents = posAttr->numComponents;
    int32_t numVertices = getNumVertices();
    int32_t vertexSize = getVertexSize() / 4;
    std::vector<float> vertices(static_cast<size_t>(numVertices * vertexSize));
    // getVertices would throw on an empty mesh, so there is nothing to scale and the method
    // returns first.
    if (vertices.empty()) return;
    getVertices(vertices);
    if (numComponents < 1 || numComponents > 3) return;
    // idx stays on the position's first float: with an offset of 0 and 5 floats per vertex it runs
    // 0, 5, 10.
    for (int32_t i = 0, idx = offset; i < numVertices; i++, idx += vertexSize) {
        vertices[size_t(idx)] *= scaleX;
        if (numComponents >= 2) vertices[size_t(idx + 1)] *= scaleY;
        if (numComponents == 3) vertices[size_t(idx + 2)] *= scaleZ;
    }
    setVertices(vertices);
}

void Mesh::transform(const Matrix4 &matrix) {
    transform(matrix, 0, getNumVertices());
}

// start and count are in vertices, and only that range is copied out and written back. With 5
// floats per vertex, start 2 and count 3 read floats 10 to 24 and return them to float 10.
void Mesh::transform(const Matrix4 &matrix, int32_t start, int32_t count) {
    VertexAttribute *posAttr = getVertexAttribute(VertexAttributes::Usage::Position);
    if (posAttr == nullptr) return;
    int32_t stride = getVertexSize() / 4;
    // The lower bound of 0 keeps a negative count from becoming an enormous size; getVertices then
    // refuses the range.
    std::vector<float> vertices(static_cast<size_t>(std::max(0, count * stride)));
    getVertices(start * stride, count * stride, vertices);
    // The start is 0 because the copy already begins at the first vertex wanted.
    transform(matrix, vertices, stride, posAttr->offset / 4, posAttr->numComponents, 0, count);
    updateVertices(start * stride, vertices);
}

// Works on a bare array, with vertexSize and offset in floats and start and count in vertices. The
// position must lie within one vertex, and the range must end inside the array, or it throws
// before anything is changed.
void Mesh::transform(const Matrix4 &matrix, std::span<float> vertices, int32_t vertexSize, int32_t offset,
                     int32_t dimensions, int32_t start, int32_t count) {
    int64_t length = static_cast<int64_t>(vertices.size());
    if (offset < 0 || dimensions < 1 || offset + dimensions > vertexSize) throw IndexException();
    if (start < 0 || count < 1 || int64_t(start + count) * vertexSize > length)
        throw IndexException("start = " + toText(start) + ", count = " + toText(count) +
                             ", vertexSize = " + toText(vertexSize) + ", length = " + toText(int32_t(length)));
    Vector3 tmp;
    for (int32_t i = 0, idx = offset + start * vertexSize; i < count; i++, idx += vertexSize) {
        size_t at = static_cast<size_t>(idx);
        // Components the position lacks go into the matrix as 0, and their results are dropped, so
        // a flat position stays flat. Positions of more than 3 components match no case and are
        // left as they are.
        switch (dimensions) {
        case 1:
            tmp.set(vertices[at], 0, 0).mul(matrix);
            vertices[at] = tmp.x;
            break;
        case 2:
            tmp.set(vertices[at], vertices[at + 1], 0).mul(matrix);
            vertices[at] = tmp.x;
            vertices[at + 1] = tmp.y;
            break;
        case 3:
            tmp.set(vertices[at], vertices[at + 1], vertices[at + 2]).mul(matrix);
            vertices[at] = tmp.x;
            vertices[at + 1] = tmp.y;
            vertices[at + 2] = tmp.z;
            break;
        }
    }
}

void Mesh::transformUV(const Matrix3 &matrix) {
    transformUV(matrix, 0, getNumVertices());
}

// Unlike the position form, this copies every vertex out and back, so start selects within the
// full array and is passed on unchanged.
void Mesh::transformUV(const Matrix3 &matrix, int32_t start, int32_t count) {
    VertexAttribute *uvAttr = getVertexAttribute(VertexAttributes::Usage::TexCoords);
    if (uvAttr == nullptr) return;
    int32_t vertexSize = getVertexSize() / 4;
    std::vector<float> vertices(static_cast<size_t>(vertexSize * getNumVertices()));
    // Skips the read that would throw for an empty mesh; the range check in the next call still
    // rejects it.
    if (!vertices.empty()) getVertices(vertices);
    transformUV(matrix, vertices, vertexSize, uvAttr->offset / 4, start, count);
    setVertices(vertices);
}

// Treats the two floats at offset in each vertex as one coordinate pair. Only the vertex range is
// checked, so the caller must make sure that offset + 1 lies within the vertex.
void Mesh::transformUV(const Matrix3 &matrix, std::span<float> vertices, int32_t vertexSize, int32_t offset,
                       int32_t start, int32_t count) {
    int64_t length = static_cast<int64_t>(vertices.size());
    if (start < 0 || count < 1 || int64_t(start + count) * vertexSize > length)
        throw IndexException("start = " + toText(start) + ", count = " + toText(count) +
                             ", vertexSize = " + toText(vertexSize) + ", length = " + toText(int32_t(length)));
    Vector2 tmp;
    for (int32_t i = 0, idx = offset + start * vertexSize; i < count; i++, idx += vertexSize) {
        size_t at = static_cast<size_t>(idx);
        tmp.set(vertices[at], vertices[at + 1]).mul(matrix);
        vertices[at] = tmp.x;
        vertices[at + 1] = tmp.y;
    }
}

// Builds a new mesh holding the attributes named in usage, in that order; when usage is empty or
// names none the mesh has, all are kept. It works on copies, so this mesh's data is not altered,
// and instance data is not carried over.
Ref<Mesh> Mesh::copy(bool isStatic, bool removeDuplicates, std::span<const int32_t> usage) {
    int32_t vertexSize = getVertexSize() / 4;
    int32_t numVertices = getNumVertices();
    std::vector<float> vertices(static_cast<size_t>(numVertices * vertexSize));
    if (!vertices.empty()) getVertices(0, int32_t(vertices.size()), vertices);

    // The kept float positions of a vertex, and the layout they make.
    std::vector<int32_t> kept;
    std::vector<Ref<VertexAttribute>> attributes;
    for (int32_t u : usage) {
        VertexAttribute *attribute = getVertexAttribute(u);
        if (attribute == nullptr) continue;
        // For a vertex of position, normal and texture coordinates as 3 + 3 + 2 floats, keeping
        // the first and last gives the float positions 0, 1, 2, 6, 7 and shrinks the vertex from 8
        // floats to 5.
        for (int32_t j = 0; j < attribute->numComponents; j++)
            kept.push_back(attribute->offset / 4 + j);
        attributes.push_back(attribute->copy());
    }
    bool filtered = !kept.empty();
    if (!filtered)
        for (int32_t j = 0; j < vertexSize; j++)
            kept.push_back(j);
    int32_t newVertexSize = static_cast<int32_t>(kept.size());

    int32_t numIndices = getNumIndices();
    std::vector<int16_t> indices(static_cast<size_t>(numIndices));
    if (numIndices > 0) getIndices(indices);
    auto sourceVertex = [&](int32_t index) { return &vertices[static_cast<size_t>(index) * size_t(vertexSize)]; };
    // Vertices are rewritten in the order the indices first reach them, and those no index uses
    // fall away. Without duplicate removal each index gets its own vertex, so 6 indices over 4
    // vertices become 6 vertices numbered 0 to 5.
    if (numIndices > 0 && (removeDuplicates || newVertexSize != vertexSize)) {
        // Each index adds at most one vertex, so this is enough room for the worst case.
        std::vector<float> out(std::max(vertices.size(), size_t(numIndices) * size_t(newVertexSize)));
        int32_t size = 0;
        ShortBuffer &view = indices_->getBuffer();
        for (size_t i = 0; i < indices.size(); i++) {
            // Going through vertexAt makes a bad index throw before the vertex array is addressed
            // with it.
            const float *source = sourceVertex(vertexAt(view, int32_t(i)));
            int32_t found = -1;
            // Compares only the kept floats, and exactly, so vertices that differ just in dropped
            // attributes merge while nearly equal ones do not. Every index searches all vertices
            // written so far, so the cost grows quickly on large meshes.
            for (int32_t j = 0; removeDuplicates && found < 0 && j < size; j++) {
                const float *candidate = &out[size_t(j) * size_t(newVertexSize)];
                bool same = true;
                for (int32_t k = 0; same && k < newVertexSize; k++)
                    same = candidate[k] == source[kept[size_t(k)]];
                if (same) found = j;
            }
            if (found < 0) {
                float *target = &out[size_t(size) * size_t(newVertexSize)];
                for (int32_t k = 0; k < newVertexSize; k++)
                    target[k] = source[kept[size_t(k)]];
                found = size++;
            }
            // Narrowed to the signed storage type; vertexAt reads the same bits back as unsigned.
            indices[i] = static_cast<int16_t>(found);
        }
        vertices = std::move(out);
        // The array can be longer than what was written, so this count decides how much of it is
        // passed on.
        numVertices = size;
    } else if (filtered && newVertexSize != vertexSize) {
        // Without indices every vertex is kept, each cut down to the kept floats.
        std::vector<float> out(size_t(numVertices) * size_t(newVertexSize));
        for (int32_t v = 0; v < numVertices; v++)
            for (int32_t k = 0; k < newVertexSize; k++)
                out[size_t(v) * size_t(newVertexSize) + size_t(k)] = sourceVertex(v)[kept[size_t(k)]];
        vertices = std::move(out);
    }

    Ref<VertexAttributes> layout = filtered ? make<VertexAttributes>(std::move(attributes))
                                            : make<VertexAttributes>(std::vector<Ref<VertexAttribute>>(
                                                  getVertexAttributes().begin(), getVertexAttributes().end()));
    // The capacities equal the current counts, so the copy has no spare room. This constructor
    // chooses the stores through makeVertexBuffer, so a mesh of another VertexDataType does not
    // pass its type on to the copy.
    auto result = make<Mesh>(isStatic, numVertices, numIndices, layout);
    if (numVertices > 0) result->setVertices(vertices, 0, numVertices * newVertexSize);
    if (numIndices > 0) result->setIndices(indices);
    return result;
}

} // namespace vuz
