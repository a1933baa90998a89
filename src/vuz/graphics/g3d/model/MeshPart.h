#pragma once
// A drawable range of a mesh (first index and count, or first vertex and count for a mesh without indices)
// with its primitive type and the bounds of the range, computed by update().

#include <optional>
#include <string>

#include "vuz/math/Vector3.h"
#include "vuz/utils/Object.h"

namespace vuz {

class Mesh;
class ShaderProgram;

class MeshPart : public Object {
public:
    std::optional<std::string> id;
    int32_t primitiveType = 0;
    int32_t offset = 0;
    int32_t size = 0;
    // Shared, not owned.
    Ref<Mesh> mesh;
    Vector3 center;
    Vector3 halfExtents;
    // -1 until update() computed the bounds.
    float radius = -1;

    MeshPart() = default;
    MeshPart(std::optional<std::string> id, const Ref<Mesh> &mesh, int32_t offset, int32_t size, int32_t type);
    explicit MeshPart(const MeshPart &copyFrom) { set(copyFrom); }

    MeshPart &set(const MeshPart &other);
    // Stores the range and forgets the bounds.
    MeshPart &set(std::optional<std::string> id, const Ref<Mesh> &mesh, int32_t offset, int32_t size, int32_t type);
    // The bounds of the range; the mesh's "Invalid part specified" error for a range outside it.
    void update();
    void render(ShaderProgram &shader, bool autoBind);
    void render(ShaderProgram &shader);

    // The same mesh object, primitive type, offset and size (ids are not compared).
    bool equals(const MeshPart *other) const;
    bool equals(const Object *other) const override;
};

} // namespace vuz
