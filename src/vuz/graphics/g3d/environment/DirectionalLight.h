#pragma once
// A light from one direction (normalised by the set forms, kept as given by setDirection).

#include "vuz/graphics/g3d/environment/BaseLight.h"
#include "vuz/math/Vector3.h"

namespace vuz {

class DirectionalLight : public BaseLight {
public:
    Vector3 direction;

    DirectionalLight &setDirection(float x, float y, float z);
    DirectionalLight &setDirection(const Vector3 &direction);
    DirectionalLight &set(const DirectionalLight &other);
    // A null colour or direction leaves that field as it is.
    DirectionalLight &set(const Color *color, const Vector3 *direction);
    DirectionalLight &set(float r, float g, float b, const Vector3 *direction);
    DirectionalLight &set(const Color *color, float x, float y, float z);
    DirectionalLight &set(float r, float g, float b, float x, float y, float z);

    // Equal colours and bit-equal directions.
    bool equals(const DirectionalLight *other) const;
    bool equals(const Object *other) const override;
};

} // namespace vuz
