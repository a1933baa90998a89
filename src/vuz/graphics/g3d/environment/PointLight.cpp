/*
 * Changes and compares lights made of a colour, a position and an intensity. Every setter writes
 * into the light's own fields and returns the light, so calls can be chained.
 */
#include "vuz/graphics/g3d/environment/PointLight.h"

namespace vuz {

PointLight &PointLight::setPosition(float x, float y, float z) {
    position.set(x, y, z);
    return *this;
}

PointLight &PointLight::setPosition(const Vector3 &value) {
    position.set(value);
    return *this;
}

PointLight &PointLight::setIntensity(float value) {
    intensity = value;
    return *this;
}

PointLight &PointLight::set(const PointLight &other) {
    // Both pointers are non-null here, so all three fields are taken over.
    return set(&other.color, &other.position, other.intensity);
}

PointLight &PointLight::set(const Color *newColor, const Vector3 *newPosition, float newIntensity) {
    if (newColor) color.set(*newColor);
    if (newPosition) position.set(*newPosition);
    // Intensity has no way to say "keep": it is overwritten even when colour and position are
    // null.
    intensity = newIntensity;
    return *this;
}

PointLight &PointLight::set(float r, float g, float b, const Vector3 *newPosition, float newIntensity) {
    // Replaces the alpha too, setting it to 1 whatever it was.
    color.set(r, g, b, 1);
    if (newPosition) position.set(*newPosition);
    intensity = newIntensity;
    return *this;
}

PointLight &PointLight::set(const Color *newColor, float x, float y, float z, float newIntensity) {
    if (newColor) color.set(*newColor);
    position.set(x, y, z);
    intensity = newIntensity;
    return *this;
}

PointLight &PointLight::set(float r, float g, float b, float x, float y, float z, float newIntensity) {
    color.set(r, g, b, 1);
    position.set(x, y, z);
    intensity = newIntensity;
    return *this;
}

bool PointLight::equals(const PointLight *other) const {
    if (!other) return false;
    // The same object is equal to itself without looking at its fields.
    if (other == this) return true;
    // Intensity must match exactly, with no tolerance.
    return color.equals(other->color) && position.equals(other->position) && intensity == other->intensity;
}

bool PointLight::equals(const Object *other) const {
    // Null and other kinds of object both cast to null and so compare unequal.
    auto light = dynamic_cast<const PointLight *>(other);
    return light && equals(light);
}

} // namespace vuz
