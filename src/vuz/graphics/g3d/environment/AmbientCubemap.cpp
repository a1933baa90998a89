/*
 * Stores light as 18 floats, a red, green and blue triple for each of six faces, with face n
 * starting at index 3n. Uniform light is added to every face alike, directional light to one face
 * per axis. The overloads taking colours, vectors or points all reduce to the two add() forms on
 * plain floats. Sums are not limited while they gather; clamp() brings them into 0..1 when the
 * caller asks. Changing methods return the cubemap for chaining.
 */
#include "vuz/graphics/g3d/environment/AmbientCubemap.h"

#include "vuz/math/Vector3.h"
#include "vuz/utils/Exceptions.h"
#include "vuz/utils/Text.h"
#include "vuz/utils/VuzRuntimeException.h"

namespace vuz {

// Stricter than set(), which also accepts a longer span and ignores what follows the first 18
// values.
AmbientCubemap::AmbientCubemap(std::span<const float> values) {
    if (values.size() != NUM_VALUES) throw VuzRuntimeException("Incorrect array size");
    set(values);
}

AmbientCubemap &AmbientCubemap::set(std::span<const float> values) {
    // Checked before the copy, so a span that is too short leaves the data untouched.
    if (values.size() < NUM_VALUES)
        throw IndexException("Index " + toText(int32_t(values.size())) + " out of bounds for length " +
                             toText(int32_t(values.size())));
    std::copy(values.begin(), values.begin() + NUM_VALUES, data.begin());
    return *this;
}

AmbientCubemap &AmbientCubemap::set(const AmbientCubemap &other) {
    data = other.data;
    return *this;
}

AmbientCubemap &AmbientCubemap::set(float r, float g, float b) {
    for (int i = 0; i < NUM_VALUES; i += 3) {
        data[i] = r;
        data[i + 1] = g;
        data[i + 2] = b;
    }
    return *this;
}

Color &AmbientCubemap::getColor(Color &out, int32_t side) const {
    if (side < 0 || side > 5) throw IndexException("Index " + toText(side * 3) + " out of bounds for length 18");
    // Side 4, the +z face, starts at 12 and reads elements 12, 13 and 14.
    int32_t i = side * 3;
    return out.set(data[i], data[i + 1], data[i + 2], 1);
}

AmbientCubemap &AmbientCubemap::clear() {
    data.fill(0);
    return *this;
}

// A NaN fails both comparisons and comes back unchanged.
float AmbientCubemap::clamp(float value) {
    return value < 0 ? 0 : (value > 1 ? 1 : value);
}

AmbientCubemap &AmbientCubemap::clamp() {
    for (float &value : data)
        value = clamp(value);
    return *this;
}

AmbientCubemap &AmbientCubemap::add(float r, float g, float b) {
    for (int i = 0; i < NUM_VALUES; i += 3) {
        data[i] += r;
        data[i + 1] += g;
        data[i + 2] += b;
    }
    return *this;
}

AmbientCubemap &AmbientCubemap::add(float r, float g, float b, float x, float y, float z) {
    const float x2 = x * x, y2 = y * y, z2 = z * z;
    float d = x2 + y2 + z2;
    // A zero direction has no face to light and would divide by zero below.
    if (d == 0) return *this;
    // With d as the squared length, the factor is 1 + 1/d, so the weights of the three faces sum
    // to d + 1. For the unit direction (0.6, 0, -0.8) the factor is 2: the +x face gains 0.72 of
    // the colour and the -z face 1.28.
    d = (1 / d) * (d + 1);
    const float rd = r * d, gd = g * d, bd = b * d;
    // The sign picks the face of the axis, 0 for +x or 3 for -x. A zero component picks the
    // negative face but adds nothing, its square being 0.
    int idx = x > 0 ? 0 : 3;
    data[idx] += x2 * rd;
    data[idx + 1] += x2 * gd;
    data[idx + 2] += x2 * bd;
    idx = y > 0 ? 6 : 9;
    data[idx] += y2 * rd;
    data[idx + 1] += y2 * gd;
    data[idx + 2] += y2 * bd;
    idx = z > 0 ? 12 : 15;
    data[idx] += z2 * rd;
    data[idx + 1] += z2 * gd;
    data[idx + 2] += z2 * bd;
    return *this;
}

AmbientCubemap &AmbientCubemap::add(const Color &color, const Vector3 &direction) {
    return add(color.r, color.g, color.b, direction.x, direction.y, direction.z);
}

AmbientCubemap &AmbientCubemap::add(float r, float g, float b, const Vector3 &direction) {
    return add(r, g, b, direction.x, direction.y, direction.z);
}

AmbientCubemap &AmbientCubemap::add(const Color &color, float x, float y, float z) {
    return add(color.r, color.g, color.b, x, y, z);
}

// The direction runs from point to target and is not normalised, so its length enters the weights.
AmbientCubemap &AmbientCubemap::add(const Color &color, const Vector3 &point, const Vector3 &target) {
    return add(color.r, color.g, color.b, target.x - point.x, target.y - point.y, target.z - point.z);
}

AmbientCubemap &AmbientCubemap::add(const Color &color, const Vector3 &point, const Vector3 &target, float intensity) {
    // At distance 3 an intensity of 2 gives 0.5. The 1 keeps the divisor above zero when the
    // points coincide; the zero direction then adds nothing.
    const float t = intensity / (1 + target.dst(point));
    return add(color.r * t, color.g * t, color.b * t, target.x - point.x, target.y - point.y, target.z - point.z);
}

std::string AmbientCubemap::toString() const {
    std::string result;
    for (int i = 0; i < NUM_VALUES; i += 3)
        result += toText(data[i]) + ", " + toText(data[i + 1]) + ", " + toText(data[i + 2]) + "\n";
    return result;
}

} // namespace vuz
