/*
 * Changes and compares lights made of a colour and a direction. The set forms store a unit
 * direction, while setDirection stores the vector untouched.
 */
#include "vuz/graphics/g3d/environment/DirectionalLight.h"

namespace vuz {

DirectionalLight &DirectionalLight::setDirection(float x, float y, float z) {
    direction.set(x, y, z);
    return *this;
}

DirectionalLight &DirectionalLight::setDirection(const Vector3 &value) {
    direction.set(value);
    return *this;
}

// Goes through the normalising form, so a direction of (0, -2, 0) in the other light arrives here
// as (0, -1, 0).
DirectionalLight &DirectionalLight::set(const DirectionalLight &other) {
    return set(&other.color, &other.direction);
}

DirectionalLight &DirectionalLight::set(const Color *newColor, const Vector3 *newDirection) {
    if (newColor) color.set(*newColor);
    // Normalises the light's own copy; the caller's vector is unchanged.
    if (newDirection) direction.set(*newDirection).nor();
    return *this;
}

DirectionalLight &DirectionalLight::set(float r, float g, float b, const Vector3 *newDirection) {
    // Colours given as three components get alpha 1.
    color.set(r, g, b, 1);
    if (newDirection) direction.set(*newDirection).nor();
    return *this;
}

DirectionalLight &DirectionalLight::set(const Color *newColor, float x, float y, float z) {
    if (newColor) color.set(*newColor);
    direction.set(x, y, z).nor();
    return *this;
}

DirectionalLight &DirectionalLight::set(float r, float g, float b, float x, float y, float z) {
    color.set(r, g, b, 1);
    direction.set(x, y, z).nor();
    return *this;
}

bool DirectionalLight::equals(const DirectionalLight *other) const {
    if (!other) return false;
    if (other == this) return true;
    return color.equals(other->color) && direction.equals(other->direction);
}

bool DirectionalLight::equals(const Object *other) const {
    // The cast gives null for a null object or another kind of light. Its result selects the
    // overload above, so the call does not recurse.
    auto light = dynamic_cast<const DirectionalLight *>(other);
    return light && equals(light);
}

} // namespace vuz
