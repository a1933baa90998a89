/*
 * Checks the text format, copying and sampling of the values that drive a particle emitter. Most
 * tests build a value, save it to a string or load it from one, and compare text, since equal text
 * stands in for an equality test. What a value reads depends on its kind and on its "always
 * active" flag, which is not in the text and so must be set before load. The values share one
 * reader in a real file, so the tests also check where in the text a load stops.
 */
#include "vuz/graphics/g2d/ParticleEmitterValues.h"

#include <gtest/gtest.h>

#include <functional>

#include "support/ErrorMessage.h"
#include "support/RecordingApplication.h"
#include "vuz/utils/BufferedReader.h"
#include "vuz/utils/ByteArrayInputStream.h"
#include "vuz/utils/InputStreamReader.h"
#include "vuz/utils/StringWriter.h"

namespace vuz {
namespace {

using Value = ParticleEmitter::ParticleValue;
using Ranged = ParticleEmitter::RangedNumericValue;
using Scaled = ParticleEmitter::ScaledNumericValue;
using Independent = ParticleEmitter::IndependentScaledNumericValue;
using Gradient = ParticleEmitter::GradientColorValue;
using ShapeValue = ParticleEmitter::SpawnShapeValue;

// Each call gives a reader with its own position, so tests that load several texts take a new one
// for each.
Ref<BufferedReader> readerOf(const std::string &text) {
    auto input = make<ByteArrayInputStream>(std::vector<int8_t>(text.begin(), text.end()));
    return make<BufferedReader>(make<InputStreamReader>(input), 512);
}

// Goes through the base type, so the save of the value's real kind runs.
std::string savedValue(Value &value) {
    StringWriter out;
    value.save(out);
    return out.toString();
}

// Reads to the end, so the reader is used up afterwards. A newline is put after each line, which
// gives back the exact text as long as it ended in one.
std::string rest(BufferedReader &reader) {
    std::string text;
    while (auto line = reader.readLine())
        text += toUtf8(*line) + "\n";
    return text;
}

// What a value's lines are and what reading them back gives, checked by writing the copy again.
TEST(ParticleEmitterValuesTest, EachKindWritesItsLinesAndReadsThemBack) {
    struct Case {
        std::string name;
        std::function<Ref<Value>()> make;
        std::string text;
    };
    // A value of the same kind and "always active" flag as the case's, with nothing else set.
    auto blank = [](const Value &like) -> Ref<Value> {
        Ref<Value> fresh;
        // The order of the casts matters: an independent value is also a scaled one, and a scaled
        // one is also ranged. Asking for Ranged first would catch all three and lose their further
        // lines.
        if (dynamic_cast<const Independent *>(&like))
            fresh = make<Independent>();
        else if (dynamic_cast<const Scaled *>(&like))
            fresh = make<Scaled>();
        else if (dynamic_cast<const Ranged *>(&like))
            fresh = make<Ranged>();
        else if (dynamic_cast<const Gradient *>(&like))
            fresh = make<Gradient>();
        else
            fresh = make<ShapeValue>();
        // Without this, a value saved with no active line would take its first number line for the
        // flag.
        fresh->setAlwaysActive(like.isAlwaysActive());
        return fresh;
    };
    const Case cases[] = {
        {"inactive ranged", [] { return vuz::make<Ranged>(); }, "active: false\n"},
        {"ranged",
         [] {
             auto v = vuz::make<Ranged>();
             v->setActive(true);
             // Numbers always show a decimal point, and very small or large ones use an exponent:
             // 0.0001 becomes 1.0E-4 and 25000000 becomes 2.5E7, while 150 stays 150.0.
             v->setLow(-0.25f, 1.0E-4f);
             return v;
         },
         "active: true\nlowMin: -0.25\nlowMax: 1.0E-4\n"},
        {"always active scaled",
         [] {
             auto v = vuz::make<Scaled>();
             v->setAlwaysActive(true);
             v->setLow(1, 2);
             v->setHigh(150, 2.5E7f);
             v->setRelative(true);
             // The value at each index belongs to the time at the same index in the timeline: 1 at
             // 0.5, and 0.5 at the end. Each list is written as a count followed by numbered
             // lines.
             v->setScaling({0, 1, 0.5f});
             v->setTimeline({0, 0.5f, 1});
             return v;
         },
         "lowMin: 1.0\nlowMax: 2.0\nhighMin: 150.0\nhighMax: 2.5E7\nrelative: true\nscalingCount: 3\n"
         "scaling0: 0.0\nscaling1: 1.0\nscaling2: 0.5\ntimelineCount: 3\ntimeline0: 0.0\ntimeline1: 0.5\n"
         "timeline2: 1.0\n"},
        {"inactive independent", [] { return vuz::make<Independent>(); }, "active: false\nindependent: false\n"},
        {"independent",
         [] {
             auto v = vuz::make<Independent>();
             v->setActive(true);
             // This flag is written last and also when the value is inactive, unlike the numbers,
             // as the case above shows.
             v->setIndependent(true);
             return v;
         },
         "active: true\nlowMin: 0.0\nlowMax: 0.0\nhighMin: 0.0\nhighMax: 0.0\nrelative: false\nscalingCount: 1\n"
         "scaling0: 1.0\ntimelineCount: 1\ntimeline0: 0.0\nindependent: true\n"},
        {"fresh gradient", [] { return vuz::make<Gradient>(); },
         "colorsCount: 3\ncolors0: 1.0\ncolors1: 1.0\ncolors2: 1.0\ntimelineCount: 1\ntimeline0: 0.0\n"},
        {"two-point gradient",
         [] {
             auto v = vuz::make<Gradient>();
             // Three floats make one colour, so two timeline points need six. Gradients write no
             // active line, even when fresh.
             v->setColors({1, 0, 0, 0, 0, 1});
             v->setTimeline({0, 1});
             return v;
         },
         "colorsCount: 6\ncolors0: 1.0\ncolors1: 0.0\ncolors2: 0.0\ncolors3: 0.0\ncolors4: 0.0\ncolors5: 1.0\n"
         "timelineCount: 2\ntimeline0: 0.0\ntimeline1: 1.0\n"},
        {"point", [] { return vuz::make<ShapeValue>(); }, "active: false\n"},
        {"always active line",
         [] {
             auto v = vuz::make<ShapeValue>();
             v->setAlwaysActive(true);
             // Edges and side belong to the ellipse alone, so a line writes just its name, while
             // the next case writes both.
             v->setShape(ParticleEmitter::SpawnShape::line);
             return v;
         },
         "shape: line\n"},
        {"ellipse edges",
         [] {
             auto v = vuz::make<ShapeValue>();
             v->setActive(true);
             v->setShape(ParticleEmitter::SpawnShape::ellipse);
             v->setEdges(true);
             v->setSide(ParticleEmitter::SpawnEllipseSide::top);
             return v;
         },
         "active: true\nshape: ellipse\nedges: true\nside: top\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Ref<Value> written = c.make();
        EXPECT_EQ(savedValue(*written), c.text);
        Ref<Value> read = blank(*written);
        // The extra line shows whether load stops in the right place: reading too far would
        // swallow it, and stopping early would leave some of the value's own lines in front of it.
        auto reader = readerOf(c.text + "- next -\n");
        read->load(*reader);
        EXPECT_EQ(savedValue(*read), c.text);
        EXPECT_EQ(rest(*reader), "- next -\n");
    }
}

// An inactive value has no number lines in the text, so load must stop after the flag. Reading on
// would run past the end, and clearing the range would lose the 3 and 4.
TEST(ParticleEmitterValuesTest, InactiveValuesKeepTheirNumbers) {
    auto value = make<Scaled>();
    value->setLow(3, 4);
    auto reader = readerOf("active: false\n");
    value->load(*reader);
    EXPECT_FALSE(value->isActive());
    EXPECT_EQ(value->getLowMin(), 3);
    EXPECT_EQ(value->getLowMax(), 4);
}

// Labels are not compared: the first number goes to lowMin though its line says lowMax, and the
// next fills lowMax under a made-up label. Spaces around the number are dropped and an exponent is
// accepted, so -2.5e1 gives -25.
TEST(ParticleEmitterValuesTest, ReadingGoesByLinePositionAndLenientWords) {
    auto ranged = make<Ranged>();
    auto reader = readerOf("active: TRUE\nlowMax: 3\nwhatever:   -2.5e1  \n");
    ranged->load(*reader);
    EXPECT_TRUE(ranged->isActive());
    EXPECT_EQ(ranged->getLowMin(), 3);
    EXPECT_EQ(ranged->getLowMax(), -25);

    // Anything but the word true, in any case, reads as false and raises no error.
    auto off = make<Ranged>();
    reader = readerOf("active: yes\n");
    off->load(*reader);
    EXPECT_FALSE(off->isActive());

    auto shape = make<ShapeValue>();
    shape->setAlwaysActive(true);
    reader = readerOf("shape: point\n");
    shape->load(*reader);
    EXPECT_EQ(shape->getShape(), ParticleEmitter::SpawnShape::point);
    // Shape names, unlike the flag, must match in case, and a wrong one is an error.
    reader = readerOf("shape: Point\n");
    EXPECT_EQ(test::errorMessageOf([&] { shape->load(*reader); }),
              "No enum constant vuz::ParticleEmitter::SpawnShape.Point");
    // The value is what follows the first colon, trimmed. Without a colon the whole line is taken,
    // and later colons stay in the value.
    EXPECT_EQ(ParticleEmitter::readString("no colon here "), "no colon here");
    EXPECT_EQ(ParticleEmitter::readString("a: b: c"), "b: c");
}

// The value has to look one line ahead to learn whether its last line is there. When it finds
// another heading it goes back, so the next value can still read it, and the flag keeps the true
// it had before loading.
TEST(ParticleEmitterValuesTest, OlderFilesWithoutTheIndependentLineLeaveTheNextLineUnread) {
    auto value = make<Independent>();
    value->setIndependent(true);
    auto reader = readerOf("active: false\n- Life Offset - \nactive: false\n");
    value->load(*reader);
    EXPECT_TRUE(value->isIndependent());
    EXPECT_EQ(rest(*reader), "- Life Offset - \nactive: false\n");
}

// A reader that cannot go back: the old format is then refused with a logged error.
class UnmarkableReader : public BufferedReader {
public:
    using BufferedReader::BufferedReader;
    // Going back after the look ahead needs mark support, so answering false takes that path away.
    bool markSupported() const override { return false; }
};

// The refusal is both logged and thrown with the same text.
TEST(ParticleEmitterValuesTest, AnUnmarkableReaderRefusesTheOldFormat) {
    // Must exist before load runs, as it collects the logged lines.
    test::RecordingApplication app;
    const std::string text = "active: false\n- Life Offset - \n";
    auto input = make<ByteArrayInputStream>(std::vector<int8_t>(text.begin(), text.end()));
    UnmarkableReader reader(make<InputStreamReader>(input), 64);
    auto value = make<Independent>();
    const std::string message = "The loaded particle effect descriptor file uses an old invalid format. Please open "
                                "the file in a current particle editor and save it again.";
    try {
        // The type is checked along with the message, hence a try block and not errorMessageOf.
        // Without the failure after the call, a load that succeeded would go on to the log checks.
        value->load(reader);
        FAIL() << "the old format was read";
    } catch (const IOException &e) {
        EXPECT_EQ(e.what(), message);
    }
    ASSERT_EQ(app.lines().size(), 1u);
    EXPECT_EQ(app.lines()[0].kind, "error");
    EXPECT_EQ(app.lines()[0].tag, "ParticleEmitter");
    EXPECT_EQ(app.lines()[0].message, message);
}

// Counts that break a curve's invariant are refused while reading, and the value keeps its curve.
TEST(ParticleEmitterValuesTest, CountsAreCheckedAgainstTheCurveInvariants) {
    // The lines that come before the counts in a scaled value. There is no active line because the
    // test makes the value always active.
    const std::string scaledHead = "lowMin: 0\nlowMax: 0\nhighMin: 0\nhighMax: 0\nrelative: false\n";
    struct Case {
        std::string name;
        bool gradient;
        std::string text;
        std::string error;
    };
    const Case cases[] = {
        {"negative scaling count", false, scaledHead + "scalingCount: -1\n", "scalingCount can't be negative: -1"},
        {"no timeline point", false, scaledHead + "scalingCount: 0\ntimelineCount: 0\n",
         "timelineCount must be at least 1"},
        {"fewer values than points", false,
         scaledHead + "scalingCount: 1\nscaling0: 1\ntimelineCount: 2\ntimeline0: 0\ntimeline1: 1\n",
         "scalingCount 1 is less than timelineCount 2"},
        {"count past the lines", false, scaledHead + "scalingCount: 2000000000\nscaling0: 1\n",
         "Missing value: scaling1"},
        {"count not a number", false, scaledHead + "scalingCount: many\n", "For input string: \"many\""},
        {"negative colour count", true, "colorsCount: -3\n", "colorsCount can't be negative: -3"},
        {"colours for fewer points", true,
         "colorsCount: 3\ncolors0: 1\ncolors1: 1\ncolors2: 1\ntimelineCount: 2\ntimeline0: 0\ntimeline1: 1\n",
         "colorsCount 3 is less than three per timeline point (2)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto reader = readerOf(c.text);
        if (c.gradient) {
            auto value = make<Gradient>();
            EXPECT_EQ(test::errorMessageOf([&] { value->load(*reader); }), c.error);
            EXPECT_EQ(value->getColors(), (std::vector<float>{1, 1, 1}));
            EXPECT_EQ(value->getTimeline(), std::vector<float>{0});
        } else {
            auto value = make<Scaled>();
            value->setAlwaysActive(true);
            EXPECT_EQ(test::errorMessageOf([&] { value->load(*reader); }), c.error);
            EXPECT_EQ(value->getScaling(), std::vector<float>{1});
            EXPECT_EQ(value->getTimeline(), std::vector<float>{0});
        }
    }
}

// Setters take lists of any length, as timeline and scaling are set one after the other and may
// not fit in between. The lengths are compared when the curve is read: two points against the
// default single scaling value, no points at all, and two points against one colour.
TEST(ParticleEmitterValuesTest, SamplingChecksTheCurveItReads) {
    auto scaled = make<Scaled>();
    scaled->setTimeline({0, 1});
    EXPECT_THROW(scaled->getScale(0.5f), StateException);
    scaled->setTimeline({});
    EXPECT_THROW(scaled->getScale(0.5f), StateException);
    auto gradient = make<Gradient>();
    gradient->setTimeline({0, 1});
    EXPECT_THROW(gradient->getColor(0.5f), StateException);
}

// Between points the scale runs in a straight line: 0.25 is halfway to 0.5, so it gives 0.5. Past
// the last point the last value holds, so 2 gives 0. Below the first point nothing is clamped and
// the first segment is extended: -0.5 / 0.5 = -1.
TEST(ParticleEmitterValuesTest, ScaleFollowsTheCurve) {
    auto value = make<Scaled>();
    value->setTimeline({0, 0.5f, 1});
    value->setScaling({0, 1, 0});
    const std::pair<float, float> cases[] = {{0, 0}, {0.25f, 0.5f}, {0.5f, 1},  {0.75f, 0.5f},
                                             {1, 0}, {2, 0},        {-0.5f, -1}};
    for (auto [percent, scale] : cases) {
        SCOPED_TRACE(percent);
        EXPECT_FLOAT_EQ(value->getScale(percent), scale);
    }
    // With the default single point there is no segment to extend, so the value is the same on
    // both sides.
    auto flat = make<Scaled>();
    flat->setScaling({0.3f});
    EXPECT_EQ(flat->getScale(-5), 0.3f);
    EXPECT_EQ(flat->getScale(5), 0.3f);
}

// Each channel is mixed on its own between the two nearest points: 0.25 lies halfway from red to
// green and gives 0.5 of both. Past the last point the last colour holds.
TEST(ParticleEmitterValuesTest, ColorFollowsTheGradient) {
    auto value = make<Gradient>();
    value->setColors({1, 0, 0, 0, 1, 0, 0, 0, 1});
    value->setTimeline({0, 0.5f, 1});
    struct Case {
        float percent;
        std::array<float, 3> color;
    };
    const Case cases[] = {
        {0, {1, 0, 0}},           {0.25f, {0.5f, 0.5f, 0}}, {0.5f, {0, 1, 0}},
        {0.75f, {0, 0.5f, 0.5f}}, {1, {0, 0, 1}},           {3, {0, 0, 1}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.percent);
        const std::array<float, 4> &color = value->getColor(c.percent);
        // Four floats come back, but the gradient defines three of them, so the fourth is left out
        // of the comparison.
        for (int k = 0; k < 3; k++)
            EXPECT_FLOAT_EQ(color[k], c.color[k]);
    }
    // The timeline still has its one default point, so the single colour holds for any percent.
    auto single = make<Gradient>();
    single->setColors({0.1f, 0.2f, 0.3f});
    EXPECT_EQ(single->getColor(0.7f)[2], 0.3f);
}

TEST(ParticleEmitterValuesTest, SetCopiesNumbersAndLoadCopiesEverything) {
    auto scaled = make<Independent>();
    scaled->setActive(true);
    scaled->setLow(1, 2);
    scaled->setHigh(3, 4);
    scaled->setScaling({0, 1});
    scaled->setTimeline({0, 1});
    scaled->setRelative(true);
    scaled->setIndependent(true);

    // Between a scaled and a plain ranged value only the low range goes; the flags never do.
    auto ranged = make<Ranged>();
    ranged->set(*scaled);
    EXPECT_FALSE(ranged->isActive());
    EXPECT_EQ(ranged->getLowMax(), 2);
    auto plainScaled = make<Scaled>();
    // Set beforehand to show that the high range survives a copy from a value that has none.
    plainScaled->setHigh(9);
    plainScaled->set(static_cast<const Ranged &>(*ranged));
    EXPECT_EQ(plainScaled->getLowMin(), 1);
    EXPECT_EQ(plainScaled->getHighMin(), 9);

    auto target = make<Independent>();
    // Called through the base, set still goes by what both objects really are, so the high range,
    // curve, relative and independent flags come along. The active flag stays behind.
    static_cast<Ranged &>(*target).set(*scaled);
    EXPECT_FALSE(target->isActive());
    EXPECT_EQ(target->getHighMax(), 4);
    EXPECT_EQ(target->getScaling(), (std::vector<float>{0, 1}));
    EXPECT_TRUE(target->isRelative());
    EXPECT_TRUE(target->isIndependent());

    // load through the ranged slot takes flags and low range only; through its own slot, everything.
    auto partial = make<Scaled>();
    // Unlike set, load picks its overload by the declared type, so the high range is left at 0
    // although both objects have one. Emitter copies treat their offsets this way.
    static_cast<Ranged &>(*partial).load(static_cast<const Ranged &>(*scaled));
    EXPECT_TRUE(partial->isActive());
    EXPECT_EQ(partial->getLowMin(), 1);
    EXPECT_EQ(partial->getHighMin(), 0);
    auto whole = make<Independent>();
    // Longer than the source's list, so the check below shows that the list is replaced whole and
    // not overwritten in its first two places.
    whole->setScaling({5, 5, 5});
    whole->load(*scaled);
    EXPECT_TRUE(whole->isActive());
    EXPECT_EQ(whole->getScaling(), (std::vector<float>{0, 1}));
    EXPECT_TRUE(whole->isIndependent());
}

TEST(ParticleEmitterValuesTest, EnumerationsReadTheirNamesExactly) {
    EXPECT_EQ(enumValues<ParticleEmitter::SpriteMode>().size(), 3u);
    EXPECT_EQ(enumValueOf<ParticleEmitter::SpriteMode>("animated"), ParticleEmitter::SpriteMode::animated);
    EXPECT_EQ(enumValueOf<ParticleEmitter::SpawnEllipseSide>("bottom"), ParticleEmitter::SpawnEllipseSide::bottom);
    // Case counts here too: a capital letter makes the name unknown and throws.
    EXPECT_THROW(enumValueOf<ParticleEmitter::SpriteMode>("Single"), ArgumentException);
}

} // namespace
} // namespace vuz
