/*
 * Draws shapes through a renderer limited to 100 vertices and checks the result either as pixels
 * or as the number of vertices waiting to be drawn. A shape is valid only between begin and end,
 * and its batch type decides which vertices it produces. Vertices gather until end, a change of
 * type or matrix, or a lack of room sends them to GL. Counts are therefore read before end, and
 * pixels after it.
 */
#include "vuz/graphics/glutils/ShapeRenderer.h"

#include <gtest/gtest.h>

#include "support/ErrorMessage.h"
#include "support/RecordingApplication.h"
#include "support/TestGraphics.h"
#include "support/gl/GLContext.h"
#include "vuz/graphics/GL20.h"
#include "vuz/graphics/glutils/ImmediateModeRenderer.h"

namespace vuz {
namespace {

using test::errorMessageOf;
using ShapeType = ShapeRenderer::ShapeType;

// Full red and full alpha sit in the outer two bytes; a pixel that nothing was drawn on reads as
// 0.
constexpr uint32_t SHAPE_RED = 0xff0000ffu;
constexpr uint32_t SHAPE_NONE = 0u;

class ShapeRendererTest : public ::testing::Test {
protected:
    test::RecordingApplication app;
    test::TestGraphics graphics{16, 16};
    test::GLContext context{test::GLContext::ES2, 16, 16};
    // The limit of 100 vertices is what the restart test calculates with, so changing it changes
    // the numbers there. The context is declared earlier because the renderer needs GL when it is
    // built.
    Ref<ShapeRenderer> shapes = make<ShapeRenderer>(100);

