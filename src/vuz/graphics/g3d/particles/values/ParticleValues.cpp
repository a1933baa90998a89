// The arithmetic and JSON keys of the plain 3D particle values.

#include "vuz/graphics/g2d/ParticleCurve.h"
#include "vuz/graphics/g3d/particles/ParticleJson.h"
#include "vuz/graphics/g3d/particles/values/GradientColorValue.h"
#include "vuz/graphics/g3d/particles/values/NumericValue.h"
#include "vuz/graphics/g3d/particles/values/ScaledNumericValue.h"
#include "vuz/math/MathUtils.h"
#include "vuz/utils/Text.h"

VUZ_TYPE(vuz::particles::ParticleValue) {
    type.constructor();
}
VUZ_TYPE(vuz::particles::NumericValue) {
    type.base<vuz::particles::ParticleValue>().constructor();
}
VUZ_TYPE(vuz::particles::RangedNumericValue) {
    type.base<vuz::particles::ParticleValue>().constructor();
}
VUZ_TYPE(vuz::particles::ScaledNumericValue) {
    type.base<vuz::particles::RangedNumericValue>().constructor();
}
VUZ_TYPE(vuz::particles::GradientColorValue) {
    type.base<vuz::particles::ParticleValue>().constructor();
}

namespace vuz::particles {

// Derived values call this first, so "active" is written ahead of their own keys.
void ParticleValue::write(Json &json) { json.writeValue("active", Value(active)); }
void ParticleValue::read(Json &, const Ref<JsonValue> &jsonData) { active = json::readBool(jsonData, "active"); }

// Copies the base state first, then the number, so the two objects share nothing afterwards.
void NumericValue::load(const NumericValue &other) {
    ParticleValue::load(other);
    value = other.value;
}
void NumericValue::write(Json &json) {
    ParticleValue::write(json);
    json.writeValue("value", Value(value));
}
void NumericValue::read(Json &json, const Ref<JsonValue> &jsonData) {
    ParticleValue::read(json, jsonData);
    value = json::readFloat(jsonData, "value");
}

// Interpolates between the bounds by one random fraction in [0, 1): with lowMin 2, lowMax 6 and a
// fraction of 0.25 the result is 3. Equal bounds always give that bound but still use up a draw,
// so the sequence of later random numbers does not depend on the range.
float RangedNumericValue::newLowValue() const { return lowMin + (lowMax - lowMin) * MathUtils::random(); }
void RangedNumericValue::load(const RangedNumericValue &value) {
    ParticleValue::load(value);
    lowMax = value.lowMax;
    lowMin = value.lowMin;
}
void RangedNumericValue::write(Json &json) {
    ParticleValue::write(json);
    json.writeValue("lowMin", Value(lowMin));
    json.writeValue("lowMax", Value(lowMax));
}
void RangedNumericValue::read(Json &json, const Ref<JsonValue> &jsonData) {
    ParticleValue::read(json, jsonData);
    lowMin = json::readFloat(jsonData, "lowMin");
    lowMax = json::readFloat(jsonData, "lowMax");
}

// The same interpolation as newLowValue over the high bounds, with a draw of its own: 10 to 20 at
// a fraction of 0.5 gives 15. The result is the plain high value; subtracting the low one when the
// value is not relative is left to the owner.
float ScaledNumericValue::newHighValue() const { return highMin + (highMax - highMin) * MathUtils::random(); }

float ScaledNumericValue::getScale(float percent) const {
    // Checked on each lookup because the vectors are public and can be replaced one at a time.
    // Three points with two values throw, while three points with four values pass.
    if (timeline.empty() || scaling.size() < timeline.size())
        throw IndexException("The curve needs a value for each of its " + toText(static_cast<int32_t>(timeline.size())) +
                             " points, has " + toText(static_cast<int32_t>(scaling.size())));
    return particle_curve::scaleAt(timeline, scaling, percent);
}

// Copies the curve vectors by value, so editing one object's curve later leaves the other's alone.
void ScaledNumericValue::load(const ScaledNumericValue &value) {
    RangedNumericValue::load(value);
    highMax = value.highMax;
    highMin = value.highMin;
    scaling = value.scaling;
    timeline = value.timeline;
    relative = value.relative;
}
void ScaledNumericValue::write(Json &json) {
    RangedNumericValue::write(json);
    json.writeValue("highMin", Value(highMin));
    json.writeValue("highMax", Value(highMax));
    json.writeValue("relative", Value(relative));
    json.writeValue("scaling", box(scaling));
    json.writeValue("timeline", box(timeline));
}
// The two arrays are stored as they come, without comparing their lengths; a mismatch surfaces at
// the first getScale.
void ScaledNumericValue::read(Json &json, const Ref<JsonValue> &jsonData) {
    RangedNumericValue::read(json, jsonData);
    highMin = json::readFloat(jsonData, "highMin");
    highMax = json::readFloat(jsonData, "highMax");
    relative = json::readBool(jsonData, "relative");
    scaling = json::readFloats(jsonData, "scaling");
    timeline = json::readFloats(jsonData, "timeline");
}

// The returned reference points at one static array shared by all gradients, so the next call on
// any of them overwrites it. Copy the three components before asking for another colour.
const std::array<float, 3> &GradientColorValue::getColor(float percent) const {
    static std::array<float, 3> temp{};
    getColor(percent, temp.data(), 0);
    return temp;
}
void GradientColorValue::getColor(float percent, float *out, int32_t index) const {
    // Colours lie flat, three floats per timeline point, so two points need at least six floats.
    // The caller must provide room for the colour from out + index on.
    if (timeline.empty() || colors.size() < 3 * timeline.size())
        throw IndexException("The gradient needs three colours for each of its " +
                             toText(static_cast<int32_t>(timeline.size())) + " points, has " +
                             toText(static_cast<int32_t>(colors.size())));
    particle_curve::colorAt(timeline, colors, percent, out + index);
}
void GradientColorValue::load(const GradientColorValue &value) {
    ParticleValue::load(value);
    colors = value.colors;
    timeline = value.timeline;
}
void GradientColorValue::write(Json &json) {
    ParticleValue::write(json);
    json.writeValue("colors", box(colors));
    json.writeValue("timeline", box(timeline));
}
void GradientColorValue::read(Json &json, const Ref<JsonValue> &jsonData) {
    ParticleValue::read(json, jsonData);
    colors = json::readFloats(jsonData, "colors");
    timeline = json::readFloats(jsonData, "timeline");
}

} // namespace vuz::particles
