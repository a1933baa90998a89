/*
 * Describes a range of a mesh together with its cached bounds, and draws that range. Parts share
 * the mesh and do not copy it. Setting a new range clears the bounds, and update has to be called
 * to work them out again.
 */
#include "vuz/graphics/g3d/model/MeshPart.h"

#include "vuz/graphics/Mesh.h"
#include "vuz/math/collision/BoundingBox.h"

namespace vuz {

MeshPart::MeshPart(std::optional<std::string> id, const Ref<Mesh> &mesh, int32_t offset, int32_t size, int32_t type) {
    set(std::move(id), mesh, offset, size, type);
}

// The bounds are copied too, so a copy of an updated part needs no update of its own.
MeshPart &MeshPart::set(const MeshPart &other) {
    id = other.id;
    mesh = other.mesh;
    offset = other.offset;
    size = other.size;
    primitiveType = other.primitiveType;
    center.set(other.center);
    halfExtents.set(other.halfExtents);
    radius = other.radius;
    return *this;
}

MeshPart &MeshPart::set(std::optional<std::string> newId, const Ref<Mesh> &newMesh, int32_t newOffset, int32_t newSize,
                        int32_t type) {
    id = std::move(newId);
    mesh = newMesh;
    offset = newOffset;
    size = newSize;
    primitiveType = type;
    center.set(0, 0, 0);
    halfExtents.set(0, 0, 0);
    // A computed radius is a length and cannot be negative, so -1 tells bounds not yet worked out
    // from real ones.
    radius = -1;
    return *this;
}

void MeshPart::update() {
    // One scratch box for every part: models are built on the GL thread only.
    static BoundingBox bounds;
    mesh->calculateBoundingBox(bounds, offset, size);
    bounds.getCenter(center);
    bounds.getDimensions(halfExtents).scl(0.5f);
    // The distance from the centre to a corner: a box of 2 by 4 by 4 has half extents 1, 2, 2 and
    // radius 3.
    radius = halfExtents.len();
}

void MeshPart::render(ShaderProgram &shader, bool autoBind) {
    mesh->render(shader, primitiveType, offset, size, autoBind);
}

void MeshPart::render(ShaderProgram &shader) {
    mesh->render(shader, primitiveType, offset, size);
}

bool MeshPart::equals(const MeshPart *other) const {
    if (other == this) return true;
    if (!other) return false;
    // Meshes compare by identity, and neither the id nor the bounds count.
    return other->mesh == mesh && other->primitiveType == primitiveType && other->offset == offset &&
           other->size == size;
}

bool MeshPart::equals(const Object *other) const {
    auto part = dynamic_cast<const MeshPart *>(other);
    return part && equals(part);
}

} // namespace vuz
