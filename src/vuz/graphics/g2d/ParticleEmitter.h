#pragma once
// One stream of 2D sprite particles: a pool of particles spawned at a rate that varies over a duration, after a
// delay, once or over and over, each with its own life, size, rotation, motion, colour and transparency drawn
// from the emitter's values and changing over its life. Times inside are whole milliseconds; the part of a
// millisecond left from a frame is carried to the next. The values are in ParticleEmitterValues.h.
//
// Usage: emitter.setSprites(sprites); emitter.start(); then each frame emitter.draw(batch, delta).

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "vuz/graphics/g2d/Sprite.h"
#include "vuz/math/collision/BoundingBox.h"
#include "vuz/utils/Array.h"

namespace vuz {

class Batch;
class BufferedReader;
class Writer;

class ParticleEmitter : public Object {
public:
    class Particle;
    class ParticleValue;
    class RangedNumericValue;
    class ScaledNumericValue;
    class IndependentScaledNumericValue;
    class GradientColorValue;
    class SpawnShapeValue;

    enum class SpawnShape { point, line, square, ellipse };
    enum class SpawnEllipseSide { both, top, bottom };
    enum class SpriteMode { single, random, animated };

    // Which quantities change over a particle's life (bits of the update flags, decided at each restart).
    static constexpr int32_t UPDATE_SCALE = 1 << 0;
    static constexpr int32_t UPDATE_ANGLE = 1 << 1;
    static constexpr int32_t UPDATE_ROTATION = 1 << 2;
    static constexpr int32_t UPDATE_VELOCITY = 1 << 3;
    static constexpr int32_t UPDATE_WIND = 1 << 4;
    static constexpr int32_t UPDATE_GRAVITY = 1 << 5;
    static constexpr int32_t UPDATE_TINT = 1 << 6;
    static constexpr int32_t UPDATE_SPRITE = 1 << 7;
    // The largest particle count an effect file may ask for: every real effect stays far below it, and a file
    // past it would exhaust memory. An application whose effects need more raises it before loading them.
    static inline int32_t maxParticleCountLimit = 100000;

    // Construction: the defaults without a pool; one section of an effect file; a copy for another effect
    // (an empty pool, the same sprite objects, the source's position, flips cleared).
    ParticleEmitter();
    explicit ParticleEmitter(BufferedReader &reader);
    explicit ParticleEmitter(const ParticleEmitter &other);
    ~ParticleEmitter() override;

    // The pool: a new one of n empty slots (live particles are dropped); slots are filled on first use.
    void setMaxParticleCount(int32_t maxParticleCount);
    void addParticle();
    void addParticles(int32_t count);
    // Fills every empty slot; "ParticleEmitter.setSprites() must have been called before
    // preAllocateParticles()" without sprites.
    void preAllocateParticles();
    // Creates every particle of the pool.
    virtual Ref<Particle> newParticle(const Sprite *sprite);

    // Running: delta in seconds.
    void start();
    // Clears every particle, then starts.
    void reset();
    void update(float delta);
    void draw(Batch &batch);
    // Steps and draws in one pass over the particles.
    void draw(Batch &batch, float delta);
    // A continuous emitter stops emitting and completes once its particles have died.
    void allowCompletion();
    bool isComplete() const;
    float getPercentComplete() const;

    // Placement and images.
    void setPosition(float x, float y);
    float getX() const { return x_; }
    float getY() const { return y_; }
    void setSprites(Ref<Array<Ref<Sprite>>> sprites);
    const Ref<Array<Ref<Sprite>>> &getSprites() const { return sprites_; }
    // Takes effect at the next restart and activation.
    void setSpriteMode(SpriteMode mode) { spriteMode_ = mode; }
    SpriteMode getSpriteMode() const { return spriteMode_; }
    // Mirrors the images of existing particles on the axes whose flag changes, and of new ones on both.
    void setFlip(bool flipX, bool flipY);
    // Mirrors the motion vertically: angle, rotation and gravity ranges and the y offset change sign. Wind
    // acts horizontally and is kept.
    void flipY();

    // Scaling and matching of the size groups {x scale, spawn width, x offset}, {y scale, spawn height,
    // y offset} and the motion group {velocity, wind, gravity}; live particles keep their sampled numbers.
    const std::array<Ref<RangedNumericValue>, 3> &getXSizeValues();
    const std::array<Ref<RangedNumericValue>, 3> &getYSizeValues();
    const std::array<Ref<RangedNumericValue>, 3> &getMotionValues();
    void scaleSize(float scale);
    void scaleSize(float scaleX, float scaleY);
    void scaleMotion(float scale);
    void matchSize(const ParticleEmitter &template_);
    void matchXSize(const ParticleEmitter &template_);
    void matchYSize(const ParticleEmitter &template_);
    void matchMotion(const ParticleEmitter &template_);

