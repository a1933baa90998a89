// The dynamics influencer and its modifiers.

#include <algorithm>

#include "vuz/graphics/g3d/particles/ParticleChannels.h"
#include "vuz/graphics/g3d/particles/ParticleController.h"
#include "vuz/graphics/g3d/particles/ParticleJson.h"
#include "vuz/graphics/g3d/particles/influencers/DynamicsInfluencer.h"
#include "vuz/graphics/g3d/particles/influencers/InfluencerChannels.h"
#include "vuz/math/MathUtils.h"

// Registers the dynamics types for reflection, then implements the modifiers and the influencer
// that owns them. Modifiers create the channels they need, and the influencer looks up which
// accumulators now exist to decide what it integrates. At birth the influencer sets the motion
// state and the modifiers draw their per-particle values; at update it zeroes the sums, lets the
// modifiers add to them in list order, then steps positions and rotations. The controller must
// therefore be set before allocateChannels, and channels allocated before activation or update.
// The modifiers and the influencer share static scratch vectors and a scratch quaternion, so a
// value left there lasts only until the next user overwrites it.
VUZ_TYPE(vuz::particles::DynamicsInfluencer) {
    type.base<vuz::particles::Influencer>().constructor();
}
// Registered without a constructor, like Strength and Angular below: these are bases, and the
// concrete modifiers register one.
VUZ_TYPE(vuz::particles::DynamicsModifier) {
    type.base<vuz::particles::Influencer>();
}
VUZ_TYPE(vuz::particles::DynamicsModifier::FaceDirection) {
    type.base<vuz::particles::DynamicsModifier>().nested().constructor();
}
VUZ_TYPE(vuz::particles::DynamicsModifier::Strength) {
    type.base<vuz::particles::DynamicsModifier>().nested();
}
VUZ_TYPE(vuz::particles::DynamicsModifier::Angular) {
    type.base<vuz::particles::DynamicsModifier::Strength>().nested();
}
VUZ_TYPE(vuz::particles::DynamicsModifier::BrownianAcceleration) {
    type.base<vuz::particles::DynamicsModifier::Strength>().nested().constructor();
}
VUZ_TYPE(vuz::particles::DynamicsModifier::CentripetalAcceleration) {
    type.base<vuz::particles::DynamicsModifier::Strength>().nested().constructor();
}
VUZ_TYPE(vuz::particles::DynamicsModifier::PolarAcceleration) {
    type.base<vuz::particles::DynamicsModifier::Angular>().nested().constructor();
}
VUZ_TYPE(vuz::particles::DynamicsModifier::TangentialAcceleration) {
    type.base<vuz::particles::DynamicsModifier::Angular>().nested().constructor();
}
VUZ_TYPE(vuz::particles::DynamicsModifier::Rotational2D) {
    type.base<vuz::particles::DynamicsModifier::Strength>().nested().constructor();
}
VUZ_TYPE(vuz::particles::DynamicsModifier::Rotational3D) {
    type.base<vuz::particles::DynamicsModifier::Angular>().nested().constructor();
}

