#pragma once
// The colour every kind of light has. Lights compare by value but hash by identity.

#include "vuz/graphics/Color.h"
#include "vuz/utils/Object.h"

namespace vuz {

class BaseLight : public Object {
public:
    Color color{0, 0, 0, 1};

    // The four components clamped to 0..1; a colour copied unchanged.
    virtual BaseLight &setColor(float r, float g, float b, float a);
    virtual BaseLight &setColor(const Color &color);

protected:
    BaseLight() = default;
};

} // namespace vuz
