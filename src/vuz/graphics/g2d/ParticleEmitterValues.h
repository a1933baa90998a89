#pragma once
// The values nested in ParticleEmitter, one per tunable quantity: whether it is in use, a random start
// ("low") range, a second ("high") range with a curve over time, a colour gradient over time, or the spawn
// shape. Each writes and reads its own lines of the effect file, copies another value whole (load) or its
// numbers only (set), and samples its curve. A count read from a file that breaks a curve's invariant
// (at least one point, enough values for every point) is refused as a runtime error.

#include <array>
#include <cstdint>
#include <vector>

#include "vuz/graphics/g2d/ParticleEmitter.h"
#include "vuz/utils/EnumNames.h"

namespace vuz {

// Root of the values: whether the emitter uses the quantity. An always-active value writes and reads no
// "active" line and counts as active.
class ParticleEmitter::ParticleValue : public Object {
public:
    void setAlwaysActive(bool alwaysActive) { alwaysActive_ = alwaysActive; }
    bool isAlwaysActive() const { return alwaysActive_; }
    bool isActive() const { return alwaysActive_ || active_; }
    void setActive(bool active) { active_ = active; }

    virtual void save(Writer &output);
    virtual void load(BufferedReader &reader);
    // Copies the flags.
    void load(const ParticleValue &value);

protected:
    bool active_ = false;
    bool alwaysActive_ = false;
};

// A start value drawn from [lowMin, lowMax).
class ParticleEmitter::RangedNumericValue : public ParticleValue {
public:
    // One draw of the shared generator.
    float newLowValue() const;
    void setLow(float value) { lowMin_ = lowMax_ = value; }
    void setLow(float min, float max) {
        lowMin_ = min;
        lowMax_ = max;
    }
    float getLowMin() const { return lowMin_; }
    void setLowMin(float lowMin) { lowMin_ = lowMin; }
    float getLowMax() const { return lowMax_; }
    void setLowMax(float lowMax) { lowMax_ = lowMax; }
    // Multiplies the ranges, never the curve.
    virtual void scale(float scale);
    // Copies the numbers of another value (never its flags): the low range, or all of them between two
    // scaled values.
    virtual void set(const RangedNumericValue &value);
    // Copies flags and low range only, whatever the other's kind.
    using ParticleValue::load;
    void load(const RangedNumericValue &value);

    void save(Writer &output) override;
    void load(BufferedReader &reader) override;

protected:
    float lowMin_ = 0, lowMax_ = 0;
};

// A quantity over time: low + span × the curve's scale at a fraction of time, where the span is high itself
// (relative) or high − low.
class ParticleEmitter::ScaledNumericValue : public RangedNumericValue {
public:
    // One draw of the shared generator.
    float newHighValue() const;
    void setHigh(float value) { highMin_ = highMax_ = value; }
    void setHigh(float min, float max) {
        highMin_ = min;
        highMax_ = max;
    }
    float getHighMin() const { return highMin_; }
    void setHighMin(float highMin) { highMin_ = highMin; }
    float getHighMax() const { return highMax_; }
    void setHighMax(float highMax) { highMax_ = highMax; }
    std::vector<float> &getScaling() { return scaling_; }
    void setScaling(std::vector<float> scaling) { scaling_ = std::move(scaling); }
    std::vector<float> &getTimeline() { return timeline_; }
    void setTimeline(std::vector<float> timeline) { timeline_ = std::move(timeline); }
    bool isRelative() const { return relative_; }
    void setRelative(bool relative) { relative_ = relative; }
    // The curve at a fraction of time: linear between points, the last value past the end, the first
    // segment extended below the start. A curve without points or with fewer values than points raises a
    // state error.
    float getScale(float percent) const;

    void scale(float scale) override;
    void set(const RangedNumericValue &value) override;
    virtual void set(const ScaledNumericValue &value);
    using RangedNumericValue::load;
    // Copies everything, flags included.
    void load(const ScaledNumericValue &value);

    void save(Writer &output) override;
    void load(BufferedReader &reader) override;

protected:
    std::vector<float> scaling_{1};
    std::vector<float> timeline_{0};
    float highMin_ = 0, highMax_ = 0;
    bool relative_ = false;
};

// A scaled value the emitter may draw anew for every particle rather than once per cycle.
class ParticleEmitter::IndependentScaledNumericValue : public ScaledNumericValue {
public:
    bool isIndependent() const { return independent_; }
    void setIndependent(bool independent) { independent_ = independent; }

    using ScaledNumericValue::set;
    void set(const RangedNumericValue &value) override;
    void set(const ScaledNumericValue &value) override;
    virtual void set(const IndependentScaledNumericValue &value);
    using ScaledNumericValue::load;
    void load(const IndependentScaledNumericValue &value);

    void save(Writer &output) override;
    // Files written before the "independent" line existed lack it: the line read in its place is left for
    // whoever reads next.
    void load(BufferedReader &reader) override;

private:
    bool independent_ = false;
};

// Red, green and blue over time; always active.
class ParticleEmitter::GradientColorValue : public ParticleValue {
public:
    GradientColorValue() { alwaysActive_ = true; }

    std::vector<float> &getTimeline() { return timeline_; }
    void setTimeline(std::vector<float> timeline) { timeline_ = std::move(timeline); }
    std::vector<float> &getColors() { return colors_; }
    void setColors(std::vector<float> colors) { colors_ = std::move(colors); }
    // The colour at a fraction of time in the first three entries of one buffer shared by every gradient,
    // overwritten by the next call. A gradient with fewer than three colours per point raises a state error.
    const std::array<float, 4> &getColor(float percent) const;

    using ParticleValue::load;
    void load(const GradientColorValue &value);
    void save(Writer &output) override;
    void load(BufferedReader &reader) override;

private:
    std::vector<float> colors_{1, 1, 1};
    std::vector<float> timeline_{0};
};

// Where particles appear around the emitter's position.
class ParticleEmitter::SpawnShapeValue : public ParticleValue {
public:
    SpawnShape getShape() const { return shape_; }
    void setShape(SpawnShape shape) { shape_ = shape; }
    // For an ellipse: spawn on the outline only, and which half of it.
    bool isEdges() const { return edges_; }
    void setEdges(bool edges) { edges_ = edges; }
    SpawnEllipseSide getSide() const { return side_; }
    void setSide(SpawnEllipseSide side) { side_ = side; }

    using ParticleValue::load;
    void load(const SpawnShapeValue &value);
    void save(Writer &output) override;
    void load(BufferedReader &reader) override;

private:
    SpawnShape shape_ = SpawnShape::point;
    bool edges_ = false;
    SpawnEllipseSide side_ = SpawnEllipseSide::both;
};

template <> struct EnumNames<ParticleEmitter::SpawnShape> {
    static constexpr std::string_view type = "vuz::ParticleEmitter::SpawnShape";
    static constexpr std::array<std::string_view, 4> names{"point", "line", "square", "ellipse"};
};
template <> struct EnumNames<ParticleEmitter::SpawnEllipseSide> {
    static constexpr std::string_view type = "vuz::ParticleEmitter::SpawnEllipseSide";
    static constexpr std::array<std::string_view, 3> names{"both", "top", "bottom"};
};
template <> struct EnumNames<ParticleEmitter::SpriteMode> {
    static constexpr std::string_view type = "vuz::ParticleEmitter::SpriteMode";
    static constexpr std::array<std::string_view, 3> names{"single", "random", "animated"};
};

} // namespace vuz
