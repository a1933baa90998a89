#pragma once
// A light at a position whose effect falls off with distance, scaled by its intensity.

#include "vuz/graphics/g3d/environment/BaseLight.h"
#include "vuz/math/Vector3.h"

namespace vuz {

class PointLight : public BaseLight {
public:
    Vector3 position;
    float intensity = 0;

    PointLight &setPosition(float x, float y, float z);
    PointLight &setPosition(const Vector3 &position);
    PointLight &setIntensity(float intensity);
    PointLight &set(const PointLight &other);
    // A null colour or position leaves that field as it is.
    PointLight &set(const Color *color, const Vector3 *position, float intensity);
    PointLight &set(float r, float g, float b, const Vector3 *position, float intensity);
    PointLight &set(const Color *color, float x, float y, float z, float intensity);
    PointLight &set(float r, float g, float b, float x, float y, float z, float intensity);

    // Equal colours, bit-equal positions and equal intensities.
    bool equals(const PointLight *other) const;
    bool equals(const Object *other) const override;
};

} // namespace vuz
