/*
 * Changes and compares lights with a position, a direction and three numbers shaping the beam. The
 * set forms and setTarget store a unit direction, while setDirection keeps the vector as given.
 * The three-component colour forms set the colour themselves and hand the rest to the matching
 * pointer form. No setter checks the ranges of intensity, cutoff angle or exponent.
 */
#include "vuz/graphics/g3d/environment/SpotLight.h"

#include "vuz/math/MathUtils.h"

namespace vuz {

SpotLight &SpotLight::setPosition(float x, float y, float z) {
    position.set(x, y, z);
    return *this;
}

SpotLight &SpotLight::setPosition(const Vector3 &value) {
    position.set(value);
    return *this;
}

SpotLight &SpotLight::setDirection(float x, float y, float z) {
    direction.set(x, y, z);
    return *this;
}

SpotLight &SpotLight::setDirection(const Vector3 &value) {
    direction.set(value);
    return *this;
}

SpotLight &SpotLight::setIntensity(float value) {
    intensity = value;
    return *this;
}

SpotLight &SpotLight::setCutoffAngle(float value) {
    cutoffAngle = value;
    return *this;
}

SpotLight &SpotLight::setExponent(float value) {
    exponent = value;
    return *this;
}

// The direction is normalised on the way, so the copy can differ from a light whose direction came
// from setDirection.
SpotLight &SpotLight::set(const SpotLight &other) {
    return set(&other.color, &other.position, &other.direction, other.intensity, other.cutoffAngle, other.exponent);
}

SpotLight &SpotLight::set(const Color *newColor, const Vector3 *newPosition, const Vector3 *newDirection,
                          float newIntensity, float newCutoffAngle, float newExponent) {
    // Null pointers skip their fields, but the three numbers below are always overwritten.
    if (newColor) color.set(*newColor);
    if (newPosition) position.set(*newPosition);
    if (newDirection) direction.set(*newDirection).nor();
    intensity = newIntensity;
    cutoffAngle = newCutoffAngle;
    exponent = newExponent;
    return *this;
}

SpotLight &SpotLight::set(float r, float g, float b, const Vector3 *newPosition, const Vector3 *newDirection,
                          float newIntensity, float newCutoffAngle, float newExponent) {
    color.set(r, g, b, 1);
    // The null colour tells the other form to keep the colour just set.
    return set(nullptr, newPosition, newDirection, newIntensity, newCutoffAngle, newExponent);
}

SpotLight &SpotLight::set(const Color *newColor, float posX, float posY, float posZ, float dirX, float dirY, float dirZ,
                          float newIntensity, float newCutoffAngle, float newExponent) {
    if (newColor) color.set(*newColor);
    position.set(posX, posY, posZ);
    direction.set(dirX, dirY, dirZ).nor();
    intensity = newIntensity;
    cutoffAngle = newCutoffAngle;
    exponent = newExponent;
    return *this;
}

SpotLight &SpotLight::set(float r, float g, float b, float posX, float posY, float posZ, float dirX, float dirY,
                          float dirZ, float newIntensity, float newCutoffAngle, float newExponent) {
    color.set(r, g, b, 1);
    // Null for the colour again, so that the line above stands.
    return set(nullptr, posX, posY, posZ, dirX, dirY, dirZ, newIntensity, newCutoffAngle, newExponent);
}

// Uses the position at the time of the call, so set the position first; moving the light later
// does not aim it again. From (0, 5, 0) to a target at the origin the difference is (0, -5, 0),
// stored as (0, -1, 0).
SpotLight &SpotLight::setTarget(const Vector3 &target) {
    direction.set(target).sub(position).nor();
    return *this;
}

bool SpotLight::equals(const SpotLight *other) const {
    if (!other) return false;
    if (other == this) return true;
    // The vectors go through their own equals, the three numbers through MathUtils::isEqual, which
    // allows a small difference.
    return color.equals(other->color) && position.equals(other->position) && direction.equals(other->direction) &&
           MathUtils::isEqual(intensity, other->intensity) && MathUtils::isEqual(cutoffAngle, other->cutoffAngle) &&
           MathUtils::isEqual(exponent, other->exponent);
}

bool SpotLight::equals(const Object *other) const {
    // A null object or one of another class gives null here and compares unequal.
    auto light = dynamic_cast<const SpotLight *>(other);
    return light && equals(light);
}

} // namespace vuz
