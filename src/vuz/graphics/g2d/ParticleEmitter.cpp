/*
 * Spawns, ages, moves and draws pooled sprite particles whose properties are drawn from ranges and
 * bent by timelines, and reads and writes one emitter's section of the effect text. start() or
 * reset() comes first, because restart() draws the cycle's delay, duration and emission and sets
 * the flags that updateParticle() tests. After that, either update() plus draw(batch), or
 * draw(batch, delta) alone, advances the timers, lets emit() fill free slots through
 * activateParticle() and ages the live particles. An object in particles_ stays for reuse when its
 * particle dies; the mark in active_ says whether it is live, and activeCount_ must agree with
 * those marks.
 */
#include "vuz/graphics/g2d/ParticleEmitter.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "vuz/graphics/g2d/Batch.h"
#include "vuz/graphics/g2d/ParticleEmitterValues.h"
#include "vuz/math/MathUtils.h"
#include "vuz/math/Rectangle.h"
#include "vuz/math/Vector3.h"
#include "vuz/utils/BufferedReader.h"
#include "vuz/utils/Numbers.h"
#include "vuz/utils/Text.h"
#include "vuz/utils/VuzRuntimeException.h"
#include "vuz/utils/Writer.h"

namespace vuz {

namespace {

// The OpenGL values of these names, handed to Batch::setBlendFunction() as source and destination
// factor.
constexpr int32_t GL_ONE = 1;
constexpr int32_t GL_SRC_ALPHA = 770;
constexpr int32_t GL_ONE_MINUS_SRC_ALPHA = 771;

// Cuts spaces and control characters from both ends; a text of nothing else comes back empty.
std::string trimmedEmitterText(std::string_view text) {
    size_t start = 0, end = text.size();
    // Without the unsigned cast, UTF-8 bytes from 0x80 up would be negative where char is signed,
    // and would be trimmed as if they were blanks.
    while (start < end && static_cast<unsigned char>(text[start]) <= ' ')
        start++;
    while (end > start && static_cast<unsigned char>(text[end - 1]) <= ' ')
        end--;
    return std::string(text.substr(start, end - start));
}

// A line the reading cannot go on without; its absence is a parse error, as a line that does not parse.
std::string requiredLine(BufferedReader &reader) {
    std::optional<std::u16string> line = reader.readLine();
    // load() catches this type and adds the emitter's name to the message.
    if (!line) throw RuntimeException("Unexpected end of the emitter section");
    return toUtf8(*line);
}

// For heading lines whose text does not matter. The end of the input passes unnoticed here and
// shows up at the next read that needs a value.
void skipLine(BufferedReader &reader) {
    reader.readLine();
}

void write(Writer &output, std::string_view text) {
    output.write(text);
}

} // namespace

ParticleEmitter::ParticleEmitter() {
    initialize();
}

// The value objects must exist before load(), which reads into them instead of creating them.
ParticleEmitter::ParticleEmitter(BufferedReader &reader) {
    initialize();
    load(reader);
}

// Takes over the settings, not the running state: the copy has no live particles and fresh timers,
// so it has to be started itself.
ParticleEmitter::ParticleEmitter(const ParticleEmitter &other) : Object() {
    initialize();
    // The list is new but its entries are the same sprites, so adding to one emitter's list leaves
    // the other's alone.
    sprites_ = make<Array<Ref<Sprite>>>(*other.sprites_);
    name_ = other.name_;
    imagePaths_ = make<Array<std::string>>(*other.imagePaths_);
    // Goes through the setter, which also leaves the pool empty and in step with the new maximum.
    setMaxParticleCount(other.maxParticleCount_);
    minParticleCount_ = other.minParticleCount_;
    delayValue_->load(*other.delayValue_);
    durationValue_->load(*other.durationValue_);
    emissionValue_->load(*other.emissionValue_);
    lifeValue_->load(*other.lifeValue_);
    lifeOffsetValue_->load(*other.lifeOffsetValue_);
    xScaleValue_->load(*other.xScaleValue_);
    yScaleValue_->load(*other.yScaleValue_);
    rotationValue_->load(*other.rotationValue_);
    velocityValue_->load(*other.velocityValue_);
    angleValue_->load(*other.angleValue_);
    windValue_->load(*other.windValue_);
    gravityValue_->load(*other.gravityValue_);
    transparencyValue_->load(*other.transparencyValue_);
    tintValue_->load(*other.tintValue_);
    // Through the ranged slot: flags and low range only, as the emitter uses no more of them.
    xOffsetValue_->load(*other.xOffsetValue_);
    yOffsetValue_->load(*other.yOffsetValue_);
    spawnWidthValue_->load(*other.spawnWidthValue_);
    spawnHeightValue_->load(*other.spawnHeightValue_);
    spawnShapeValue_->load(*other.spawnShapeValue_);
    attached_ = other.attached_;
    continuous_ = other.continuous_;
    aligned_ = other.aligned_;
    behind_ = other.behind_;
    additive_ = other.additive_;
    premultipliedAlpha_ = other.premultipliedAlpha_;
    cleansUpBlendFunction_ = other.cleansUpBlendFunction_;
    spriteMode_ = other.spriteMode_;
    // The pool is still empty at this point, so even an attached copy moves no particles.
    setPosition(other.x_, other.y_);
}

ParticleEmitter::~ParticleEmitter() = default;

// Runs once, from each constructor. The value objects are filled in place afterwards and never
// swapped for others, which the arrays cached by getXSizeValues() and its siblings depend on.
void ParticleEmitter::initialize() {
    delayValue_ = make<RangedNumericValue>();
    lifeOffsetValue_ = make<IndependentScaledNumericValue>();
    durationValue_ = make<RangedNumericValue>();
    lifeValue_ = make<IndependentScaledNumericValue>();
    emissionValue_ = make<ScaledNumericValue>();
    xScaleValue_ = make<ScaledNumericValue>();
    yScaleValue_ = make<ScaledNumericValue>();
    rotationValue_ = make<ScaledNumericValue>();
    velocityValue_ = make<ScaledNumericValue>();
    angleValue_ = make<ScaledNumericValue>();
    windValue_ = make<ScaledNumericValue>();
    gravityValue_ = make<ScaledNumericValue>();
    transparencyValue_ = make<ScaledNumericValue>();
    tintValue_ = make<GradientColorValue>();
    xOffsetValue_ = make<ScaledNumericValue>();
    yOffsetValue_ = make<ScaledNumericValue>();
    spawnWidthValue_ = make<ScaledNumericValue>();
    spawnHeightValue_ = make<ScaledNumericValue>();
    spawnShapeValue_ = make<SpawnShapeValue>();
    sprites_ = make<Array<Ref<Sprite>>>();
    imagePaths_ = make<Array<std::string>>();
    // restart() and activateParticle() use these values without asking isActive() first, so they
    // are marked as permanently on.
    durationValue_->setAlwaysActive(true);
    emissionValue_->setAlwaysActive(true);
    lifeValue_->setAlwaysActive(true);
    xScaleValue_->setAlwaysActive(true);
    transparencyValue_->setAlwaysActive(true);
    spawnShapeValue_->setAlwaysActive(true);
    spawnWidthValue_->setAlwaysActive(true);
    spawnHeightValue_->setAlwaysActive(true);
}

// The pool.

void ParticleEmitter::setMaxParticleCount(int32_t maxParticleCount) {
    // Drops all particles, live ones included. The slots are not created here: they appear one by
    // one as particles are spawned, or together in preAllocateParticles().
    if (maxParticleCount < 0)
        throw ArgumentException("maxParticleCount can't be negative: " + toText(maxParticleCount));
    maxParticleCount_ = maxParticleCount;
    active_.clear();
    particles_.clear();
    activeCount_ = 0;
}

// Puts one particle into the first free slot; a full pool ignores the call.
void ParticleEmitter::addParticle() {
    if (activeCount_ == maxParticleCount_) return;
    size_t index = 0;
    while (index < active_.size() && active_[index])
        index++;
    // The index may be one past the end when no slot is free. activateParticle() then grows both
    // vectors, so the mark can only be set after it returns.
    activateParticle(static_cast<int32_t>(index));
    active_[index] = 1;
    activeCount_++;
}

// The request is cut to the room left: with a maximum of 100 and 95 live, asking for 20 adds 5. A
// negative or zero count adds nothing.
void ParticleEmitter::addParticles(int32_t count) {
    count = std::min(count, maxParticleCount_ - activeCount_);
    if (count <= 0) return;
    size_t index = 0;
    // The search goes on from the slot just filled instead of from the start, so one pass over the
    // pool serves the whole batch.
    for (int32_t i = 0; i < count; i++, index++) {
        while (index < active_.size() && active_[index])
            index++;
        activateParticle(static_cast<int32_t>(index));
        active_[index] = 1;
        activeCount_++;
    }
}

// Creates the particle objects for every slot up to the maximum ahead of time, without making any
// of them live. A sprite is needed to build them from.
void ParticleEmitter::preAllocateParticles() {
    if (sprites_->isEmpty())
        throw StateException("ParticleEmitter.setSprites() must have been called before preAllocateParticles()");
    auto size = static_cast<size_t>(maxParticleCount_);
    // Never shrinks the pool, and keeps active_ the same length as particles_, since both are read
    // with one index. Added marks are 0, meaning free.
    particles_.resize(std::max(particles_.size(), size));
    active_.resize(particles_.size());
    for (size_t index = 0; index < size; index++) {
        // An object already in the slot may be a live particle and is left alone.
        if (particles_[index]) continue;
        particles_[index] = newParticle(sprites_->first().get());
        particles_[index]->flip(flipX_, flipY_);
    }
}

// Both places that fill an empty slot, activateParticle() and preAllocateParticles(), get their
// object here.
Ref<ParticleEmitter::Particle> ParticleEmitter::newParticle(const Sprite *sprite) {
    return make<Particle>(sprite);
}

// Running.

void ParticleEmitter::start() {
    // The first step past the delay will add one particle at once, whatever the emission rate
    // says.
    firstUpdate_ = true;
    allowCompletion_ = false;
    restart();
}

// Frees every slot without destroying its object, then begins a new run.
void ParticleEmitter::reset() {
    emissionDelta_ = 0;
    // restart() subtracts duration_ from the timer, so setting them equal here makes the new cycle
    // begin at exactly 0.
    durationTimer_ = duration_;
    std::fill(active_.begin(), active_.end(), 0);
    activeCount_ = 0;
    start();
}

// Begins an emission cycle by drawing fresh random values. Live particles are not touched, so a
// continuous emitter passes from one cycle to the next without a gap in what is shown.
void ParticleEmitter::restart() {
    delay_ = delayValue_->isActive() ? delayValue_->newLowValue() : 0;
    // Each cycle waits for its own delay again, continuous ones included.
    delayTimer_ = 0;

    // Carries the overrun into the new cycle: a timer at 1016 with a duration of 1000 restarts at
    // 16. The old duration has to be subtracted before the next line replaces it.
    durationTimer_ -= duration_;
    duration_ = durationValue_->newLowValue();

    // The rate is stored as low value plus difference, to be evaluated as low + diff * scale. Low
    // 10 and high 50 give a difference of 40, so 30 at scale 0.5; a relative high is itself the
    // difference and gives 35.
    emission_ = toInt(emissionValue_->newLowValue());
    emissionDiff_ = toInt(emissionValue_->newHighValue());
    if (!emissionValue_->isRelative()) emissionDiff_ = wrapSub(emissionDiff_, emission_);

    // Non-independent life values are drawn once here and shared by the whole cycle; independent
    // ones are drawn for each particle in activateParticle().
    if (!lifeValue_->isIndependent()) generateLifeValues();
    if (!lifeOffsetValue_->isIndependent()) generateLifeOffsetValues();

    // The spawn area is drawn once per cycle, so a change to its ranges shows from the next
    // restart. activateParticle() then varies it along the timeline.
    spawnWidth_ = spawnWidthValue_->newLowValue();
    spawnWidthDiff_ = spawnWidthValue_->newHighValue();
    if (!spawnWidthValue_->isRelative()) spawnWidthDiff_ -= spawnWidth_;

    spawnHeight_ = spawnHeightValue_->newLowValue();
    spawnHeightDiff_ = spawnHeightValue_->newHighValue();
    if (!spawnHeightValue_->isRelative()) spawnHeightDiff_ -= spawnHeight_;

    // Marks what updateParticle() must recompute at every step. A timeline with a single point
    // gives a constant, which activateParticle() settles at birth; velocity, wind and gravity need
    // work at each step even when constant, so being active is enough for them.
    updateFlags_ = 0;
    if (angleValue_->isActive() && angleValue_->getTimeline().size() > 1) updateFlags_ |= UPDATE_ANGLE;
    if (velocityValue_->isActive()) updateFlags_ |= UPDATE_VELOCITY;
    // Either axis with a real timeline turns on scaling for both, because they are set in one
    // call.
    if (xScaleValue_->getTimeline().size() > 1 || (yScaleValue_->isActive() && yScaleValue_->getTimeline().size() > 1))
        updateFlags_ |= UPDATE_SCALE;
    if (rotationValue_->isActive() && rotationValue_->getTimeline().size() > 1) updateFlags_ |= UPDATE_ROTATION;
    if (windValue_->isActive()) updateFlags_ |= UPDATE_WIND;
    if (gravityValue_->isActive()) updateFlags_ |= UPDATE_GRAVITY;
    if (tintValue_->getTimeline().size() > 1) updateFlags_ |= UPDATE_TINT;
    if (spriteMode_ == SpriteMode::animated) updateFlags_ |= UPDATE_SPRITE;
}

// Life is in whole milliseconds, held as low value and difference in the same way as the emission
// rate.
void ParticleEmitter::generateLifeValues() {
    life_ = toInt(lifeValue_->newLowValue());
    lifeDiff_ = toInt(lifeValue_->newHighValue());
    if (!lifeValue_->isRelative()) lifeDiff_ = wrapSub(lifeDiff_, life_);
}

// The offset is the age a particle already has when it appears, in milliseconds.
void ParticleEmitter::generateLifeOffsetValues() {
    lifeOffset_ = lifeOffsetValue_->isActive() ? toInt(lifeOffsetValue_->newLowValue()) : 0;
    lifeOffsetDiff_ = toInt(lifeOffsetValue_->newHighValue());
    if (!lifeOffsetValue_->isRelative()) lifeOffsetDiff_ = wrapSub(lifeOffsetDiff_, lifeOffset_);
}

// Advances the emitter without drawing. Emission comes before the particle loop, so particles born
// in this step are also aged by it.
void ParticleEmitter::update(float delta) {
    // Delta is in seconds, the timers in whole milliseconds. The remainder is kept for later:
    // 0.01625 s gives 16 ms and leaves 0.25, so small steps add up instead of being lost.
    accumulator_ += delta * 1000;
    if (accumulator_ < 1) return;
    int32_t deltaMillis = toInt(accumulator_);
    accumulator_ -= static_cast<float>(deltaMillis);

    // Nothing is emitted while the delay runs, but particles of the previous cycle go on living in
    // the loop below.
    if (delayTimer_ < delay_) {
        delayTimer_ += static_cast<float>(deltaMillis);
    } else {
        bool done = false;
        if (firstUpdate_) {
            firstUpdate_ = false;
            addParticle();
        }
        // The step that carries the timer past the duration still emits. Only the next one finds
        // the cycle over and either restarts it or stops emitting.
        if (durationTimer_ < duration_)
            durationTimer_ += static_cast<float>(deltaMillis);
        else if (!continuous_ || allowCompletion_)
            done = true;
        else
            restart();
        if (!done) emit(deltaMillis, nullptr);
    }

    // A dead particle only loses its mark and its place in the count; the object waits in the slot
    // for activateParticle().
    for (size_t index = 0; index < active_.size(); index++) {
        if (active_[index] && !updateParticle(*particles_[index], delta, deltaMillis)) {
            active_[index] = 0;
            activeCount_--;
        }
    }
}

// Turns elapsed time into new particles, then tops up to the minimum count. drawnCount is null
// when called from update().
void ParticleEmitter::emit(int32_t deltaMillis, const int32_t *drawnCount) {
    // update() counts the particles added so far in this step; draw() only those it has just drawn.
    auto liveCount = [&] { return drawnCount ? *drawnCount : activeCount_; };
    // Time not yet paid out in particles is carried from step to step in emissionDelta_.
    emissionDelta_ = wrapAdd(emissionDelta_, deltaMillis);
    // The rate is in particles per second and follows the emission timeline over the progress of
    // the cycle. A rate of zero or less emits nothing but the minimum.
    float emissionTime = static_cast<float>(emission_) +
                         static_cast<float>(emissionDiff_) * emissionValue_->getScale(durationTimer_ / duration_);
    if (emissionTime > 0) {
        // From here on this is the interval between two particles in milliseconds: a rate of 50
        // gives 20. With 45 ms collected, 2 particles are due and 5 ms stay for the next step.
        emissionTime = 1000 / emissionTime;
        if (static_cast<float>(emissionDelta_) >= emissionTime) {
            int32_t emitCount = toInt(static_cast<float>(emissionDelta_) / emissionTime);
            // The drawn count can lag behind activeCount_, since a particle may have been added
            // after drawing. addParticles() limits the number again by activeCount_, so the
            // maximum holds either way.
            emitCount = std::min(emitCount, maxParticleCount_ - liveCount());
            emissionDelta_ = toInt(static_cast<float>(emissionDelta_) - static_cast<float>(emitCount) * emissionTime);
            // When the pool is too full to pay out all the time, whole intervals are dropped here.
            // Otherwise the backlog would burst out as soon as slots came free: 45 ms with no room
            // still leaves only 5.
            emissionDelta_ = toInt(std::fmod(static_cast<float>(emissionDelta_), emissionTime));
            addParticles(emitCount);
        }
    }
    if (liveCount() < minParticleCount_) addParticles(minParticleCount_ - liveCount());
}

// Draws the live particles as they are, moving no timer.
void ParticleEmitter::draw(Batch &batch) {
    setBlendFunction(batch);
    for (size_t index = 0; index < active_.size(); index++)
        if (active_[index]) particles_[index]->draw(batch);
    restoreBlendFunction(batch);
}

// Does the work of update() and draw() in one pass over the pool. Unlike update(), it emits after
// the particle loop, so new particles are first stepped and drawn by a later call.
void ParticleEmitter::draw(Batch &batch, float delta) {
    accumulator_ += delta * 1000;
    // Less than a millisecond has collected, so the particles are drawn unchanged and the time
    // waits in the accumulator.
    if (accumulator_ < 1) {
        draw(batch);
        return;
    }
    int32_t deltaMillis = toInt(accumulator_);
    accumulator_ -= static_cast<float>(deltaMillis);

    setBlendFunction(batch);
    int32_t activeCount = 0;
    for (size_t index = 0; index < active_.size(); index++) {
        if (!active_[index]) continue;
        Particle &particle = *particles_[index];
        if (updateParticle(particle, delta, deltaMillis)) {
            particle.draw(batch);
            activeCount++;
        } else {
            active_[index] = 0;
        }
    }
    // The survivors were counted in the loop. The field must be right before addParticle() and
    // emit() below, which measure the free room by it.
    activeCount_ = activeCount;
    restoreBlendFunction(batch);

    if (delayTimer_ < delay_) {
        delayTimer_ += static_cast<float>(deltaMillis);
        return;
    }
    if (firstUpdate_) {
        firstUpdate_ = false;
        addParticle();
    }
    if (durationTimer_ < duration_) {
        durationTimer_ += static_cast<float>(deltaMillis);
    } else {
        // Ends the call before emit(): a finished emitter only lets its remaining particles run
        // out.
        if (!continuous_ || allowCompletion_) return;
        restart();
    }
    emit(deltaMillis, &activeCount);
}

// Must fit the colors that updateParticle() writes. Premultiplied alpha is tested first because
// its blend function also serves additive emitters, which get a particle alpha of 0.
void ParticleEmitter::setBlendFunction(Batch &batch) const {
    if (premultipliedAlpha_)
        batch.setBlendFunction(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    else if (additive_)
        batch.setBlendFunction(GL_SRC_ALPHA, GL_ONE);
    else
        batch.setBlendFunction(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

// Puts back normal alpha blending for whatever the batch draws next. An emitter that is neither
// additive nor premultiplied has used exactly that, so it has nothing to restore.
void ParticleEmitter::restoreBlendFunction(Batch &batch) const {
    if (cleansUpBlendFunction_ && (additive_ || premultipliedAlpha_))
        batch.setBlendFunction(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

// Lets a continuous emitter end: with the timer at its end, the next step past the delay stops
// emission instead of restarting, and the live particles finish their lives.
void ParticleEmitter::allowCompletion() {
    allowCompletion_ = true;
    durationTimer_ = duration_;
}

// Complete means that the delay and duration are over and the last particle is gone. A continuous
// emitter gets there only after allowCompletion().
bool ParticleEmitter::isComplete() const {
    if (continuous_ && !allowCompletion_) return false;
    if (delayTimer_ < delay_) return false;
    return durationTimer_ >= duration_ && activeCount_ == 0;
}

// Progress of the current cycle from 0 to 1, not counting the delay. The cap is needed because the
// timer may overrun the duration by part of a step.
float ParticleEmitter::getPercentComplete() const {
    if (delayTimer_ < delay_) return 0;
    return std::min(1.0f, durationTimer_ / duration_);
}

// Maps a share of the particle's life to an image index. With 4 images, 0.5 gives 2, and 1 would
// give 4 but is held at 3. An empty list gives 0, which is no valid index, so callers check for
// sprites first.
int32_t ParticleEmitter::frameAt(float percent) const {
    int32_t count = sprites_->size;
    return std::max(0, std::min(toInt(percent * static_cast<float>(count)), count - 1));
}

// Fills one slot with a newborn particle, reusing the object there if there is one. The caller
// sets the mark in active_ and the count. At least one sprite is required, because its size is
// read below.
void ParticleEmitter::activateParticle(int32_t index) {
    Ref<Sprite> sprite;
    switch (spriteMode_) {
    case SpriteMode::single:
    case SpriteMode::animated:
        sprite = sprites_->first();
        break;
    case SpriteMode::random:
        sprite = sprites_->random();
        break;
    }

    auto slot = static_cast<size_t>(index);
    // active_ grows along with particles_, which lets addParticle() mark the slot right after this
    // call.
    if (slot >= particles_.size()) {
        particles_.resize(slot + 1);
        active_.resize(slot + 1);
    }
    Ref<Particle> &entry = particles_[slot];
    if (entry)
        entry->set(sprite.get());
    else
        entry = newParticle(sprite.get());
    Particle &particle = *entry;
    particle.flip(flipX_, flipY_);
    // The particle shows the first image again, whatever frame its slot ended on.
    particle.frame = 0;

    // How far the emitter's cycle has come, not the particle's life. Life, life offset and spawn
    // area follow the emitter's time; the particle's own curves are read at 0 because it is just
    // being born.
    float percent = durationTimer_ / duration_;
    int32_t updateFlags = updateFlags_;

    if (lifeValue_->isIndependent()) generateLifeValues();
    if (lifeOffsetValue_->isIndependent()) generateLifeOffsetValues();

    // For example, life 500 with difference 500 at scale 0.5 gives 750 ms. The full life is kept
    // beside the remaining one, since updateParticle() derives the particle's progress from both.
    particle.currentLife = particle.life =
        wrapAdd(life_, toInt(static_cast<float>(lifeDiff_) * lifeValue_->getScale(percent)));

    if (velocityValue_->isActive()) {
        particle.velocity = velocityValue_->newLowValue();
        particle.velocityDiff = velocityValue_->newHighValue();
        if (!velocityValue_->isRelative()) particle.velocityDiff -= particle.velocity;
    }

    particle.angle = angleValue_->newLowValue();
    particle.angleDiff = angleValue_->newHighValue();
    if (!angleValue_->isRelative()) particle.angleDiff -= particle.angle;
    float spawnAngle = 0;
    // The direction is constant, so its cosine and sine are worked out once. With an angle
    // timeline, spawnAngle stays 0 and updateParticle() computes the direction at each step.
    if ((updateFlags & UPDATE_ANGLE) == 0) {
        spawnAngle = particle.angle + particle.angleDiff * angleValue_->getScale(0);
        particle.angle = spawnAngle;
        particle.angleCos = MathUtils::cosDeg(spawnAngle);
        particle.angleSin = MathUtils::sinDeg(spawnAngle);
    }

    float spriteWidth = sprite->getWidth();
    float spriteHeight = sprite->getHeight();

    // The ranges hold sizes while the sprite wants factors: a size of 32 on an image 64 wide
    // becomes 0.5. Images of different widths thus appear equally wide.
    particle.xScale = xScaleValue_->newLowValue() / spriteWidth;
    particle.xScaleDiff = xScaleValue_->newHighValue() / spriteWidth;
    if (!xScaleValue_->isRelative()) particle.xScaleDiff -= particle.xScale;
    if (yScaleValue_->isActive()) {
        particle.yScale = yScaleValue_->newLowValue() / spriteHeight;
        particle.yScaleDiff = yScaleValue_->newHighValue() / spriteHeight;
        if (!yScaleValue_->isRelative()) particle.yScaleDiff -= particle.yScale;
        particle.setScale(particle.xScale + particle.xScaleDiff * xScaleValue_->getScale(0),
                          particle.yScale + particle.yScaleDiff * yScaleValue_->getScale(0));
    } else {
        // With Y scale off, the X factor serves both axes and the image keeps its proportions.
        particle.setScale(particle.xScale + particle.xScaleDiff * xScaleValue_->getScale(0));
    }

    if (rotationValue_->isActive()) {
        particle.rotation = rotationValue_->newLowValue();
        particle.rotationDiff = rotationValue_->newHighValue();
        if (!rotationValue_->isRelative()) particle.rotationDiff -= particle.rotation;
        float rotation = particle.rotation + particle.rotationDiff * rotationValue_->getScale(0);
        if (aligned_) rotation += spawnAngle;
        particle.setRotation(rotation);
    }

    if (windValue_->isActive()) {
        particle.wind = windValue_->newLowValue();
        particle.windDiff = windValue_->newHighValue();
        if (!windValue_->isRelative()) particle.windDiff -= particle.wind;
    }

    if (gravityValue_->isActive()) {
        particle.gravity = gravityValue_->newLowValue();
        particle.gravityDiff = gravityValue_->newHighValue();
        if (!gravityValue_->isRelative()) particle.gravityDiff -= particle.gravity;
    }

    const std::array<float, 4> &color = tintValue_->getColor(0);
    // Kept in the particle for emitters with a one-point tint, where updateParticle() reads this
    // copy instead of the timeline. The fourth component is not used; alpha comes from the
    // transparency.
    particle.tint = {color[0], color[1], color[2]};

    particle.transparency = transparencyValue_->newLowValue();
    // The high value counts as absolute here, without a test for relative: low 0.2 and high 1 give
    // 0.6 at scale 0.5.
    particle.transparencyDiff = transparencyValue_->newHighValue() - particle.transparency;

    float x = x_;
    if (xOffsetValue_->isActive()) x += xOffsetValue_->newLowValue();
    float y = y_;
    if (yOffsetValue_->isActive()) y += yOffsetValue_->newLowValue();
    switch (spawnShapeValue_->getShape()) {
    // A random point in a rectangle centered on the emitter's position plus offset.
    case SpawnShape::square: {
        float width = spawnWidth_ + spawnWidthDiff_ * spawnWidthValue_->getScale(percent);
        float height = spawnHeight_ + spawnHeightDiff_ * spawnHeightValue_->getScale(percent);
        x += MathUtils::random(width) - width * 0.5f;
        y += MathUtils::random(height) - height * 0.5f;
        break;
    }
    case SpawnShape::ellipse: {
        float width = spawnWidth_ + spawnWidthDiff_ * spawnWidthValue_->getScale(percent);
        float height = spawnHeight_ + spawnHeightDiff_ * spawnHeightValue_->getScale(percent);
        float radiusX = width * 0.5f;
        // With no area to pick from, the particle appears at the center.
        float radiusY = height * 0.5f;
        // A radius that is no finite number would keep the point search below from ever ending.
        if (radiusX == 0 || radiusY == 0 || !std::isfinite(radiusX) || !std::isfinite(radiusY)) break;
        // Points are chosen on a circle of radiusX and then squeezed in Y. An area of 100 by 50
        // has radii 50 and 25, so scaleY is 2 and a point 50 up the circle ends at 25.
        float scaleY = radiusX / radiusY;
        if (spawnShapeValue_->isEdges()) {
            float angle;
            switch (spawnShapeValue_->getSide()) {
            case SpawnEllipseSide::top:
                // Negative angles have a negative sine, so top is the half with the smaller y and
                // bottom the one with the larger.
                angle = -MathUtils::random(179.0f);
                break;
            case SpawnEllipseSide::bottom:
                angle = MathUtils::random(179.0f);
                break;
            default:
                angle = MathUtils::random(360.0f);
                break;
            }
            float cosDeg = MathUtils::cosDeg(angle);
            float sinDeg = MathUtils::sinDeg(angle);
            x += cosDeg * radiusX;
            y += sinDeg * radiusX / scaleY;
            // A particle born on the edge flies outward from the center, which replaces the
            // direction drawn from the angle range. An angle timeline takes precedence over this.
            if ((updateFlags & UPDATE_ANGLE) == 0) {
                particle.angle = angle;
                particle.angleCos = cosDeg;
                particle.angleSin = sinDeg;
            }
        } else {
            float radius2 = radiusX * radiusX;
            // Picks points in the square around the circle until one falls inside, which spreads
            // them evenly over the area. Width is right for both coordinates, because the squeeze
            // to the height comes after; about 78 of 100 tries succeed.
            while (true) {
                float px = MathUtils::random(width) - radiusX;
                float py = MathUtils::random(width) - radiusX;
                if (px * px + py * py <= radius2) {
                    x += px;
                    y += py / scaleY;
                    break;
                }
            }
        }
        break;
    }
    // The line starts at the emitter's position and runs to (width, height) from it; it is not
    // centered like the other shapes. With 100 by 50 and a random share of 0.5, the particle
    // appears at (50, 25).
    case SpawnShape::line: {
        float width = spawnWidth_ + spawnWidthDiff_ * spawnWidthValue_->getScale(percent);
        float height = spawnHeight_ + spawnHeightDiff_ * spawnHeightValue_->getScale(percent);
        if (width != 0) {
            float lineX = width * MathUtils::random();
            x += lineX;
            y += lineX * (height / width);
        } else {
            // A vertical line has no slope to compute, as the division by width would fail.
            y += height * MathUtils::random();
        }
        break;
    }
    case SpawnShape::point:
        break;
    }

    // The bounds start at a corner, so half the image size is taken off to put its center on the
    // spawn point.
    particle.setBounds(x - spriteWidth * 0.5f, y - spriteHeight * 0.5f, spriteWidth, spriteHeight);

    // Has to come last, since the step below reads the fields set above.
    int32_t offsetTime = toInt(static_cast<float>(lifeOffset_) +
                               static_cast<float>(lifeOffsetDiff_) * lifeOffsetValue_->getScale(percent));
    if (offsetTime > 0) {
        // Leaves at least 1 ms to live, so that the step does not expire the particle at birth:
        // with a life of 500, an offset of 600 becomes 499.
        if (offsetTime >= particle.currentLife) offsetTime = wrapSub(particle.currentLife, 1);
        updateParticle(particle, static_cast<float>(offsetTime) / 1000, offsetTime);
    }
}

// Ages one particle and sets its scale, place, rotation, color and image for its new age. Motion
// uses delta in seconds, life uses whole milliseconds. Returns false when the life is used up,
// without changing the particle; the caller then frees the slot.
bool ParticleEmitter::updateParticle(Particle &particle, float delta, int32_t deltaMillis) {
    int32_t life = wrapSub(particle.currentLife, deltaMillis);
    if (life <= 0) return false;
    particle.currentLife = life;

    // The particle's progress from 0 at birth toward 1: with 750 of 1000 ms left it is 0.25. All
    // its timelines are read at this point.
    float percent = 1 - static_cast<float>(particle.currentLife) / static_cast<float>(particle.life);
    int32_t updateFlags = updateFlags_;

    if ((updateFlags & UPDATE_SCALE) != 0) {
        if (yScaleValue_->isActive())
            particle.setScale(particle.xScale + particle.xScaleDiff * xScaleValue_->getScale(percent),
                              particle.yScale + particle.yScaleDiff * yScaleValue_->getScale(percent));
        else
            particle.setScale(particle.xScale + particle.xScaleDiff * xScaleValue_->getScale(percent));
    }

    if ((updateFlags & UPDATE_VELOCITY) != 0) {
        // The distance for this step, not a speed, because delta is already multiplied in.
        float velocity = (particle.velocity + particle.velocityDiff * velocityValue_->getScale(percent)) * delta;
        float velocityX, velocityY;
        if ((updateFlags & UPDATE_ANGLE) != 0) {
            float angle = particle.angle + particle.angleDiff * angleValue_->getScale(percent);
            velocityX = velocity * MathUtils::cosDeg(angle);
            velocityY = velocity * MathUtils::sinDeg(angle);
            if ((updateFlags & UPDATE_ROTATION) != 0) {
                float rotation = particle.rotation + particle.rotationDiff * rotationValue_->getScale(percent);
                if (aligned_) rotation += angle;
                particle.setRotation(rotation);
            }
        } else {
            velocityX = velocity * particle.angleCos;
            velocityY = velocity * particle.angleSin;
            // An aligned particle is turned here even without a rotation timeline, because an edge
            // spawn may have changed its angle after the rotation was first set.
            if (aligned_ || (updateFlags & UPDATE_ROTATION) != 0) {
                float rotation = particle.rotation + particle.rotationDiff * rotationValue_->getScale(percent);
                if (aligned_) rotation += particle.angle;
                particle.setRotation(rotation);
            }
        }
        // Wind and gravity act as extra speeds along X and Y, not as accelerations: nothing is
        // carried from one step to the next, so a growing fall must come from the timeline. They
        // are applied only to emitters with an active velocity.
        if ((updateFlags & UPDATE_WIND) != 0)
            velocityX += (particle.wind + particle.windDiff * windValue_->getScale(percent)) * delta;
        if ((updateFlags & UPDATE_GRAVITY) != 0)
            velocityY += (particle.gravity + particle.gravityDiff * gravityValue_->getScale(percent)) * delta;
        particle.translate(velocityX, velocityY);
    } else if ((updateFlags & UPDATE_ROTATION) != 0) {
        particle.setRotation(particle.rotation + particle.rotationDiff * rotationValue_->getScale(percent));
    }

    const float *color = (updateFlags & UPDATE_TINT) != 0 ? tintValue_->getColor(percent).data() : particle.tint.data();
    float alpha = particle.transparency + particle.transparencyDiff * transparencyValue_->getScale(percent);
    if (premultipliedAlpha_) {
        // With the blend function for premultiplied alpha, an alpha of 0 leaves the background at
        // full strength, so the color is purely added. White at alpha 0.5 is written as 0.5, 0.5,
        // 0.5 with alpha 0 if additive, 0.5 if not.
        float alphaMultiplier = additive_ ? 0 : 1;
        particle.setColor(color[0] * alpha, color[1] * alpha, color[2] * alpha, alpha * alphaMultiplier);
    } else {
        particle.setColor(color[0], color[1], color[2], alpha);
    }

    if ((updateFlags & UPDATE_SPRITE) != 0 && sprites_->size > 0) {
        int32_t frame = frameAt(percent);
        // Swaps the image only when the index changes, not at each step.
        if (particle.frame != frame) {
            const Sprite &sprite = *sprites_->get(frame);
            float prevSpriteWidth = particle.getWidth();
            float prevSpriteHeight = particle.getHeight();
            particle.setRegion(sprite);
            particle.setSize(sprite.getWidth(), sprite.getHeight());
            particle.setOrigin(sprite.getOriginX(), sprite.getOriginY());
            // Keeps the center in place when the images differ in size: going from 32 to 16 wide
            // moves the corner by 8.
            particle.translate((prevSpriteWidth - sprite.getWidth()) * 0.5f,
                               (prevSpriteHeight - sprite.getHeight()) * 0.5f);
            particle.frame = frame;
        }
    }
    return true;
}

// Placement and images.

void ParticleEmitter::setPosition(float x, float y) {
    if (attached_) {
        float xAmount = x - x_;
        float yAmount = y - y_;
        for (size_t index = 0; index < active_.size(); index++)
            if (active_[index]) particles_[index]->translate(xAmount, yAmount);
    }
    x_ = x;
    y_ = y;
}

// Keeps the given list itself, not a copy, and shows its images on the particles that already
// exist. An empty list is accepted, but leaves those particles with their old image.
void ParticleEmitter::setSprites(Ref<Array<Ref<Sprite>>> sprites) {
    if (!sprites) throw ArgumentException("sprites cannot be null.");
    sprites_ = std::move(sprites);
    if (sprites_->isEmpty()) return;
    for (const Ref<Particle> &particle : particles_) {
        if (!particle) break;
        const Sprite *sprite = nullptr;
        switch (spriteMode_) {
        case SpriteMode::single:
            sprite = sprites_->first().get();
            break;
        case SpriteMode::animated: {
            float percent = 1 - static_cast<float>(particle->currentLife) / static_cast<float>(particle->life);
            // Picks the image that fits the particle's age, so the animation goes on where it was,
            // and stores the index so that updateParticle() sees no change.
            particle->frame = frameAt(percent);
            sprite = sprites_->get(particle->frame).get();
            break;
        }
        case SpriteMode::random:
            sprite = sprites_->random().get();
            break;
        }
        if (!sprite) continue;
        particle->setRegion(*sprite);
        particle->setOrigin(sprite->getOriginX(), sprite->getOriginY());
    }
}

// The flags are kept for particles created later, which activateParticle() mirrors as they are
// born.
void ParticleEmitter::setFlip(bool flipX, bool flipY) {
    // Live particles already show the old flags' mirror image: only a changed axis mirrors them again.
    bool changeX = flipX != flipX_, changeY = flipY != flipY_;
    flipX_ = flipX;
    flipY_ = flipY;
    if (!changeX && !changeY) return;
    for (const Ref<Particle> &particle : particles_)
        if (particle) particle->flip(changeX, changeY);
}

// Turns the motion upside down by negating the ranges; calling it twice restores them. Particles
// already live keep the values they were born with.
void ParticleEmitter::flipY() {
    for (ScaledNumericValue *value : {angleValue_.get(), gravityValue_.get(), rotationValue_.get()}) {
        value->setHigh(-value->getHighMin(), -value->getHighMax());
        value->setLow(-value->getLowMin(), -value->getLowMax());
    }
    // Just the low range, as activateParticle() reads nothing else of the offset.
    yOffsetValue_->setLow(-yOffsetValue_->getLowMin(), -yOffsetValue_->getLowMax());
}

// Scaling and matching.

const std::array<Ref<ParticleEmitter::RangedNumericValue>, 3> &ParticleEmitter::getXSizeValues() {
    // Built on first use. The entries are the emitter's own value objects, so scaling them changes
    // what the emitter draws from.
    if (!xSizeValues_) xSizeValues_ = {xScaleValue_, spawnWidthValue_, xOffsetValue_};
    return *xSizeValues_;
}

const std::array<Ref<ParticleEmitter::RangedNumericValue>, 3> &ParticleEmitter::getYSizeValues() {
    if (!ySizeValues_) ySizeValues_ = {yScaleValue_, spawnHeightValue_, yOffsetValue_};
    return *ySizeValues_;
}

const std::array<Ref<ParticleEmitter::RangedNumericValue>, 3> &ParticleEmitter::getMotionValues() {
    if (!motionValues_) motionValues_ = {velocityValue_, windValue_, gravityValue_};
    return *motionValues_;
}

void ParticleEmitter::scaleSize(float scale) {
    if (scale == 1) return;
    scaleSize(scale, scale);
}

// Multiplies the ranges themselves, so calls add up: 2 and then 0.5 brings back the old size. Live
// particles keep the scale values drawn at birth.
void ParticleEmitter::scaleSize(float scaleX, float scaleY) {
    if (scaleX == 1 && scaleY == 1) return;
    for (const auto &value : getXSizeValues())
        value->scale(scaleX);
    for (const auto &value : getYSizeValues())
        value->scale(scaleY);
}

void ParticleEmitter::scaleMotion(float scale) {
    if (scale == 1) return;
    for (const auto &value : getMotionValues())
        value->scale(scale);
}

// Fills the emitter's existing value objects from the template's, so the cached arrays stay valid
// and the two emitters share nothing to scale.
void ParticleEmitter::matchSize(const ParticleEmitter &template_) {
    matchXSize(template_);
    matchYSize(template_);
}

void ParticleEmitter::matchXSize(const ParticleEmitter &template_) {
    xScaleValue_->set(*template_.xScaleValue_);
    spawnWidthValue_->set(*template_.spawnWidthValue_);
    xOffsetValue_->set(*template_.xOffsetValue_);
}

void ParticleEmitter::matchYSize(const ParticleEmitter &template_) {
    yScaleValue_->set(*template_.yScaleValue_);
    spawnHeightValue_->set(*template_.spawnHeightValue_);
    yOffsetValue_->set(*template_.yOffsetValue_);
}

void ParticleEmitter::matchMotion(const ParticleEmitter &template_) {
    velocityValue_->set(*template_.velocityValue_);
    windValue_->set(*template_.windValue_);
    gravityValue_->set(*template_.gravityValue_);
}

const BoundingBox &ParticleEmitter::getBoundingBox() {
    // Starts from an inverted box that any first point replaces. Without live particles it stays
    // that way, so callers must expect a box that encloses nothing.
    bounds_.inf();
    for (size_t index = 0; index < active_.size(); index++) {
        if (!active_[index]) continue;
        const Rectangle &r = particles_[index]->getBoundingRectangle();
        bounds_.ext(Vector3(r.x, r.y, 0));
        bounds_.ext(Vector3(r.x + r.width, r.y + r.height, 0));
    }
    return bounds_;
}

// The effect file.

void ParticleEmitter::save(Writer &output) {
    // An emitter without a name is written as the word null and reads back with that text as its
    // name.
    write(output, name_ ? *name_ : "null");
    write(output, "\n- Delay -\n");
    delayValue_->save(output);
    write(output, "- Duration - \n");
    durationValue_->save(output);
    write(output, "- Count - \nmin: " + toText(minParticleCount_) + "\nmax: " + toText(maxParticleCount_) + "\n");
    write(output, "- Emission - \n");
    emissionValue_->save(output);
    write(output, "- Life - \n");
    lifeValue_->save(output);
    write(output, "- Life Offset - \n");
    lifeOffsetValue_->save(output);
    write(output, "- X Offset - \n");
    xOffsetValue_->save(output);
    write(output, "- Y Offset - \n");
    yOffsetValue_->save(output);
    write(output, "- Spawn Shape - \n");
    spawnShapeValue_->save(output);
    write(output, "- Spawn Width - \n");
    spawnWidthValue_->save(output);
    write(output, "- Spawn Height - \n");
    spawnHeightValue_->save(output);
    write(output, "- X Scale - \n");
    xScaleValue_->save(output);
    write(output, "- Y Scale - \n");
    yScaleValue_->save(output);
    write(output, "- Velocity - \n");
    velocityValue_->save(output);
    write(output, "- Angle - \n");
    angleValue_->save(output);
    write(output, "- Rotation - \n");
    rotationValue_->save(output);
    write(output, "- Wind - \n");
    windValue_->save(output);
    write(output, "- Gravity - \n");
    gravityValue_->save(output);
    write(output, "- Tint - \n");
    tintValue_->save(output);
    write(output, "- Transparency - \n");
    transparencyValue_->save(output);
    write(output, "- Options - \nattached: " + toText(attached_) + "\ncontinuous: " + toText(continuous_) +
                      "\naligned: " + toText(aligned_) + "\nadditive: " + toText(additive_) +
                      "\nbehind: " + toText(behind_) + "\npremultipliedAlpha: " + toText(premultipliedAlpha_) +
                      "\nspriteMode: " + std::string(enumName(spriteMode_)) + "\n");
    write(output, "- Image Paths -\n");
    for (const std::string &path : *imagePaths_)
        write(output, path + "\n");
    // The empty line ends the list of image paths for load().
    write(output, "\n");
}

// Reads the sections in the order save() writes them. Values are changed as they are read, so
// after an exception an existing emitter holds a mix of new and old settings.
void ParticleEmitter::load(BufferedReader &reader) {
    // The name is the whole line, so that a name holding ": " reads back as written.
    std::optional<std::u16string> nameLine = reader.readLine();
    // Thrown outside the try block, as there is no name yet to report.
    if (!nameLine) throw IOException("Missing value: name");
    name_ = trimmedEmitterText(toUtf8(*nameLine));
    try {
        skipLine(reader);
        delayValue_->load(reader);
        skipLine(reader);
        durationValue_->load(reader);
        skipLine(reader);
        setMinParticleCount(checkedCount(readInt(reader, "minParticleCount"), "minParticleCount"));
        // Also empties the pool, so loading into a running emitter drops its particles.
        setMaxParticleCount(checkedCount(readInt(reader, "maxParticleCount"), "maxParticleCount"));
        for (ParticleValue *value : std::initializer_list<ParticleValue *>{
                 emissionValue_.get(), lifeValue_.get(), lifeOffsetValue_.get(), xOffsetValue_.get(),
                 yOffsetValue_.get(), spawnShapeValue_.get(), spawnWidthValue_.get(), spawnHeightValue_.get()}) {
            skipLine(reader);
            value->load(reader);
        }
        if (trimmedEmitterText(requiredLine(reader)) == "- Scale -") {
            // Files with one scale section scale uniformly.
            xScaleValue_->load(reader);
            // activateParticle() then uses the X factor for both axes.
            yScaleValue_->setActive(false);
        } else {
            xScaleValue_->load(reader);
            skipLine(reader);
            yScaleValue_->load(reader);
        }
        for (ParticleValue *value : std::initializer_list<ParticleValue *>{
                 velocityValue_.get(), angleValue_.get(), rotationValue_.get(), windValue_.get(), gravityValue_.get(),
                 tintValue_.get(), transparencyValue_.get()}) {
            skipLine(reader);
            value->load(reader);
        }
        skipLine(reader);
        attached_ = readBoolean(reader, "attached");
        continuous_ = readBoolean(reader, "continuous");
        aligned_ = readBoolean(reader, "aligned");
        additive_ = readBoolean(reader, "additive");
        behind_ = readBoolean(reader, "behind");
        // Older files end their options before these two lines.
        std::string line = requiredLine(reader);
        // Each optional line is recognized by its start; once used, the next line takes its place
        // in the variable.
        if (line.starts_with("premultipliedAlpha")) {
            premultipliedAlpha_ = readBoolean(line);
            line = requiredLine(reader);
        }
        // If this line is missing, the variable already holds the image heading, so there is
        // nothing more to skip.
        if (line.starts_with("spriteMode")) {
            spriteMode_ = enumValueOf<SpriteMode>(readString(line));
            skipLine(reader);
        }
        auto paths = make<Array<std::string>>();
        // Stops at the empty line or at the end of the input, whichever comes first.
        while (std::optional<std::u16string> path = reader.readLine()) {
            if (path->empty()) break;
            paths->add(toUtf8(*path));
        }
        // Replaced only once the whole list has been read.
        imagePaths_ = paths;
    } catch (const RuntimeException &) {
        throw VuzRuntimeException("Error parsing emitter: " + *name_, std::current_exception());
    }
}

// The line grammar.

int32_t ParticleEmitter::checkedCount(int32_t count, const std::string &name) {
    // Keeps a count from the text within bounds before it sets the pool size;
    // preAllocateParticles() creates an object for each unit of the maximum.
    if (count < 0) throw ArgumentException(name + " can't be negative: " + toText(count));
    if (count > maxParticleCountLimit)
        throw ArgumentException(name + " is above the limit of " + toText(maxParticleCountLimit) + ": " +
                                toText(count));
    return count;
}

// Takes what follows the first colon, so "min: 5" gives "5" and later colons belong to the value.
// A line without a colon is itself the value.
std::string ParticleEmitter::readString(const std::string &line) {
    size_t colon = line.find(':');
    return trimmedEmitterText(colon == std::string::npos ? std::string_view(line)
                                                         : std::string_view(line).substr(colon + 1));
}

std::string ParticleEmitter::readString(BufferedReader &reader, const std::string &name) {
    std::optional<std::u16string> line = reader.readLine();
    if (!line) throw IOException("Missing value: " + name);
    return readString(toUtf8(*line));
}

// Anything but "true", in upper or lower case, counts as false; a misspelled value raises no
// error.
bool ParticleEmitter::readBoolean(const std::string &line) {
    return equalsIgnoreCase(readString(line), "true");
}

bool ParticleEmitter::readBoolean(BufferedReader &reader, const std::string &name) {
    return equalsIgnoreCase(readString(reader, name), "true");
}

// The name serves the error message for a missing line; the label in the text is not compared with
// it.
int32_t ParticleEmitter::readInt(BufferedReader &reader, const std::string &name) {
    return parseInt(readString(reader, name));
}

float ParticleEmitter::readFloat(BufferedReader &reader, const std::string &name) {
    return parseFloat(readString(reader, name));
}

} // namespace vuz
