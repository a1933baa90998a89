#pragma once
// The attribute set of a scene: ambient and fog colours and the lights, kept in one list attribute per kind
// of light, and optionally a shadow map for the default shader.

#include <memory>
#include <span>

#include "vuz/graphics/g3d/Attributes.h"

namespace vuz {

class BaseLight;
class DirectionalLight;
class PointLight;
class ShadowMap;
class SpotLight;

class Environment : public Attributes {
public:
    std::shared_ptr<ShadowMap> shadowMap;

    // Appends the light to its kind's list, making the list attribute when missing; the same light may be
    // added twice. "Unknown light type" for a light of no known kind.
    Environment &add(std::span<const Ref<BaseLight>> lights);
    Environment &add(const Array<Ref<BaseLight>> &lights);
    Environment &add(const Ref<BaseLight> &light);
    Environment &add(const Ref<DirectionalLight> &light);
    Environment &add(const Ref<PointLight> &light);
    Environment &add(const Ref<SpotLight> &light);
    // Removes the first light of its kind equal to it by value; the kind's attribute goes with its last light.
    Environment &remove(std::span<const Ref<BaseLight>> lights);
    Environment &remove(const Array<Ref<BaseLight>> &lights);
    Environment &remove(const Ref<BaseLight> &light);
    Environment &remove(const Ref<DirectionalLight> &light);
    Environment &remove(const Ref<PointLight> &light);
    Environment &remove(const Ref<SpotLight> &light);
    using Attributes::remove;
};

} // namespace vuz
