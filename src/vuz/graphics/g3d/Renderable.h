#pragma once
// What a shader needs to draw one mesh range: the world transform, the range (the renderable's own record),
// the material and environment, the bone matrices of a skinned part, and optionally a chosen shader.
// Renderables come from a pool and are filled by renderable providers.

#include <memory>
#include <vector>

#include "vuz/math/Matrix4.h"
#include "vuz/utils/Object.h"

namespace vuz {

class Environment;
class Material;
class MeshPart;
class Shader;

class Renderable : public Object {
public:
    Matrix4 worldTransform;
    const Ref<MeshPart> meshPart;
    Ref<Material> material;
    Ref<Environment> environment;
    // Shared with the node part they came from.
    std::shared_ptr<std::vector<Matrix4>> bones;
    std::shared_ptr<Shader> shader;
    Ref<Object> userData;

    Renderable();

    // The transform and range by value, the rest as the same objects; returns this renderable.
    virtual Renderable &set(const Renderable &other);
};

} // namespace vuz
