/*
 * Samples the numeric ranges of an emitter, evaluates its curves and colour gradients, and stores
 * them as "key: value" lines of an effect file. A class first lets its base class save, load or
 * copy, then handles its own fields, so the order of the calls is the order of the lines in the
 * file. Each load from a reader has to consume exactly the lines its save wrote, because one line
 * too many or too few shifts every value after it. Copying with load(value) also takes the active
 * flags, while set(value) takes the numbers and leaves the flags alone.
 */
#include "vuz/graphics/g2d/ParticleEmitterValues.h"

#include <algorithm>

#include "vuz/Application.h"
#include "vuz/Vuz.h"
#include "vuz/graphics/g2d/ParticleCurve.h"
#include "vuz/math/MathUtils.h"
#include "vuz/utils/BufferedReader.h"
#include "vuz/utils/Text.h"
#include "vuz/utils/Writer.h"

namespace vuz {

namespace {

// The 3 extra characters are the colon, the blank and the newline. Reading trims the blank again.
void writeLine(Writer &output, std::string_view key, const std::string &value) {
    std::string line;
    line.reserve(key.size() + value.size() + 3);
    line.append(key).append(": ").append(value).push_back('\n');
    output.write(line);
}

// A count line of an array; the entries follow one per line. The storage grows with the lines actually
// read, so a count larger than the file fails at the first missing line rather than in allocation.
std::vector<float> readFloats(BufferedReader &reader, const std::string &countName, const std::string &entryName) {
    int32_t count = ParticleEmitter::readInt(reader, countName);
    // Checked before the reserve below, where a negative count cast to size_t would ask for an
    // enormous block.
    if (count < 0) throw RuntimeException(countName + " can't be negative: " + toText(count));
    std::vector<float> values;
    // A count of 3 reserves 3 entries; a count of 5000 reserves 64, and the vector grows from
    // there as lines arrive.
    values.reserve(static_cast<size_t>(std::min(count, 64)));
    for (int32_t i = 0; i < count; i++)
        values.push_back(ParticleEmitter::readFloat(reader, entryName + toText(i)));
    return values;
}

// Two scaling entries give the lines scalingCount, scaling0 and scaling1, the layout readFloats
// expects.
void writeFloats(Writer &output, const std::string &countName, const std::string &entryName,
                 const std::vector<float> &values) {
    writeLine(output, countName, toText(static_cast<int32_t>(values.size())));
    for (size_t i = 0; i < values.size(); i++)
        writeLine(output, entryName + toText(static_cast<int32_t>(i)), toText(values[i]));
}

const char *const OLD_FORMAT = "The loaded particle effect descriptor file uses an old invalid format. Please open "
                               "the file in a current particle editor and save it again.";

} // namespace

// ParticleValue

void ParticleEmitter::ParticleValue::save(Writer &output) {
    // An always active value has no "active" line. The flag is set here so that the checks in the
    // derived saves let their fields through.
    if (alwaysActive_)
        active_ = true;
    else
        writeLine(output, "active", toText(active_));
}

void ParticleEmitter::ParticleValue::load(BufferedReader &reader) {
    // alwaysActive_ is not in the file, so it must already be set as it was when saving; otherwise
    // this takes a line too many or leaves one unread.
    if (alwaysActive_)
        active_ = true;
    else
        active_ = readBoolean(reader, "active");
}

void ParticleEmitter::ParticleValue::load(const ParticleValue &value) {
    active_ = value.active_;
    alwaysActive_ = value.alwaysActive_;
}

// RangedNumericValue

float ParticleEmitter::RangedNumericValue::newLowValue() const {
    // With lowMin_ 10 and lowMax_ 30, a random 0.25 gives 15. Equal bounds give a fixed value, and
    // swapped bounds merely run the other way.
    return lowMin_ + (lowMax_ - lowMin_) * MathUtils::random();
}

void ParticleEmitter::RangedNumericValue::scale(float scale) {
    lowMin_ *= scale;
    lowMax_ *= scale;
}

void ParticleEmitter::RangedNumericValue::set(const RangedNumericValue &value) {
    lowMin_ = value.lowMin_;
    lowMax_ = value.lowMax_;
}

void ParticleEmitter::RangedNumericValue::load(const RangedNumericValue &value) {
    ParticleValue::load(value);
    lowMax_ = value.lowMax_;
    lowMin_ = value.lowMin_;
}

void ParticleEmitter::RangedNumericValue::save(Writer &output) {
    ParticleValue::save(output);
    // An inactive value ends after its flag, so its range is not kept in the file.
    if (!active_) return;
    writeLine(output, "lowMin", toText(lowMin_));
    writeLine(output, "lowMax", toText(lowMax_));
}

void ParticleEmitter::RangedNumericValue::load(BufferedReader &reader) {
    ParticleValue::load(reader);
    // Stops where save stopped; an inactive value keeps the range the object already had.
    if (!active_) return;
    lowMin_ = readFloat(reader, "lowMin");
    lowMax_ = readFloat(reader, "lowMax");
}

// ScaledNumericValue

float ParticleEmitter::ScaledNumericValue::newHighValue() const {
    return highMin_ + (highMax_ - highMin_) * MathUtils::random();
}

float ParticleEmitter::ScaledNumericValue::getScale(float percent) const {
    size_t n = timeline_.size();
    // Files are checked on loading, but copies take their lists as they come, so the sizes are
    // checked again here. More scaling entries than points are accepted.
    if (n == 0 || scaling_.size() < n)
        throw StateException("The curve needs a value for each of its " + toText(static_cast<int32_t>(n)) +
                             " points, has " + toText(static_cast<int32_t>(scaling_.size())));
    return particle_curve::scaleAt(timeline_, scaling_, percent);
}

// Multiplies both ranges; the curve and the relative flag stay as they are.
void ParticleEmitter::ScaledNumericValue::scale(float scale) {
    RangedNumericValue::scale(scale);
    highMin_ *= scale;
    highMax_ *= scale;
}

void ParticleEmitter::ScaledNumericValue::set(const RangedNumericValue &value) {
    // A caller may hold a scaled value as a ranged one, so the actual type decides. A plain range
    // replaces the low bounds only, and the high range and curve stay.
    if (auto scaled = dynamic_cast<const ScaledNumericValue *>(&value))
        set(*scaled);
    else
        RangedNumericValue::set(value);
}

void ParticleEmitter::ScaledNumericValue::set(const ScaledNumericValue &value) {
    RangedNumericValue::set(value);
    highMin_ = value.highMin_;
    highMax_ = value.highMax_;
    scaling_ = value.scaling_;
    timeline_ = value.timeline_;
    relative_ = value.relative_;
}

void ParticleEmitter::ScaledNumericValue::load(const ScaledNumericValue &value) {
    RangedNumericValue::load(value);
    highMax_ = value.highMax_;
    highMin_ = value.highMin_;
    scaling_ = value.scaling_;
    timeline_ = value.timeline_;
    relative_ = value.relative_;
}

void ParticleEmitter::ScaledNumericValue::save(Writer &output) {
    RangedNumericValue::save(output);
    // The return in the base save left only that method, so the flag is tested again here.
    if (!active_) return;
    writeLine(output, "highMin", toText(highMin_));
    writeLine(output, "highMax", toText(highMax_));
    writeLine(output, "relative", toText(relative_));
    writeFloats(output, "scalingCount", "scaling", scaling_);
    writeFloats(output, "timelineCount", "timeline", timeline_);
}

void ParticleEmitter::ScaledNumericValue::load(BufferedReader &reader) {
    RangedNumericValue::load(reader);
    if (!active_) return;
    highMin_ = readFloat(reader, "highMin");
    highMax_ = readFloat(reader, "highMax");
    relative_ = readBoolean(reader, "relative");
    // Both lists are read and checked before either is stored, so a bad count leaves the old curve
    // whole, though the bounds and relative flag above are already replaced.
    std::vector<float> scaling = readFloats(reader, "scalingCount", "scaling");
    std::vector<float> timeline = readFloats(reader, "timelineCount", "timeline");
    if (timeline.empty()) throw RuntimeException("timelineCount must be at least 1");
    // Three points with two scaling entries are refused; two points with three entries load.
    if (scaling.size() < timeline.size())
        throw RuntimeException("scalingCount " + toText(static_cast<int32_t>(scaling.size())) +
                               " is less than timelineCount " + toText(static_cast<int32_t>(timeline.size())));
    scaling_ = std::move(scaling);
    timeline_ = std::move(timeline);
}

// IndependentScaledNumericValue

void ParticleEmitter::IndependentScaledNumericValue::set(const RangedNumericValue &value) {
    // A source without an independent flag goes to the base class, and independent_ keeps its
    // value.
    if (auto independent = dynamic_cast<const IndependentScaledNumericValue *>(&value))
        set(*independent);
    else
        ScaledNumericValue::set(value);
}

void ParticleEmitter::IndependentScaledNumericValue::set(const ScaledNumericValue &value) {
    if (auto independent = dynamic_cast<const IndependentScaledNumericValue *>(&value))
        set(*independent);
    else
        ScaledNumericValue::set(value);
}

void ParticleEmitter::IndependentScaledNumericValue::set(const IndependentScaledNumericValue &value) {
    // The call must name the base class: a plain set with this cast would pick the overload above,
    // which finds an independent value and calls back here without end.
    ScaledNumericValue::set(static_cast<const ScaledNumericValue &>(value));
    independent_ = value.independent_;
}

void ParticleEmitter::IndependentScaledNumericValue::load(const IndependentScaledNumericValue &value) {
    ScaledNumericValue::load(value);
    independent_ = value.independent_;
}

void ParticleEmitter::IndependentScaledNumericValue::save(Writer &output) {
    ScaledNumericValue::save(output);
    // Written for an inactive value too, since the base save returns only from itself; load
    // likewise reads this line whether or not the value is active.
    writeLine(output, "independent", toText(independent_));
}

void ParticleEmitter::IndependentScaledNumericValue::load(BufferedReader &reader) {
    ScaledNumericValue::load(reader);
    bool marked = reader.markSupported();
    // The line may be absent from the file, so the position is marked to hand back a line that
    // belongs to the next value.
    if (marked) reader.mark(100);
    std::optional<std::u16string> line = reader.readLine();
    if (!line) throw IOException("Missing value: independent");
    std::string text = toUtf8(*line);
    // Here the key does matter: it alone tells this line from the next value's.
    if (text.find("independent") != std::string::npos) {
        independent_ = readBoolean(text);
    } else if (marked) {
        // The next value then reads the line, and independent_ keeps what it held.
        reader.reset();
    } else {
        // Without a mark the line is already consumed and all later reads would be off by one, so
        // loading stops.
        if (Vuz::app) Vuz::app->error("ParticleEmitter", OLD_FORMAT);
        throw IOException(OLD_FORMAT);
    }
}

// GradientColorValue

const std::array<float, 4> &ParticleEmitter::GradientColorValue::getColor(float percent) const {
    // One buffer serves all gradients: the next call on any of them overwrites the result, so
    // callers copy what they want to keep.
    static std::array<float, 4> temp{};
    size_t n = timeline_.size();
    if (n == 0 || colors_.size() < 3 * n)
        throw StateException("The gradient needs three colours for each of its " + toText(static_cast<int32_t>(n)) +
                             " points, has " + toText(static_cast<int32_t>(colors_.size())));
    particle_curve::colorAt(timeline_, colors_, percent, temp.data());
    return temp;
}

void ParticleEmitter::GradientColorValue::load(const GradientColorValue &value) {
    ParticleValue::load(value);
    colors_ = value.colors_;
    timeline_ = value.timeline_;
}

void ParticleEmitter::GradientColorValue::save(Writer &output) {
    ParticleValue::save(output);
    if (!active_) return;
    writeFloats(output, "colorsCount", "colors", colors_);
    writeFloats(output, "timelineCount", "timeline", timeline_);
}

void ParticleEmitter::GradientColorValue::load(BufferedReader &reader) {
    ParticleValue::load(reader);
    if (!active_) return;
    std::vector<float> colors = readFloats(reader, "colorsCount", "colors");
    std::vector<float> timeline = readFloats(reader, "timelineCount", "timeline");
    if (timeline.empty()) throw RuntimeException("timelineCount must be at least 1");
    // Each point takes three floats, so two points need at least six.
    if (colors.size() < 3 * timeline.size())
        throw RuntimeException("colorsCount " + toText(static_cast<int32_t>(colors.size())) +
                               " is less than three per timeline point (" +
                               toText(static_cast<int32_t>(timeline.size())) + ")");
    colors_ = std::move(colors);
    timeline_ = std::move(timeline);
}

// SpawnShapeValue

void ParticleEmitter::SpawnShapeValue::load(const SpawnShapeValue &value) {
    ParticleValue::load(value);
    shape_ = value.shape_;
    edges_ = value.edges_;
    side_ = value.side_;
}

void ParticleEmitter::SpawnShapeValue::save(Writer &output) {
    ParticleValue::save(output);
    if (!active_) return;
    writeLine(output, "shape", std::string(enumName(shape_)));
    // Edges and side are written for an ellipse only, and load makes the same test after reading
    // the shape.
    if (shape_ != SpawnShape::ellipse) return;
    writeLine(output, "edges", toText(edges_));
    writeLine(output, "side", std::string(enumName(side_)));
}

void ParticleEmitter::SpawnShapeValue::load(BufferedReader &reader) {
    ParticleValue::load(reader);
    if (!active_) return;
    // The shape is stored as its enum name, so renaming an enumerator changes what existing files
    // must contain.
    shape_ = enumValueOf<SpawnShape>(readString(reader, "shape"));
    if (shape_ != SpawnShape::ellipse) return;
    edges_ = readBoolean(reader, "edges");
    side_ = enumValueOf<SpawnEllipseSide>(readString(reader, "side"));
}

} // namespace vuz
