/*
 * Copies the attribute through its copy constructor, so the new list shares the light objects with
 * the old one.
 */
#include "vuz/graphics/g3d/attributes/PointLightsAttribute.h"

namespace vuz {

Ref<Attribute> PointLightsAttribute::copy() const {
    return make<PointLightsAttribute>(*this);
}

} // namespace vuz