    // The box around the live particles; the same object on every call.
    const BoundingBox &getBoundingBox();

    // The section of an effect file. Reading goes by line position; a line that does not parse raises
    // "Error parsing emitter: " + name, a missing line the reader's I/O error.
    void save(Writer &output);
    void load(BufferedReader &reader);

    // The values, edited in place by callers.
    RangedNumericValue &getDelay() const { return *delayValue_; }
    RangedNumericValue &getDuration() const { return *durationValue_; }
    ScaledNumericValue &getEmission() const { return *emissionValue_; }
    IndependentScaledNumericValue &getLife() const { return *lifeValue_; }
    IndependentScaledNumericValue &getLifeOffset() const { return *lifeOffsetValue_; }
    RangedNumericValue &getXOffsetValue() const { return *xOffsetValue_; }
    RangedNumericValue &getYOffsetValue() const { return *yOffsetValue_; }
    SpawnShapeValue &getSpawnShape() const { return *spawnShapeValue_; }
    ScaledNumericValue &getSpawnWidth() const { return *spawnWidthValue_; }
    ScaledNumericValue &getSpawnHeight() const { return *spawnHeightValue_; }
    ScaledNumericValue &getXScale() const { return *xScaleValue_; }
    ScaledNumericValue &getYScale() const { return *yScaleValue_; }
    ScaledNumericValue &getVelocity() const { return *velocityValue_; }
    ScaledNumericValue &getAngle() const { return *angleValue_; }
    ScaledNumericValue &getRotation() const { return *rotationValue_; }
    ScaledNumericValue &getWind() const { return *windValue_; }
    ScaledNumericValue &getGravity() const { return *gravityValue_; }
    GradientColorValue &getTint() const { return *tintValue_; }
    ScaledNumericValue &getTransparency() const { return *transparencyValue_; }

    // Name, counts, flags and image paths.
    const std::optional<std::string> &getName() const { return name_; }
    void setName(std::optional<std::string> name) { name_ = std::move(name); }
    int32_t getMinParticleCount() const { return minParticleCount_; }
    void setMinParticleCount(int32_t count) { minParticleCount_ = count; }
    int32_t getMaxParticleCount() const { return maxParticleCount_; }
    int32_t getActiveCount() const { return activeCount_; }
    // The pool's slots from 0; a slot past the end is empty too.
    const std::vector<Ref<Particle>> &getParticles() const { return particles_; }
    const Ref<Array<std::string>> &getImagePaths() const { return imagePaths_; }
    void setImagePaths(Ref<Array<std::string>> paths) { imagePaths_ = std::move(paths); }
    bool isAttached() const { return attached_; }
    void setAttached(bool attached) { attached_ = attached; }
    bool isContinuous() const { return continuous_; }
    void setContinuous(bool continuous) { continuous_ = continuous; }
    bool isAligned() const { return aligned_; }
    void setAligned(bool aligned) { aligned_ = aligned; }
    bool isAdditive() const { return additive_; }
    void setAdditive(bool additive) { additive_ = additive; }
    bool cleansUpBlendFunction() const { return cleansUpBlendFunction_; }
    void setCleansUpBlendFunction(bool cleansUp) { cleansUpBlendFunction_ = cleansUp; }
    // Kept, copied, written and read for the owner; the emitter itself never reads it.
    bool isBehind() const { return behind_; }
    void setBehind(bool behind) { behind_ = behind; }
    bool isPremultipliedAlpha() const { return premultipliedAlpha_; }
    void setPremultipliedAlpha(bool premultipliedAlpha) { premultipliedAlpha_ = premultipliedAlpha; }

    // The line grammar of the effect file: the text after the first ':' (the whole line without one) with
    // blanks trimmed; "true" in any letter case; decimal ints; floats. The readers raise IOException
    // "Missing value: " + name at the end of the input; the key before the ':' is never compared.
    static std::string readString(const std::string &line);
    static std::string readString(BufferedReader &reader, const std::string &name);
    static bool readBoolean(const std::string &line);
    static bool readBoolean(BufferedReader &reader, const std::string &name);
    static int32_t readInt(BufferedReader &reader, const std::string &name);
    // A particle count read from a file, refused when negative or above maxParticleCountLimit.
    static int32_t checkedCount(int32_t count, const std::string &name);
    static float readFloat(BufferedReader &reader, const std::string &name);

private:
    // An effect's setDuration reaches the cycle's timing.
    friend class ParticleEffect;

