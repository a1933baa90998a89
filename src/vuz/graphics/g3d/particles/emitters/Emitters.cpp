// The emitter base and the regular emitter.

#include <algorithm>
#include <cmath>
#include <utility>

#include "vuz/graphics/g3d/particles/ParticleChannels.h"
#include "vuz/graphics/g3d/particles/ParticleController.h"
#include "vuz/graphics/g3d/particles/ParticleJson.h"
#include "vuz/graphics/g3d/particles/emitters/RegularEmitter.h"
#include "vuz/utils/Exceptions.h"
#include "vuz/utils/Numbers.h"
#include "vuz/utils/Text.h"

VUZ_TYPE(vuz::particles::Emitter) {
    type.base<vuz::particles::ParticleControllerComponent>();
}
VUZ_TYPE(vuz::particles::RegularEmitter) {
    type.base<vuz::particles::Emitter>().constructor();
}

namespace vuz::particles {

// Only the size is reset. The channel data stays in place and is overwritten when slots are
// activated again.
void Emitter::init() {
    controller->particles->size = 0;
}
void Emitter::end() {
    controller->particles->size = 0;
}

void Emitter::write(Json &json) {
    json.writeValue("minParticleCount", Value(minParticleCount));
    json.writeValue("maxParticleCount", Value(maxParticleCount));
}

// Both counts are stored before the check, so when it throws the emitter already holds the
// rejected numbers.
void Emitter::read(Json &, const Ref<JsonValue> &jsonData) {
    minParticleCount = json::readInt(jsonData, "minParticleCount");
    maxParticleCount = json::readInt(jsonData, "maxParticleCount");
    checkParticleCounts();
}

// Each count is tested on its own: with the default limit 100000 passes and 100001 throws. The two
// are not compared with each other; addParticles caps at the maximum in any case.
void Emitter::checkParticleCounts() const {
    for (auto [name, count] :
         {std::pair{"minParticleCount", minParticleCount}, std::pair{"maxParticleCount", maxParticleCount}}) {
        if (count < 0) throw ArgumentException(std::string(name) + " can't be negative: " + toText(count));
        if (count > maxParticleCountLimit)
            throw ArgumentException(std::string(name) + " is above the limit of " + toText(maxParticleCountLimit) +
                                    ": " + toText(count));
    }
}

// start() draws from these three without looking at their active flag, while it does test the flag
// of the delay and of the life offset.
RegularEmitter::RegularEmitter() {
    durationValue->setActive(true);
    emissionValue->setActive(true);
    lifeValue->setActive(true);
}

// The default constructor runs first, so set() finds value objects to load into. lifeChannel is
// not copied: it belongs to the particle store of a controller, and the copy gets its own through
// allocateChannels().
RegularEmitter::RegularEmitter(const RegularEmitter &other) : RegularEmitter() {
    set(other);
}

void RegularEmitter::set(const RegularEmitter &other) {
    Emitter::set(other);
    delayValue->load(*other.delayValue);
    durationValue->load(*other.durationValue);
    lifeOffsetValue->load(*other.lifeOffsetValue);
    lifeValue->load(*other.lifeValue);
    emissionValue->load(*other.emissionValue);
    emission = other.emission;
    emissionDiff = other.emissionDiff;
    emissionDelta = other.emissionDelta;
    lifeOffset = other.lifeOffset;
    lifeOffsetDiff = other.lifeOffsetDiff;
    life = other.life;
    lifeDiff = other.lifeDiff;
    duration = other.duration;
    delay = other.delay;
    durationTimer = other.durationTimer;
    delayTimer = other.delayTimer;
    continuous = other.continuous;
}

Ref<ParticleControllerComponent> RegularEmitter::copy() {
    return make<RegularEmitter>(*this);
}

// Has to run before activateParticles() and update(), which both use lifeChannel without a null
// check.
void RegularEmitter::allocateChannels() {
    lifeChannel = controller->particles->addChannel<ParallelArray::FloatChannel>(ParticleChannels::Life);
}

// A timer equal to the duration means that no cycle is running: update() emits nothing until
// start() sets it back to 0, or, for a continuous emitter in Enabled mode, restarts the controller
// itself.
void RegularEmitter::init() {
    Emitter::init();
    emissionDelta = 0;
    durationTimer = duration;
}

void RegularEmitter::start() {
    delay = delayValue->active ? delayValue->newLowValue() : 0;
    delayTimer = 0;
    durationTimer = 0;
    duration = durationValue->newLowValue();
    percent = durationTimer / duration;
    emission = toInt(emissionValue->newLowValue());
    emissionDiff = toInt(emissionValue->newHighValue());
    // Keeps the high value as a distance from the low one, so that low + diff * scale runs between
    // them. Low 10 and high 50 give a diff of 40, and 30 at scale 0.5; a relative high of 50 stays
    // 50 and gives 35. Life and life offset work the same way.
    if (!emissionValue->isRelative()) emissionDiff = wrapSub(emissionDiff, emission);
    life = toInt(lifeValue->newLowValue());
    lifeDiff = toInt(lifeValue->newHighValue());
    if (!lifeValue->isRelative()) lifeDiff = wrapSub(lifeDiff, life);
    lifeOffset = lifeOffsetValue->active ? toInt(lifeOffsetValue->newLowValue()) : 0;
    lifeOffsetDiff = toInt(lifeOffsetValue->newHighValue());
    if (!lifeOffsetValue->isRelative()) lifeOffsetDiff = wrapSub(lifeOffsetDiff, lifeOffset);
}

void RegularEmitter::activateParticles(int32_t startIndex, int32_t count) {
    const int32_t total = wrapAdd(life, toInt(static_cast<float>(lifeDiff) * lifeValue->getScale(percent)));
    int32_t remaining = total;
    int32_t offset =
        toInt(static_cast<float>(lifeOffset) + static_cast<float>(lifeOffsetDiff) * lifeOffsetValue->getScale(percent));
    // The offset makes a particle start part-way through its life. A total of 1000 with an offset
    // of 250 leaves 750 and a life percent of 0.25; an offset of 1200 is cut to 999, so that 1 ms
    // remains.
    if (offset > 0) {
        if (offset >= remaining) offset = remaining - 1;
        remaining -= offset;
    }
    const float lifePercent = 1 - static_cast<float>(remaining) / static_cast<float>(total);
    auto &data = lifeChannel->data;
    const int32_t stride = lifeChannel->strideSize;
    // Particle indices become float indices here: with a stride of 3, start 2 and count 2 write at
    // 6 and 9.
    for (int32_t i = startIndex * stride, c = i + count * stride; i < c; i += stride) {
        data[static_cast<size_t>(i + ParticleChannels::CurrentLifeOffset)] = static_cast<float>(remaining);
        data[static_cast<size_t>(i + ParticleChannels::TotalLifeOffset)] = static_cast<float>(total);
        data[static_cast<size_t>(i + ParticleChannels::LifePercentOffset)] = lifePercent;
    }
}

// Requests beyond the free room are cut, and a full store ignores them. The old size is the first
// free slot, so it must be passed on before the size grows.
void RegularEmitter::addParticles(int32_t n) {
    ParallelArray &particles = *controller->particles;
    n = std::min(n, maxParticleCount - particles.size);
    if (n <= 0) return;
    controller->activateParticles(particles.size, n);
    particles.size += n;
}

void RegularEmitter::update() {
    // Timers, life and emission intervals are all in milliseconds.
    const float dt = controller->deltaTime * 1000;
    ParallelArray &particles = *controller->particles;
    // The frame that completes the delay emits nothing yet; emission begins with the next update.
    if (delayTimer < delay) {
        delayTimer += dt;
    } else {
        bool emit = emissionMode != EmissionMode::Disabled;
        // Disabled mode stops emission but not the cycle, as the timer advances here whatever the
        // mode.
        if (durationTimer < duration) {
            durationTimer += dt;
            percent = durationTimer / duration;
        } else if (continuous && emit && emissionMode == EmissionMode::Enabled) {
            // emit stays true, so the frame that restarts the cycle also emits and leaves no gap
            // between cycles.
            controller->start();
        } else {
            emit = false;
        }
        if (emit) {
            emissionDelta = toInt(static_cast<float>(emissionDelta) + dt);
            float emissionTime =
                static_cast<float>(emission) + static_cast<float>(emissionDiff) * emissionValue->getScale(percent);
            if (emissionTime > 0) {
                // Turns particles per second into milliseconds per particle. At 250 per second
                // this is 4: with 18 ms gathered, 4 particles are due and 2 ms carry over to the
                // next frame.
                emissionTime = 1000 / emissionTime;
                if (static_cast<float>(emissionDelta) >= emissionTime) {
                    int32_t n = toInt(static_cast<float>(emissionDelta) / emissionTime);
                    n = std::min(n, maxParticleCount - particles.size);
                    emissionDelta = toInt(static_cast<float>(emissionDelta) - static_cast<float>(n) * emissionTime);
                    // Matters when the store had too little room: if only 1 of those 4 fitted, 14
                    // ms would be left, and the remainder brings that down to 2. Without it the
                    // backlog would burst out once slots became free.
                    emissionDelta = toInt(std::fmod(static_cast<float>(emissionDelta), emissionTime));
                    addParticles(n);
                }
            }
            // Tops up to the minimum on each emitting frame, even when the rate is 0 or no
            // particle is due yet.
            if (particles.size < minParticleCount) addParticles(minParticleCount - particles.size);
        }
    }

    // Ageing, also during the delay: a dead particle's slot takes the last live one, examined next.
    const int32_t active = particles.size;
    auto &data = lifeChannel->data;
    const int32_t stride = lifeChannel->strideSize;
    // The bound is read anew each pass because removals shrink the size. Particles added above age
    // here too, so one whose remaining life is not above dt goes in the same frame.
    for (int32_t i = 0; i < particles.size;) {
        const size_t k = static_cast<size_t>(i) * static_cast<size_t>(stride);
        float &current = data[k + ParticleChannels::CurrentLifeOffset];
        current -= dt;
        if (current <= 0) {
            particles.removeElement(i);
            continue;
        }
        data[k + ParticleChannels::LifePercentOffset] = 1 - current / data[k + ParticleChannels::TotalLifeOffset];
        i++;
    }
    // Reported once, after the loop, as the range behind the survivors: 10 particles with 3 dead
    // give start 7 and count 3.
    if (particles.size < active) controller->killParticles(particles.size, active - particles.size);
}

// Stricter than the base's test of percent: the delay and the duration must have run out and the
// last particle must have died.
bool RegularEmitter::isComplete() const {
    if (delayTimer < delay) return false;
    if (durationTimer < duration) return false;
    return controller->particles->size == 0;
}

float RegularEmitter::getPercentComplete() const {
    if (delayTimer < delay) return 0;
    // The last frame can carry the timer past the duration, for example 990 + 16 against 1000,
    // hence the cap.
    return std::min(1.0f, durationTimer / duration);
}

// The keys must match those in read() letter for letter, "continous" included, and effect files
// already saved depend on them.
void RegularEmitter::write(Json &json) {
    Emitter::write(json);
    json.writeValue("continous", Value(continuous));
    json.writeValue("emission", box(emissionValue), Class::of<ScaledNumericValue>());
    json.writeValue("delay", box(delayValue), Class::of<RangedNumericValue>());
    json.writeValue("duration", box(durationValue), Class::of<RangedNumericValue>());
    json.writeValue("life", box(lifeValue), Class::of<ScaledNumericValue>());
    json.writeValue("lifeOffset", box(lifeOffsetValue), Class::of<ScaledNumericValue>());
}

// The base goes first, so a bad particle count throws before anything below is replaced. Unlike
// set(), this swaps in new value objects, and a reference taken earlier no longer points to the
// emitter's values.
void RegularEmitter::read(Json &json, const Ref<JsonValue> &jsonData) {
    Emitter::read(json, jsonData);
    continuous = json::readBool(jsonData, "continous");
    emissionValue = json::readObject<ScaledNumericValue>(json, jsonData, "emission");
    delayValue = json::readObject<RangedNumericValue>(json, jsonData, "delay");
    durationValue = json::readObject<RangedNumericValue>(json, jsonData, "duration");
    lifeValue = json::readObject<ScaledNumericValue>(json, jsonData, "life");
    lifeOffsetValue = json::readObject<ScaledNumericValue>(json, jsonData, "lifeOffset");
}

} // namespace vuz::particles
