/*
 * Clones the attribute into a new object sharing its lights.
 */
#include "vuz/graphics/g3d/attributes/DirectionalLightsAttribute.h"

namespace vuz {

Ref<Attribute> DirectionalLightsAttribute::copy() const {
    return make<DirectionalLightsAttribute>(*this);
}

} // namespace vuz