    // Counts the vertices gathered but not yet drawn, so it falls back when a batch is flushed.
    int held() { return shapes->getRenderer().getNumVertices(); }
    // Runs while the context member is still alive, so the GL objects can be released.
    void TearDown() override { shapes->dispose(); }
};

TEST_F(ShapeRendererTest, FilledShapesReachThePixels) {
    shapes->setColor(Color::RED);
    shapes->begin(ShapeType::Filled);
    // One unit is one pixel on the 16 by 16 target. The square covers pixels 0 to 7 and the circle
    // about 10 to 14 on both axes, so (12, 3) and (3, 12) lie outside both.
    shapes->rect(0, 0, 8, 8);
    shapes->circle(12, 12, 2, 16);
    shapes->end();
    EXPECT_EQ(context.pixel(2, 2), SHAPE_RED);
    EXPECT_EQ(context.pixel(12, 12), SHAPE_RED);
    EXPECT_EQ(context.pixel(12, 3), SHAPE_NONE);
    EXPECT_EQ(context.pixel(3, 12), SHAPE_NONE);
}

TEST_F(ShapeRendererTest, ProjectionChangeDrawsEarlierShapesWithTheOldMatrix) {
    shapes->setColor(Color::RED);
    shapes->begin(ShapeType::Filled);
    shapes->rect(0, 0, 4, 4);
    // The same coordinates, now twice as far from the origin.
    shapes->setProjectionMatrix(Matrix4().setToOrtho2D(0, 0, 8, 8));
    shapes->rect(4, 4, 2, 2);
    shapes->end();
    EXPECT_EQ(context.pixel(1, 1), SHAPE_RED);
    // With 8 units across 16 pixels the second square covers pixels 8 to 11, while the first stays
    // on 0 to 3. Pixel (5, 5) would turn red on either mistake: the first square under the new
    // matrix would cover 0 to 7, and the second under the old one 4 to 5.
    EXPECT_EQ(context.pixel(5, 5), SHAPE_NONE);
    EXPECT_EQ(context.pixel(9, 9), SHAPE_RED);
}

TEST_F(ShapeRendererTest, VerticesPerShape) {
    // Lines take two vertices per edge and fills three per triangle: a rectangle is 4 * 2 = 8 or 2
    // * 3 = 6. Outlined circles and curves add one closing pair, so 12 segments give 12 * 2 + 2 =
    // 26 and 5 give 12. A filled cone uses six per segment, 5 * 6 = 30, and an outlined one four
    // plus a closing pair, 22. A point in a filled batch becomes a small box, 6 faces * 6 = 36.
    struct Case {
        const char *name;
        ShapeType type;
        std::function<void()> draw;
        int vertices;
    } cases[] = {
        {"rect as lines", ShapeType::Line, [&] { shapes->rect(0, 0, 1, 1); }, 8},
        {"rect filled", ShapeType::Filled, [&] { shapes->rect(0, 0, 1, 1); }, 6},
        {"point in a line batch", ShapeType::Line, [&] { shapes->point(1, 1, 0); }, 2},
        {"point in a filled batch", ShapeType::Filled, [&] { shapes->point(1, 1, 0); }, 36},
        {"line in a filled batch", ShapeType::Filled, [&] { shapes->line(0, 0, 5, 5); }, 6},
        {"circle of radius 8 has 12 segments", ShapeType::Line, [&] { shapes->circle(0, 0, 8); }, 26},
        {"circle of radius 0 has 1 segment", ShapeType::Filled, [&] { shapes->circle(0, 0, 0); }, 3},
        {"arc as lines", ShapeType::Line, [&] { shapes->arc(0, 0, 5, 0, 90, 7); }, 18},
        {"cone filled", ShapeType::Filled, [&] { shapes->cone(0, 0, 0, 5, 5, 5); }, 30},
        {"cone as lines", ShapeType::Line, [&] { shapes->cone(0, 0, 0, 5, 5, 5); }, 22},
        {"ellipse filled", ShapeType::Filled, [&] { shapes->ellipse(0, 0, 4, 2, 8); }, 24},
        {"rotated ellipse as lines", ShapeType::Line, [&] { shapes->ellipse(0, 0, 4, 2, 30.0f, 8); }, 16},
        {"curve", ShapeType::Line, [&] { shapes->curve(0, 0, 1, 1, 2, 1, 3, 0, 5); }, 12},
        {"polyline", ShapeType::Line,
         [&] {
             // Six floats are three points, joined by two segments and left open, hence 4
             // vertices. A polygon would add the edge back to the start.
             shapes->polyline(std::vector<float>{0, 0, 1, 1, 2, 0});
         },
         4},
        {"x", ShapeType::Line, [&] { shapes->x(3, 3, 1); }, 4},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.name);
        shapes->begin(c.type);
        c.draw();
        // Has to be read before end, which draws the batch and empties the renderer.
        EXPECT_EQ(held(), c.vertices);
        shapes->end();
    }
}

TEST_F(ShapeRendererTest, AutomaticTypeSwitches) {
    shapes->setAutoShapeType(true);
    shapes->begin();
    EXPECT_EQ(shapes->getCurrentType(), ShapeType::Line);
    shapes->set(ShapeType::Point);
    // A circle cannot be drawn as points, so the automatic mode changes the batch to lines first.
    shapes->circle(0, 0, 8);
    EXPECT_EQ(shapes->getCurrentType(), ShapeType::Line);
    EXPECT_EQ(held(), 26);
    shapes->set(ShapeType::Filled);
    shapes->rect(0, 0, 1, 1);
    // Only the rectangle is held: the switch to filled drew the 26 line vertices, since one draw
    // call cannot mix primitive types.
    EXPECT_EQ(held(), 6);
    shapes->end();
}

TEST_F(ShapeRendererTest, FullRendererRestartsBeforeTheShape) {
    shapes->begin(ShapeType::Point);
    for (int i = 0; i < 95; i++)
        shapes->point(0, 0, 0);
    shapes->end();
    shapes->setAutoShapeType(true);
    shapes->begin(ShapeType::Line);
    for (int i = 0; i < 95; i++)
        shapes->line(0, 0, 1, 1);
    // Fifty lines fill the 100 vertices exactly and the next one starts afresh, which leaves 45
    // lines, or 90 vertices.
    EXPECT_EQ(held(), 190 - 100);
    auto &recorder = context.record();
    shapes->rect(0, 0, 1, 1);
    EXPECT_EQ(recorder.count("glDrawArrays"), 0);
    // 90 + 8 = 98 still fits, so nothing is drawn yet.
    EXPECT_EQ(held(), 90 + 8);
    shapes->rect(0, 0, 1, 1);
    EXPECT_EQ(recorder.count("glDrawArrays"), 1);
    // 98 + 8 would exceed 100, so the 98 are drawn first and the whole rectangle goes into the
    // emptied renderer. A shape is not split between two draws.
    EXPECT_EQ(held(), 8);
    shapes->end();
    context.stopRecording();
}

TEST_F(ShapeRendererTest, PolygonClosesOverItsRange) {
    shapes->begin(ShapeType::Line);
    std::vector<float> values{9, 9, 0, 0, 4, 0, 4, 4, 9, 9};
    // Offset and count are in floats: 2 and 6 select (0, 0), (4, 0) and (4, 4). The closing edge
    // returns to (0, 0), not to the (9, 9) at the start of the array, which gives 3 edges and 6
    // vertices.
    shapes->polygon(values, 2, 6);
    EXPECT_EQ(held(), 6);
    shapes->end();
    EXPECT_EQ(errorMessageOf([&] {
                  shapes->begin(ShapeType::Line);
                  // The range would end at 12 in an array of 10. The check comes before any vertex
                  // is added, and the batch begun here stays open, so the test still has to end
                  // it.
                  shapes->polygon(values, 6, 6);
              }),
              "Range [6, 6 + 6) out of bounds for length 10");
    EXPECT_EQ(held(), 0);
    shapes->end();
}

TEST_F(ShapeRendererTest, ErrorsLeaveTheBatchAsItWas) {
    std::vector<float> four{0, 0, 1, 1}, five{0, 0, 1, 1, 2};
    // All calls run inside an open point batch with automatic switching off. The circle, polygon
    // and polyline cases report their bad argument rather than the wrong type, so arguments are
    // checked before the type.
    struct Case {
        std::function<void()> call;
        const char *message;
    } cases[] = {
        {[&] { shapes->begin(ShapeType::Line); }, "Call end() before beginning a new shape batch."},
        {[&] { shapes->begin(); }, "autoShapeType must be true to use this method."},
        {[&] { shapes->set(ShapeType::Filled); }, "autoShapeType must be enabled."},
        {[&] { shapes->line(0, 0, 1, 1); }, "Must call begin(ShapeType.Line)."},
        {[&] { shapes->box(0, 0, 0, 1, 1, 1); }, "Must call begin(ShapeType.Line) or begin(ShapeType.Filled)."},
        {[&] { shapes->circle(0, 0, 1, 0); }, "segments must be > 0."},
        {[&] { shapes->polygon(four); }, "Polygons must contain at least 3 points."},
        {[&] { shapes->polygon(std::vector<float>(7)); }, "Polygons must have an even number of vertices."},
        {[&] { shapes->polyline(std::vector<float>(2)); }, "Polylines must contain at least 2 points."},
        {[&] { shapes->polyline(five); }, "Polylines must have an even number of vertices."},
    };
    shapes->begin(ShapeType::Point);
    // This one vertex is the marker: if a failing call added or flushed anything, the count would
    // no longer be 1.
    shapes->point(1, 1, 0);
    for (auto &c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(errorMessageOf(c.call), c.message);
        EXPECT_TRUE(shapes->isDrawing());
        EXPECT_EQ(shapes->getCurrentType(), ShapeType::Point);
        EXPECT_EQ(held(), 1);
    }
    shapes->end();
    // Once the batch has ended, the missing begin is reported ahead of any complaint about the
    // type.
    EXPECT_EQ(errorMessageOf([&] { shapes->rect(0, 0, 1, 1); }), "begin must be called first.");
    EXPECT_EQ(errorMessageOf([&] { shapes->set(ShapeType::Line); }), "begin must be called first.");
}

} // namespace
} // namespace vuz
