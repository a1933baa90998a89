#pragma once
// A light at a position shining along a direction within a cutoff angle.

#include "vuz/graphics/g3d/environment/BaseLight.h"
#include "vuz/math/Vector3.h"

namespace vuz {

class SpotLight : public BaseLight {
public:
    Vector3 position;
    Vector3 direction;
    float intensity = 0;
    float cutoffAngle = 0;
    float exponent = 0;

    SpotLight &setPosition(float x, float y, float z);
    SpotLight &setPosition(const Vector3 &position);
    SpotLight &setDirection(float x, float y, float z);
    SpotLight &setDirection(const Vector3 &direction);
    SpotLight &setIntensity(float intensity);
    SpotLight &setCutoffAngle(float cutoffAngle);
    SpotLight &setExponent(float exponent);
    SpotLight &set(const SpotLight &other);
    // A null colour, position or direction leaves that field as it is; directions are normalised.
    SpotLight &set(const Color *color, const Vector3 *position, const Vector3 *direction, float intensity,
                   float cutoffAngle, float exponent);
    SpotLight &set(float r, float g, float b, const Vector3 *position, const Vector3 *direction, float intensity,
                   float cutoffAngle, float exponent);
    SpotLight &set(const Color *color, float posX, float posY, float posZ, float dirX, float dirY, float dirZ,
                   float intensity, float cutoffAngle, float exponent);
    SpotLight &set(float r, float g, float b, float posX, float posY, float posZ, float dirX, float dirY, float dirZ,
                   float intensity, float cutoffAngle, float exponent);
    // The direction towards target from the position, normalised.
    SpotLight &setTarget(const Vector3 &target);

    // Equal colours, bit-equal position and direction, and nearly equal intensity, cutoff and exponent.
    bool equals(const SpotLight *other) const;
    bool equals(const Object *other) const override;
};

} // namespace vuz
