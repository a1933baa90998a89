#pragma once
// Light colour gathered on the six axis directions (+x, -x, +y, -y, +z, -z), three channels each: the
// default shader folds the ambient colour and the lights that its uniform arrays cannot take into one.

#include <array>
#include <span>
#include <string>

#include "vuz/graphics/Color.h"
#include "vuz/utils/Object.h"

namespace vuz {

class Vector3;

class AmbientCubemap : public Object {
public:
    static constexpr int32_t NUM_VALUES = 18;

    std::array<float, NUM_VALUES> data{};

    AmbientCubemap() = default;
    // "Incorrect array size" unless exactly 18 values are given.
    explicit AmbientCubemap(std::span<const float> values);
    explicit AmbientCubemap(const AmbientCubemap &other) : data(other.data) {}

    // Changes; an index error for fewer than 18 values.
    AmbientCubemap &set(std::span<const float> values);
    AmbientCubemap &set(const AmbientCubemap &other);
    AmbientCubemap &set(const Color &color) { return set(color.r, color.g, color.b); }
    AmbientCubemap &set(float r, float g, float b);
    AmbientCubemap &clear();
    AmbientCubemap &clamp();
    AmbientCubemap &add(float r, float g, float b);
    AmbientCubemap &add(const Color &color) { return add(color.r, color.g, color.b); }
    // Adds the colour along a direction, spread over three faces by the squared components.
    AmbientCubemap &add(float r, float g, float b, float x, float y, float z);
    AmbientCubemap &add(const Color &color, const Vector3 &direction);
    AmbientCubemap &add(float r, float g, float b, const Vector3 &direction);
    AmbientCubemap &add(const Color &color, float x, float y, float z);
    AmbientCubemap &add(const Color &color, const Vector3 &point, const Vector3 &target);
    // A light at point, weakened by its distance to target.
    AmbientCubemap &add(const Color &color, const Vector3 &point, const Vector3 &target, float intensity);

    // The face's colour with alpha 1, clamped; an index error outside 0..5.
    Color &getColor(Color &out, int32_t side) const;

    // One line per face: its three values.
    std::string toString() const override;

    static float clamp(float value);
};

} // namespace vuz
