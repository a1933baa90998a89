/*
 * Sets the colour in place and returns the light as a BaseLight for chaining.
 */
#include "vuz/graphics/g3d/environment/BaseLight.h"

namespace vuz {

BaseLight &BaseLight::setColor(float r, float g, float b, float a) {
    color.set(r, g, b, a);
    return *this;
}

BaseLight &BaseLight::setColor(const Color &other) {
    color.set(other);
    return *this;
}

} // namespace vuz
