/*
 * Copies the attribute through its copy constructor, so the new list shares the light objects with
 * the old one.
 */
#include "vuz/graphics/g3d/attributes/SpotLightsAttribute.h"

namespace vuz {

Ref<Attribute> SpotLightsAttribute::copy() const {
    return make<SpotLightsAttribute>(*this);
}

} // namespace vuz