    void initialize();
    void restart();
    void activateParticle(int32_t index);
    bool updateParticle(Particle &particle, float delta, int32_t deltaMillis);
    void generateLifeValues();
    void generateLifeOffsetValues();
    // The emission part of a step; draw() passes the count of the particles it drew.
    void emit(int32_t deltaMillis, const int32_t *drawnCount);
    // The index of the frame shown at that fraction of a life, within the sprites.
    int32_t frameAt(float percent) const;
    void setBlendFunction(Batch &batch) const;
    void restoreBlendFunction(Batch &batch) const;

    Ref<RangedNumericValue> delayValue_;
    Ref<IndependentScaledNumericValue> lifeOffsetValue_;
    Ref<RangedNumericValue> durationValue_;
    Ref<IndependentScaledNumericValue> lifeValue_;
    Ref<ScaledNumericValue> emissionValue_;
    Ref<ScaledNumericValue> xScaleValue_;
    Ref<ScaledNumericValue> yScaleValue_;
    Ref<ScaledNumericValue> rotationValue_;
    Ref<ScaledNumericValue> velocityValue_;
    Ref<ScaledNumericValue> angleValue_;
    Ref<ScaledNumericValue> windValue_;
    Ref<ScaledNumericValue> gravityValue_;
    Ref<ScaledNumericValue> transparencyValue_;
    Ref<GradientColorValue> tintValue_;
    // Held as ranged values but made as scaled ones: they keep the full scaled lines of the file.
    Ref<RangedNumericValue> xOffsetValue_;
    Ref<RangedNumericValue> yOffsetValue_;
    Ref<ScaledNumericValue> spawnWidthValue_;
    Ref<ScaledNumericValue> spawnHeightValue_;
    Ref<SpawnShapeValue> spawnShapeValue_;

    std::optional<std::array<Ref<RangedNumericValue>, 3>> xSizeValues_, ySizeValues_, motionValues_;

    float accumulator_ = 0;
    Ref<Array<Ref<Sprite>>> sprites_;
    SpriteMode spriteMode_ = SpriteMode::single;
    // The pool grows to the highest slot used, so a large maximum costs nothing until particles exist.
    std::vector<Ref<Particle>> particles_;
    std::vector<uint8_t> active_;
    int32_t minParticleCount_ = 0;
    int32_t maxParticleCount_ = 4;
    float x_ = 0, y_ = 0;
    std::optional<std::string> name_;
    Ref<Array<std::string>> imagePaths_;
    int32_t activeCount_ = 0;
    bool firstUpdate_ = false;
    bool flipX_ = false, flipY_ = false;
    int32_t updateFlags_ = 0;
    bool allowCompletion_ = false;
    BoundingBox bounds_;

    int32_t emission_ = 0, emissionDiff_ = 0, emissionDelta_ = 0;
    int32_t lifeOffset_ = 0, lifeOffsetDiff_ = 0;
    int32_t life_ = 0, lifeDiff_ = 0;
    float spawnWidth_ = 0, spawnWidthDiff_ = 0;
    float spawnHeight_ = 0, spawnHeightDiff_ = 0;
    float duration_ = 1, durationTimer_ = 0;
    float delay_ = 0, delayTimer_ = 0;

    bool attached_ = false;
    bool continuous_ = false;
    bool aligned_ = false;
    bool behind_ = false;
    bool additive_ = true;
    bool premultipliedAlpha_ = false;
    bool cleansUpBlendFunction_ = true;
};

// One particle: the sprite carries position, size, origin, rotation, scale, colour and image; the fields hold
// what was drawn for it at activation.
class ParticleEmitter::Particle : public Sprite {
public:
    explicit Particle(const Sprite *sprite) : Sprite(sprite) {}

    int32_t life = 0, currentLife = 0;
    float xScale = 0, xScaleDiff = 0, yScale = 0, yScaleDiff = 0;
    float rotation = 0, rotationDiff = 0;
    float velocity = 0, velocityDiff = 0;
    float angle = 0, angleDiff = 0;
    float angleCos = 0, angleSin = 0;
    float transparency = 0, transparencyDiff = 0;
    float wind = 0, windDiff = 0, gravity = 0, gravityDiff = 0;
    std::array<float, 3> tint{};
    int32_t frame = 0;
};

} // namespace vuz