namespace vuz::particles {
namespace {

using influencer_detail::lifePercent;
using influencer_detail::privateChannel;

using Float = ParallelArray::FloatChannel;
using PC = ParticleChannels;

Ref<Float> add(ParticleController &controller, const ParallelArray::ChannelDescriptor &descriptor) {
    return controller.particles->addChannel<Float>(descriptor);
}
// Index of a particle's first float: particle 5 in a channel of stride 3 starts at 15. Passing the
// particle count gives the end of the live range, which the fills and copies below rely on. Both
// factors are widened first so the product is not formed in 32 bits.
size_t at(const Float &channel, int32_t particle) {
    return static_cast<size_t>(particle) * static_cast<size_t>(channel.strideSize);
}
// Adds instead of assigning, so several modifiers can contribute to one accumulator; the
// influencer zeroes it before they run.
void addToChannel(Float &channel, int32_t particle, const Vector3 &v) {
    const size_t k = at(channel, particle);
    channel.data[k + PC::XOffset] += v.x;
    channel.data[k + PC::YOffset] += v.y;
    channel.data[k + PC::ZOffset] += v.z;
}
// A start and a span drawn from the value: low, then high (minus low unless relative).
void draw(const ScaledNumericValue &value, float &start, float &diff) {
    // The later evaluation is start + diff * scale. With low 2 and high 10, an absolute value
    // stores 2 and 8, so scale 0.5 gives 6; a relative one stores 2 and 10, so the same scale
    // gives 7.
    start = value.newLowValue();
    diff = value.newHighValue();
    if (!value.isRelative()) diff -= start;
}

} // namespace

// Modifier bases

void DynamicsModifier::allocateChannels() {
    lifeChannel = add(*controller, PC::Life);
}

void DynamicsModifier::write(Json &json) {
    json.writeValue("isGlobal", Value(isGlobal));
}

void DynamicsModifier::read(Json &, const Ref<JsonValue> &jsonData) {
    isGlobal = json::readBool(jsonData, "isGlobal");
}

void DynamicsModifier::Strength::allocateChannels() {
    // The base call supplies lifeChannel, from which the subclasses' updates compute the life
    // percent for strengthAt.
    DynamicsModifier::allocateChannels();
    strengthChannel = privateChannel(*controller, PC::Interpolation);
}

// Draws once per birth over the range from startIndex up to, not including, startIndex + count.
// The pair stays fixed for the particle's life, while the curve in strengthValue shapes it over
// time; a count of zero draws nothing.
void DynamicsModifier::Strength::activateParticles(int32_t startIndex, int32_t count) {
    for (int32_t p = startIndex, end = startIndex + count; p < end; p++) {
        const size_t k = at(*strengthChannel, p);
        draw(*strengthValue, strengthChannel->data[k + PC::VelocityStrengthStartOffset],
             strengthChannel->data[k + PC::VelocityStrengthDiffOffset]);
    }
}

// Combines the particle's own start and span with the curve shared by the whole modifier: start 2,
// span 8 and a curve scale of 0.25 give 4.
float DynamicsModifier::Strength::strengthAt(int32_t particle, float percent) const {
    const size_t k = at(*strengthChannel, particle);
    return strengthChannel->data[k + PC::VelocityStrengthStartOffset] +
           strengthChannel->data[k + PC::VelocityStrengthDiffOffset] * strengthValue->getScale(percent);
}

void DynamicsModifier::Strength::write(Json &json) {
    DynamicsModifier::write(json);
    json.writeValue("strengthValue", box(strengthValue), Class::of<ScaledNumericValue>());
}

void DynamicsModifier::Strength::read(Json &json, const Ref<JsonValue> &jsonData) {
    DynamicsModifier::read(json, jsonData);
    // Replaces the value object instead of loading into it, so a reference taken before reading no
    // longer points at the one in use.
    strengthValue = json::readObject<ScaledNumericValue>(json, jsonData, "strengthValue");
}

void DynamicsModifier::Angular::allocateChannels() {
    Strength::allocateChannels();
    // Holds four floats per particle: start and span for theta, then for phi, filled at birth and
    // read by directionAt.
    angularChannel = privateChannel(*controller, PC::Interpolation4);
}

void DynamicsModifier::Angular::activateParticles(int32_t startIndex, int32_t count) {
    // Strengths are drawn for the whole range before the first angle, which fixes the order in
    // which random numbers are consumed.
    Strength::activateParticles(startIndex, count);
    for (int32_t p = startIndex, end = startIndex + count; p < end; p++) {
        const size_t k = at(*angularChannel, p);
        auto &data = angularChannel->data;
        draw(*thetaValue, data[k + PC::VelocityThetaStartOffset], data[k + PC::VelocityThetaDiffOffset]);
        draw(*phiValue, data[k + PC::VelocityPhiStartOffset], data[k + PC::VelocityPhiDiffOffset]);
    }
}

// Evaluates both angles like strengthAt, then converts them to a direction. Phi is measured from
// the y axis, so phi 0 gives (0, 1, 0) whatever theta is; with phi 90, theta 0 gives (1, 0, 0) and
// theta 90 gives (0, 0, 1). The result has unit length up to rounding, and the returned reference
// is out itself, which lets callers chain on it.
Vector3 &DynamicsModifier::Angular::directionAt(int32_t particle, float percent, Vector3 &out) const {
    const size_t k = at(*angularChannel, particle);
    const auto &data = angularChannel->data;
    const float theta =
        data[k + PC::VelocityThetaStartOffset] + data[k + PC::VelocityThetaDiffOffset] * thetaValue->getScale(percent);
    const float phi =
        data[k + PC::VelocityPhiStartOffset] + data[k + PC::VelocityPhiDiffOffset] * phiValue->getScale(percent);
    const float cosTheta = MathUtils::cosDeg(theta), sinTheta = MathUtils::sinDeg(theta);
    const float cosPhi = MathUtils::cosDeg(phi), sinPhi = MathUtils::sinDeg(phi);
    return out.set(cosTheta * sinPhi, cosPhi, sinTheta * sinPhi);
}

void DynamicsModifier::Angular::write(Json &json) {
    Strength::write(json);
    json.writeValue("thetaValue", box(thetaValue), Class::of<ScaledNumericValue>());
    json.writeValue("phiValue", box(phiValue), Class::of<ScaledNumericValue>());
}

void DynamicsModifier::Angular::read(Json &json, const Ref<JsonValue> &jsonData) {
    Strength::read(json, jsonData);
    thetaValue = json::readObject<ScaledNumericValue>(json, jsonData, "thetaValue");
    phiValue = json::readObject<ScaledNumericValue>(json, jsonData, "phiValue");
}

// Concrete modifiers

void DynamicsModifier::FaceDirection::allocateChannels() {
    // The base is not called, so lifeChannel stays unset here; update must not read it.
    rotationChannel = add(*controller, PC::Rotation3D);
    // Adding this channel also makes the influencer find an acceleration channel and integrate
    // positions, even if no other modifier asks for one.
    accellerationChannel = add(*controller, PC::Acceleration);
}

// Builds three perpendicular axes with z along the acceleration and stores them as a quaternion.
// The sums hold just what earlier modifiers in the list have added, so this one belongs after
// those it should follow. If 3D spin is also active, the influencer turns the result further in
// the same update.
void DynamicsModifier::FaceDirection::update() {
    for (int32_t p = 0, end = controller->particles->size; p < end; p++) {
        const size_t a = at(*accellerationChannel, p);
        const auto &acc = accellerationChannel->data;
        Vector3 &z = TMP_V1.set(acc[a + PC::XOffset], acc[a + PC::YOffset], acc[a + PC::ZOffset]).nor();
        // Crossing with the world up axis gives a sideways vector, and crossing that with z gives
        // the up axis. For acceleration (0, 0, 5), z is (0, 0, 1), the sideways vector (-1, 0, 0),
        // y becomes (0, 1, 0) and x (1, 0, 0), which is no rotation.
        Vector3 &y = TMP_V2.set(z).crs(0, 1, 0).nor().crs(z).nor();
        Vector3 &x = TMP_V3.set(y).crs(z).nor();
        // The arguments run row by row through a matrix whose columns are the x, y and z axes.
        TMP_Q.setFromAxes(false, x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
        const size_t r = at(*rotationChannel, p);
        rotationChannel->data[r + PC::XOffset] = TMP_Q.x;
        rotationChannel->data[r + PC::YOffset] = TMP_Q.y;
        rotationChannel->data[r + PC::ZOffset] = TMP_Q.z;
        rotationChannel->data[r + PC::WOffset] = TMP_Q.w;
    }
}

void DynamicsModifier::BrownianAcceleration::allocateChannels() {
    Strength::allocateChannels();
    accelerationChannel = add(*controller, PC::Acceleration);
}

void DynamicsModifier::BrownianAcceleration::update() {
    for (int32_t p = 0, end = controller->particles->size; p < end; p++) {
        const float strength = strengthAt(p, lifePercent(*lifeChannel, p));
        // Drawn into locals because C++ leaves the evaluation order of function arguments
        // unspecified; this way the random numbers go to x, y and z in a fixed order.
        const float x = MathUtils::random(-1.0f, 1.0f);
        const float y = MathUtils::random(-1.0f, 1.0f);
        const float z = MathUtils::random(-1.0f, 1.0f);
        // Normalising before scaling makes the length of the push depend on the strength, not on
        // the three draws.
        addToChannel(*accelerationChannel, p, TMP_V3.set(x, y, z).nor().scl(strength));
    }
}

void DynamicsModifier::CentripetalAcceleration::allocateChannels() {
    Strength::allocateChannels();
    accelerationChannel = add(*controller, PC::Acceleration);
    positionChannel = add(*controller, PC::Position);
}

// Pushes along the line from the centre to the particle: positive strength drives it outwards,
// negative pulls it in. With centre (1, 0, 0), position (4, 4, 0) and strength 10, the offset (3,
// 4, 0) becomes (0.6, 0.8, 0) and the push (6, 8, 0), whatever the distance.
void DynamicsModifier::CentripetalAcceleration::update() {
    float cx = 0, cy = 0, cz = 0;
    // In global mode the centre stays at the world origin; otherwise it is the translation column
    // of the controller's transform.
    if (!isGlobal) {
        const float *m = controller->transform.val;
        cx = m[Matrix4::M03];
        cy = m[Matrix4::M13];
        cz = m[Matrix4::M23];
    }
    for (int32_t p = 0, end = controller->particles->size; p < end; p++) {
        const float strength = strengthAt(p, lifePercent(*lifeChannel, p));
        const size_t k = at(*positionChannel, p);
        const auto &pos = positionChannel->data;
        TMP_V3.set(pos[k + PC::XOffset] - cx, pos[k + PC::YOffset] - cy, pos[k + PC::ZOffset] - cz).nor().scl(strength);
        addToChannel(*accelerationChannel, p, TMP_V3);
    }
}

void DynamicsModifier::PolarAcceleration::allocateChannels() {
    Angular::allocateChannels();
    directionalVelocityChannel = add(*controller, PC::Acceleration);
}

void DynamicsModifier::PolarAcceleration::update() {
    // Fetched once for the loop, so nothing inside the loop may overwrite TMP_Q.
    if (!isGlobal) controller->transform.getRotation(TMP_Q, true);
    for (int32_t p = 0, end = controller->particles->size; p < end; p++) {
        const float percent = lifePercent(*lifeChannel, p);
        const float strength = strengthAt(p, percent);
        directionAt(p, percent, TMP_V3).nor().scl(strength);
        if (!isGlobal) TMP_V3.mul(TMP_Q);
        addToChannel(*directionalVelocityChannel, p, TMP_V3);
    }
}

void DynamicsModifier::TangentialAcceleration::allocateChannels() {
    Angular::allocateChannels();
    directionalVelocityChannel = add(*controller, PC::Acceleration);
    positionChannel = add(*controller, PC::Position);
}

void DynamicsModifier::TangentialAcceleration::update() {
    // TMP_V1 and TMP_Q hold the controller's position and rotation for the whole loop, which
    // leaves TMP_V2 and TMP_V3 as the per-particle work vectors.
    if (!isGlobal) {
        controller->transform.getTranslation(TMP_V1);
        controller->transform.getRotation(TMP_Q, true);
    }
    for (int32_t p = 0, end = controller->particles->size; p < end; p++) {
        const float percent = lifePercent(*lifeChannel, p);
        const float strength = strengthAt(p, percent);
        directionAt(p, percent, TMP_V3);
        const size_t k = at(*positionChannel, p);
        const auto &pos = positionChannel->data;
        TMP_V2.set(pos[k + PC::XOffset], pos[k + PC::YOffset], pos[k + PC::ZOffset]);
        if (!isGlobal) {
            // The particle's offset is taken from the controller and the axis turns with it, so
            // the swirl follows the controller.
            TMP_V2.sub(TMP_V1);
            TMP_V3.mul(TMP_Q);
        }
        // The cross product is perpendicular to both axis and offset, which drives the particle
        // around the axis. Axis (0, 1, 0) and offset (1, 0, 0) give (0, 0, -1), so strength 3 adds
        // (0, 0, -3).
        TMP_V3.crs(TMP_V2).nor().scl(strength);
        addToChannel(*directionalVelocityChannel, p, TMP_V3);
    }
}

void DynamicsModifier::Rotational2D::allocateChannels() {
    Strength::allocateChannels();
    // The presence of this channel switches the influencer to 2D rotation, which takes precedence
    // over 3D spin.
    rotationalVelocity2dChannel = add(*controller, PC::AngularVelocity2D);
}

// The strength is a rate in degrees: the influencer multiplies the sum by deltaTime and passes it
// to the degree-based sine and cosine.
void DynamicsModifier::Rotational2D::update() {
    for (int32_t p = 0, end = controller->particles->size; p < end; p++)
        rotationalVelocity2dChannel->data[at(*rotationalVelocity2dChannel, p)] +=
            strengthAt(p, lifePercent(*lifeChannel, p));
}

void DynamicsModifier::Rotational3D::allocateChannels() {
    Angular::allocateChannels();
    rotationChannel = add(*controller, PC::Rotation3D);
    rotationalForceChannel = add(*controller, PC::AngularVelocity3D);
}

void DynamicsModifier::Rotational3D::update() {
    for (int32_t p = 0, end = controller->particles->size; p < end; p++) {
        const float percent = lifePercent(*lifeChannel, p);
        const float strength = strengthAt(p, percent);
        // The direction is the spin axis and the strength its rate in degrees; the factor is pi /
        // 180, because the quaternion step needs radians. A strength of 180 gives a vector about
        // 3.1416 long.
        directionAt(p, percent, TMP_V3).scl(strength * 0.017453292f);
        addToChannel(*rotationalForceChannel, p, TMP_V3);
    }
}

// The influencer

DynamicsInfluencer::DynamicsInfluencer(std::initializer_list<Ref<DynamicsModifier>> modifiers)
    : velocities(true, static_cast<int32_t>(modifiers.size())) {
    // Copying keeps the caller's modifiers independent of this influencer, so one modifier can be
    // passed to several influencers.
    for (const Ref<DynamicsModifier> &modifier : modifiers)
        velocities.add(std::static_pointer_cast<DynamicsModifier>(modifier->copy()));
}

DynamicsInfluencer::DynamicsInfluencer(const DynamicsInfluencer &other)
    : Influencer(), velocities(true, other.velocities.size) {
    // The copies carry settings but no channels, and the base is default-constructed, so a copied
    // influencer needs set and allocateChannels before use.
    for (const Ref<DynamicsModifier> &modifier : other.velocities)
        velocities.add(std::static_pointer_cast<DynamicsModifier>(modifier->copy()));
}

void DynamicsInfluencer::allocateChannels() {
    // Must come first: the lookups below use getChannel, which finds an accumulator only once
    // something has created it.
    for (const Ref<DynamicsModifier> &modifier : velocities)
        modifier->allocateChannels();
    ParallelArray &particles = *controller->particles;
    accellerationChannel = particles.getChannel<Float>(PC::Acceleration);
    hasAcceleration = accellerationChannel != nullptr;
    // Position steps need the current and the previous position, so both are requested just when
    // there is an acceleration to integrate.
    if (hasAcceleration) {
        positionChannel = particles.addChannel<Float>(PC::Position);
        previousPositionChannel = particles.addChannel<Float>(PC::PreviousPosition);
    }
    angularVelocityChannel = particles.getChannel<Float>(PC::AngularVelocity2D);
    has2dAngularVelocity = angularVelocityChannel != nullptr;
    if (has2dAngularVelocity) {
        rotationChannel = particles.addChannel<Float>(PC::Rotation2D);
        // Cleared explicitly because a previous allocation may have left it true. When both kinds
        // of angular velocity exist, the 3D one is not integrated.
        has3dAngularVelocity = false;
    } else {
        angularVelocityChannel = particles.getChannel<Float>(PC::AngularVelocity3D);
        has3dAngularVelocity = angularVelocityChannel != nullptr;
        if (has3dAngularVelocity) rotationChannel = particles.addChannel<Float>(PC::Rotation3D);
    }
}

// Passes the controller on, since the modifiers dereference their own controller pointer when
// allocating and updating.
void DynamicsInfluencer::set(ParticleController &particleController) {
    Influencer::set(particleController);
    for (const Ref<DynamicsModifier> &modifier : velocities)
        modifier->set(particleController);
}

void DynamicsInfluencer::init() {
    for (const Ref<DynamicsModifier> &modifier : velocities)
        modifier->init();
}

void DynamicsInfluencer::activateParticles(int32_t startIndex, int32_t count) {
    // Velocity is implied by the gap between current and previous position, so equal values mean a
    // start at rest. The positions of the new particles must already be written when this runs.
    if (hasAcceleration) {
        const size_t from = at(*positionChannel, startIndex), to = at(*positionChannel, startIndex + count);
        std::copy(positionChannel->data.begin() + static_cast<std::ptrdiff_t>(from),
                  positionChannel->data.begin() + static_cast<std::ptrdiff_t>(to),
                  previousPositionChannel->data.begin() + static_cast<std::ptrdiff_t>(from));
    }
    if (has2dAngularVelocity) {
        for (int32_t p = startIndex, end = startIndex + count; p < end; p++) {
            const size_t k = at(*rotationChannel, p);
            // Cosine 1 and sine 0 stand for an angle of zero; update turns this pair step by step.
            rotationChannel->data[k + PC::CosineOffset] = 1;
            rotationChannel->data[k + PC::SineOffset] = 0;
        }
    } else if (has3dAngularVelocity) {
        for (int32_t p = startIndex, end = startIndex + count; p < end; p++) {
            const size_t k = at(*rotationChannel, p);
            // The identity quaternion, the starting point for the 3D steps in update.
            rotationChannel->data[k + PC::XOffset] = 0;
            rotationChannel->data[k + PC::YOffset] = 0;
            rotationChannel->data[k + PC::ZOffset] = 0;
            rotationChannel->data[k + PC::WOffset] = 1;
        }
    }
    for (const Ref<DynamicsModifier> &modifier : velocities)
        modifier->activateParticles(startIndex, count);
}

void DynamicsInfluencer::update() {
    const int32_t size = controller->particles->size;
    // Clears the live particles' floats: 10 particles at stride 3 clear 30. Without this, last
    // frame's sums would carry over into the new ones.
    if (hasAcceleration) std::fill_n(accellerationChannel->data.begin(), at(*accellerationChannel, size), 0.0f);
    if (has2dAngularVelocity || has3dAngularVelocity)
        std::fill_n(angularVelocityChannel->data.begin(), at(*angularVelocityChannel, size), 0.0f);

    for (const Ref<DynamicsModifier> &modifier : velocities)
        modifier->update();

    if (hasAcceleration) {
        const float dt2 = controller->deltaTimeSqr;
        auto &pos = positionChannel->data;
        auto &prev = previousPositionChannel->data;
        const auto &acc = accellerationChannel->data;
        for (int32_t p = 0; p < size; p++) {
            const size_t k = at(*positionChannel, p), a = at(*accellerationChannel, p);
            for (size_t axis = 0; axis < 3; axis++) {
                const float x = pos[k + axis];
                // Verlet step: new = 2 * current - previous + acceleration * dt squared. With
                // current 5, previous 4, acceleration 2 and dt squared 0.25, the result is 6.5.
                // The old position is kept in x because it becomes the previous one. The index k
                // serves both position channels, so their strides must match.
                pos[k + axis] = (x + x) - prev[k + axis] + acc[a + axis] * dt2;
                prev[k + axis] = x;
            }
        }
    }
    const float dt = controller->deltaTime;
    if (has2dAngularVelocity) {
        auto &rotation = rotationChannel->data;
        for (int32_t p = 0; p < size; p++) {
            const float angle = angularVelocityChannel->data[at(*angularVelocityChannel, p)] * dt;
            // A zero angle would leave the pair unchanged, so the trigonometry is skipped.
            if (angle == 0) continue;
            const float c = MathUtils::cosDeg(angle), s = MathUtils::sinDeg(angle);
            const size_t k = at(*rotationChannel, p);
            // Both old values are read before either is written, as each new one depends on both.
            // This is the angle addition formula: from (1, 0), a step of 90 degrees gives cosine 0
            // and sine 1.
            const float cosine = rotation[k + PC::CosineOffset], sine = rotation[k + PC::SineOffset];
            rotation[k + PC::CosineOffset] = cosine * c - sine * s;
            rotation[k + PC::SineOffset] = sine * c + cosine * s;
        }
    } else if (has3dAngularVelocity) {
        auto &rotation = rotationChannel->data;
        for (int32_t p = 0; p < size; p++) {
            const size_t k = at(*rotationChannel, p), w = at(*angularVelocityChannel, p);
            const float qx = rotation[k + PC::XOffset], qy = rotation[k + PC::YOffset], qz = rotation[k + PC::ZOffset],
                        qw = rotation[k + PC::WOffset];
            const auto &omega = angularVelocityChannel->data;
            // Adds half of dt times the angular velocity, taken as a quaternion with w 0, times
            // the rotation, then normalises because the addition stretches the result. From the
            // identity, with velocity (0, 0, 2) and dt 0.1, the sum is (0, 0, 0.1, 1), normalised
            // to about (0, 0, 0.0995, 0.995), a turn of roughly 0.2 radians.
            TMP_Q.set(omega[w + PC::XOffset], omega[w + PC::YOffset], omega[w + PC::ZOffset], 0)
                .mul(qx, qy, qz, qw)
                .mul(0.5f * dt)
                .add(qx, qy, qz, qw)
                .nor();
            rotation[k + PC::XOffset] = TMP_Q.x;
            rotation[k + PC::YOffset] = TMP_Q.y;
            rotation[k + PC::ZOffset] = TMP_Q.z;
            rotation[k + PC::WOffset] = TMP_Q.w;
        }
    }
}

void DynamicsInfluencer::write(Json &json) {
    json.writeArrayStart("velocities");
    // The base type is given as the declared element type, matching read, so the list can mix
    // different modifiers. Array order matters, since it is the order of update.
    for (const Ref<DynamicsModifier> &modifier : velocities)
        json.writeValue(box(modifier), Class::of<DynamicsModifier>(), nullptr);
    json.writeArrayEnd();
}

void DynamicsInfluencer::read(Json &json, const Ref<JsonValue> &jsonData) {
    // Appends to the existing list without clearing it, so reading into an influencer that already
    // has modifiers keeps them in front.
    for (const Ref<JsonValue> &child : *json::required(jsonData, "velocities")) {
        auto modifier = unbox<Ref<DynamicsModifier>>(json.readValue(Class::of<DynamicsModifier>(), nullptr, child));
        // A null modifier would be dereferenced later by the loops above, so reading stops here;
        // entries already added stay in the list.
        if (!modifier) throw SerializationException("A dynamics modifier expected");
        velocities.add(modifier);
    }
}

} // namespace vuz::particles
