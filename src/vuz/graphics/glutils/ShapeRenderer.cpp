/*
 * Draws 2D and 3D primitives in immediate mode by breaking them into points, lines or triangles
 * for one vertex renderer. begin() fixes the shape type and combines projection and transform into
 * one matrix, the shape methods then append coloured vertices, and end() closes the batch. Before
 * adding vertices, a shape passes through check(), which makes sure a batch is open with a fitting
 * type, enough free vertices and an up-to-date matrix, restarting the batch if needed. The current
 * type, the drawing flag and the dirty matrix flag are shared by these steps, so vertices must be
 * emitted after check() and before end().
 */
#include "vuz/graphics/glutils/ShapeRenderer.h"

#include <algorithm>
#include <cmath>

#include "vuz/Graphics.h"
#include "vuz/Vuz.h"
#include "vuz/graphics/GL20.h"
#include "vuz/graphics/glutils/ImmediateModeRenderer20.h"
#include "vuz/graphics/glutils/ShaderProgram.h"
#include "vuz/math/MathUtils.h"
#include "vuz/math/Vector3.h"
#include "vuz/utils/Exceptions.h"
#include "vuz/utils/Numbers.h"
#include "vuz/utils/Text.h"

namespace vuz {

namespace {

using Type = ShapeRenderer::ShapeType;
constexpr float TWO_PI = 6.2831855f;
// A named constant rather than a literal, because check() takes its second accepted type by
// pointer and needs an address.
constexpr Type FILLED = Type::Filled;

// The cube root of the float widened to double, narrowed back before further float arithmetic.
float cbrtOf(float value) {
    return static_cast<float>(std::cbrt(static_cast<double>(value)));
}

// Keeps the automatic segment counts usable: a tiny radius would otherwise come out as zero
// segments, which checkSegments() rejects.
int32_t atLeastOne(float segments) {
    return std::max(1, toInt(segments));
}

} // namespace

std::vector<Type> ShapeRenderer::values() {
    return {Type::Point, Type::Line, Type::Filled};
}

std::string_view ShapeRenderer::nameOf(ShapeType type) {
    switch (type) {
    case Type::Point:
        return "Point";
    case Type::Line:
        return "Line";
    case Type::Filled:
        return "Filled";
    }
    // Reached just for a value cast from outside the enumerators.
    return "";
}

// The match is exact, including case: "Line" is found, "line" throws.
Type ShapeRenderer::valueOf(std::string_view name) {
    for (Type type : values())
        if (nameOf(type) == name) return type;
    throw ArgumentException("No enum constant vuz::ShapeRenderer::ShapeType." + std::string(name));
}

int32_t ShapeRenderer::getGlType(ShapeType type) {
    switch (type) {
    case Type::Point:
        return GL20::GL_POINTS;
    case Type::Line:
        return GL20::GL_LINES;
    case Type::Filled:
        return GL20::GL_TRIANGLES;
    }
    return GL20::GL_POINTS;
}

// The vertices carry position and colour, which is what vertex() and line() supply. The screen
// size is read once here, so after a resize the caller has to pass a new matrix to
// setProjectionMatrix(). Without a graphics object the projection keeps its initial value.
ShapeRenderer::ShapeRenderer(int32_t maxVertices, const Ref<ShaderProgram> &defaultShader)
    : renderer_(defaultShader == nullptr ? make<ImmediateModeRenderer20>(maxVertices, false, true, 0)
                                         : make<ImmediateModeRenderer20>(maxVertices, false, true, 0, defaultShader)) {
    if (Vuz::graphics != nullptr)
        projectionMatrix_.setToOrtho2D(0, 0, static_cast<float>(Vuz::graphics->getWidth()),
                                       static_cast<float>(Vuz::graphics->getHeight()));
    // Forces the first begin() to compute combinedMatrix_.
    matrixDirty_ = true;
}

// The renderer stays owned by this object. Vertices added through it directly bypass check(), so
// the caller must see to an open batch and enough room.
ImmediateModeRenderer &ShapeRenderer::getRenderer() {
    return *renderer_;
}

// May be called inside a batch: the flag makes the next check() restart the batch, so vertices
// already added keep the old matrix and later shapes get the new one. The transform methods below
// work the same way.
void ShapeRenderer::setProjectionMatrix(const Matrix4 &matrix) {
    projectionMatrix_.set(matrix);
    matrixDirty_ = true;
}

void ShapeRenderer::setTransformMatrix(const Matrix4 &matrix) {
    transformMatrix_.set(matrix);
    matrixDirty_ = true;
}

// Drops what translate(), rotate() and scale() have accumulated; the projection is untouched.
void ShapeRenderer::identity() {
    transformMatrix_.idt();
    matrixDirty_ = true;
}

void ShapeRenderer::translate(float x, float y, float z) {
    transformMatrix_.translate(x, y, z);
    matrixDirty_ = true;
}

void ShapeRenderer::rotate(float axisX, float axisY, float axisZ, float degrees) {
    transformMatrix_.rotate(axisX, axisY, axisZ, degrees);
    matrixDirty_ = true;
}

void ShapeRenderer::scale(float scaleX, float scaleY, float scaleZ) {
    transformMatrix_.scale(scaleX, scaleY, scaleZ);
    matrixDirty_ = true;
}

// Starts with lines as a placeholder type. That needs autoShapeType_, since check() may then
// switch to whatever type the first shape prefers.
void ShapeRenderer::begin() {
    if (!autoShapeType_) throw StateException("autoShapeType must be true to use this method.");
    begin(Type::Line);
}

// Batches don't nest: a second begin() without end() throws before any state changes.
void ShapeRenderer::begin(ShapeType type) {
    if (drawing_) throw StateException("Call end() before beginning a new shape batch.");
    shapeType_ = type;
    if (matrixDirty_) {
        // The product is built in a copy, so projectionMatrix_ stays intact for the next time the
        // transform changes.
        combinedMatrix_.set(projectionMatrix_);
        Matrix4::mul(combinedMatrix_.val, transformMatrix_.val);
        matrixDirty_ = false;
    }
    renderer_->begin(combinedMatrix_, getGlType(type));
    drawing_ = true;
}

// Asking for the type already being drawn returns before the autoShapeType_ test, so it is
// accepted even with automatic switching off. A real change costs a batch restart.
void ShapeRenderer::set(ShapeType type) {
    if (drawing_ && shapeType_ == type) return;
    if (!drawing_) throw StateException("begin must be called first.");
    if (!autoShapeType_) throw StateException("autoShapeType must be enabled.");
    end();
    begin(type);
}

void ShapeRenderer::end() {
    renderer_->end();
    drawing_ = false;
}

// Draws what is pending and reopens the batch with the same type. Outside a batch it does nothing.
// The type is passed on explicitly because begin() without an argument would choose lines and
// insist on autoShapeType_.
void ShapeRenderer::flush() {
    if (!drawing_) return;
    ShapeType type = shapeType_;
    end();
    begin(type);
}

// Gate in front of the shapes. The current type must be preferred or *other; a null other means
// that just one type will do. vertexCount is the number of vertices the shape may add, and it
// should not exceed the renderer's maximum, since a restart can offer no more than an empty batch.
void ShapeRenderer::check(ShapeType preferred, const ShapeType *other, int32_t vertexCount) {
    if (!drawing_) throw StateException("begin must be called first.");
    if (shapeType_ != preferred && (other == nullptr || shapeType_ != *other)) {
        if (!autoShapeType_) {
            std::string wanted = "begin(ShapeType." + std::string(nameOf(preferred)) + ")";
            if (other == nullptr) throw StateException("Must call " + wanted + ".");
            throw StateException("Must call " + wanted + " or begin(ShapeType." + std::string(nameOf(*other)) + ").");
        }
        // Switching goes to the preferred type, not to the other one. No separate test for room or
        // a dirty matrix is needed here, because the new batch starts empty and begin() refreshes
        // the matrix.
        end();
        begin(preferred);
    } else if (matrixDirty_ || renderer_->getMaxVertices() - renderer_->getNumVertices() < vertexCount) {
        // Same type, but the matrix has changed or the shape would not fit. For example, with 5000
        // vertices at most and 4990 used, a box outline needing 24 finds 10 free and starts a new
        // batch.
        ShapeType type = shapeType_;
        end();
        begin(type);
    }
}

// For shapes with both an outline and a filled form. In point mode with autoShapeType_ they switch
// to lines, so callers must read shapeType_ after this call to choose their branch.
void ShapeRenderer::checkLineOrFilled(int32_t vertexCount) {
    check(Type::Line, &FILLED, vertexCount);
}

// Rejects zero and negative counts before they are used as a divisor or in a vertex count.
void ShapeRenderer::checkSegments(int32_t segments) {
    if (segments <= 0) throw ArgumentException("segments must be > 0.");
}

// The colour has to be set before the position, as it applies to the vertex that follows. Callers
// pack the colour into a float once and reuse it for the whole shape.
void ShapeRenderer::vertex(float colorBits, float x, float y, float z) {
    renderer_->color(colorBits);
    renderer_->vertex(x, y, z);
}

// Adapts to the open batch instead of switching its type: a short diagonal stroke among lines, a
// small box among filled shapes. With defaultRectLineWidth at 0.5 the stroke runs from x - 0.25 to
// x + 0.25. Outside a batch both tests fail and check() throws.
void ShapeRenderer::point(float x, float y, float z) {
    if (drawing_ && shapeType_ == Type::Line) {
        float size = defaultRectLineWidth * 0.5f;
        line(x - size, y - size, z, x + size, y + size, z);
        return;
    }
    if (drawing_ && shapeType_ == Type::Filled) {
        float size = defaultRectLineWidth * 0.5f;
        box(x - size, y - size, z - size, defaultRectLineWidth, defaultRectLineWidth, defaultRectLineWidth);
        return;
    }
    check(Type::Point, nullptr, 1);
    vertex(color_.toFloatBits(), x, y, z);
}

void ShapeRenderer::line(float x, float y, float z, float x2, float y2, float z2) {
    line(x, y, z, x2, y2, z2, color_, color_);
}

void ShapeRenderer::line(const Vector3 &v0, const Vector3 &v1) {
    line(v0.x, v0.y, v0.z, v1.x, v1.y, v1.z);
}

void ShapeRenderer::line(float x, float y, float x2, float y2) {
    line(x, y, 0, x2, y2, 0, color_, color_);
}

void ShapeRenderer::line(const Vector2 &v0, const Vector2 &v1) {
    line(v0.x, v0.y, 0, v1.x, v1.y, 0, color_, color_);
}

void ShapeRenderer::line(float x, float y, float x2, float y2, const Color &c1, const Color &c2) {
    line(x, y, 0, x2, y2, 0, c1, c2);
}

// The other line() overloads end up here. In a filled batch the line becomes a thin rectangle of
// defaultRectLineWidth and z and z2 are dropped, since rectLine() works at z = 0.
void ShapeRenderer::line(float x, float y, float z, float x2, float y2, float z2, const Color &c1, const Color &c2) {
    if (drawing_ && shapeType_ == Type::Filled) {
        rectLine(x, y, x2, y2, defaultRectLineWidth, c1, c2);
        return;
    }
    check(Type::Line, nullptr, 2);
    renderer_->color(c1.r, c1.g, c1.b, c1.a);
    renderer_->vertex(x, y, z);
    renderer_->color(c2.r, c2.g, c2.b, c2.a);
    renderer_->vertex(x2, y2, z2);
}

// Cubic Bezier curve drawn by forward differencing: the position and its first, second and third
// differences are set up once, and each step then needs additions alone instead of evaluating the
// polynomial. It exists as lines only, so in a filled batch check() switches the type or throws.
void ShapeRenderer::curve(float x1, float y1, float cx1, float cy1, float cx2, float cy2, float x2, float y2,
                          int32_t segments) {
    checkSegments(segments);
    // Two vertices per segment plus a closing pair: 2 segments give 6.
    check(Type::Line, nullptr, segments * 2 + 2);
    float colorBits = color_.toFloatBits();

    float subdivStep = 1.0f / static_cast<float>(segments);
    float subdivStep2 = subdivStep * subdivStep;
    float subdivStep3 = subdivStep * subdivStep * subdivStep;
    float pre1 = 3 * subdivStep;
    float pre2 = 3 * subdivStep2;
    float pre4 = 6 * subdivStep2;
    float pre5 = 6 * subdivStep3;
    float tmp1x = x1 - cx1 * 2 + cx2;
    float tmp1y = y1 - cy1 * 2 + cy2;
    float tmp2x = (cx1 - cx2) * 3 - x1 + x2;
    float tmp2y = (cy1 - cy2) * 3 - y1 + y2;
    float fx = x1;
    float fy = y1;
    // First differences for a step of 1 / segments. With x values 0, 0, 4, 4 and 2 segments, tmp1x
    // is 4 and tmp2x is -8, so dfx = 2, ddfx = 0 and dddfx = -6, and fx runs 0, 2, 4.
    float dfx = (cx1 - x1) * pre1 + tmp1x * pre2 + tmp2x * subdivStep3;
    float dfy = (cy1 - y1) * pre1 + tmp1y * pre2 + tmp2y * subdivStep3;
    float ddfx = tmp1x * pre4 + tmp2x * pre5;
    float ddfy = tmp1y * pre4 + tmp2y * pre5;
    float dddfx = tmp2x * pre5;
    float dddfy = tmp2y * pre5;
    while (segments-- > 0) {
        vertex(colorBits, fx, fy, 0);
        // The order matters: each value must be advanced by the next difference before that
        // difference is itself updated.
        fx += dfx;
        fy += dfy;
        dfx += ddfx;
        dfy += ddfy;
        ddfx += dddfx;
        ddfy += dddfy;
        vertex(colorBits, fx, fy, 0);
    }
    // Joins the computed end to the exact end point, covering the rounding error that the
    // additions have gathered.
    vertex(colorBits, fx, fy, 0);
    vertex(colorBits, x2, y2, 0);
}

void ShapeRenderer::triangle(float x1, float y1, float x2, float y2, float x3, float y3) {
    triangle(x1, y1, x2, y2, x3, y3, color_, color_, color_);
}

void ShapeRenderer::triangle(float x1, float y1, float x2, float y2, float x3, float y3, const Color &c1,
                             const Color &c2, const Color &c3) {
    // Six vertices are for the outline's three edges; the filled form uses three.
    checkLineOrFilled(6);
    float b1 = c1.toFloatBits(), b2 = c2.toFloatBits(), b3 = c3.toFloatBits();
    if (shapeType_ == Type::Line) {
        vertex(b1, x1, y1, 0);
        vertex(b2, x2, y2, 0);
        vertex(b2, x2, y2, 0);
        vertex(b3, x3, y3, 0);
        vertex(b3, x3, y3, 0);
        vertex(b1, x1, y1, 0);
    } else {
        vertex(b1, x1, y1, 0);
        vertex(b2, x2, y2, 0);
        vertex(b3, x3, y3, 0);
    }
}

void ShapeRenderer::rect(float x, float y, float width, float height) {
    rect(x, y, width, height, color_, color_, color_, color_);
}

void ShapeRenderer::rect(float x, float y, float width, float height, const Color &c1, const Color &c2, const Color &c3,
                         const Color &c4) {
    checkLineOrFilled(8);
    float b1 = c1.toFloatBits(), b2 = c2.toFloatBits(), b3 = c3.toFloatBits(), b4 = c4.toFloatBits();
    float right = x + width, top = y + height;
    quad(b1, x, y, b2, right, y, b3, right, top, b4, x, top);
}

// Emits four corners given in order around the shape, as four edges (8 vertices) or as triangles
// 1-2-3 and 3-4-1 (6 vertices). The caller must already have reserved 8 through
// checkLineOrFilled(), which also settles shapeType_.
void ShapeRenderer::quad(float b1, float x1, float y1, float b2, float x2, float y2, float b3, float x3, float y3,
                         float b4, float x4, float y4) {
    if (shapeType_ == Type::Line) {
        vertex(b1, x1, y1, 0);
        vertex(b2, x2, y2, 0);
        vertex(b2, x2, y2, 0);
        vertex(b3, x3, y3, 0);
        vertex(b3, x3, y3, 0);
        vertex(b4, x4, y4, 0);
        vertex(b4, x4, y4, 0);
        vertex(b1, x1, y1, 0);
    } else {
        vertex(b1, x1, y1, 0);
        vertex(b2, x2, y2, 0);
        vertex(b3, x3, y3, 0);
        vertex(b3, x3, y3, 0);
        vertex(b4, x4, y4, 0);
        vertex(b1, x1, y1, 0);
    }
}

void ShapeRenderer::rect(float x, float y, float originX, float originY, float width, float height, float scaleX,
                         float scaleY, float degrees) {
    rect(x, y, originX, originY, width, height, scaleX, scaleY, degrees, color_, color_, color_, color_);
}

// Scales and then rotates the rectangle about an origin given relative to its lower left corner
// (x, y). That point, x + originX and y + originY, stays fixed on screen.
void ShapeRenderer::rect(float x, float y, float originX, float originY, float width, float height, float scaleX,
                         float scaleY, float degrees, const Color &c1, const Color &c2, const Color &c3,
                         const Color &c4) {
    checkLineOrFilled(8);
    float cos = MathUtils::cosDeg(degrees);
    float sin = MathUtils::sinDeg(degrees);
    // Corners relative to the origin, so that scaling and rotation leave the origin in place.
    float fx = -originX, fy = -originY, fx2 = width - originX, fy2 = height - originY;
    if (scaleX != 1 || scaleY != 1) {
        fx *= scaleX;
        fy *= scaleY;
        fx2 *= scaleX;
        fy2 *= scaleY;
    }
    float worldOriginX = x + originX, worldOriginY = y + originY;
    float x1 = worldOriginX + cos * fx - sin * fy;
    float y1 = worldOriginY + sin * fx + cos * fy;
    float x2 = worldOriginX + cos * fx2 - sin * fy;
    float y2 = worldOriginY + sin * fx2 + cos * fy;
    float x3 = worldOriginX + cos * fx2 - sin * fy2;
    float y3 = worldOriginY + sin * fx2 + cos * fy2;
    // A rotated rectangle is still a parallelogram, so the fourth corner follows from the other
    // three. A 4 by 2 rectangle at 0, 0 turned by 90 degrees about its corner has (0, 0), (0, 4)
    // and (-2, 4), which gives (-2, 0).
    float x4 = x1 + (x3 - x2);
    float y4 = y3 - (y2 - y1);
    quad(c1.toFloatBits(), x1, y1, c2.toFloatBits(), x2, y2, c3.toFloatBits(), x3, y3, c4.toFloatBits(), x4, y4);
}

void ShapeRenderer::rectLine(float x1, float y1, float x2, float y2, float width) {
    rectLine(x1, y1, x2, y2, width, color_, color_);
}

void ShapeRenderer::rectLine(const Vector2 &p1, const Vector2 &p2, float width) {
    rectLine(p1.x, p1.y, p2.x, p2.y, width);
}

// Builds a rectangle around the segment by moving both ends sideways by half the width.
void ShapeRenderer::rectLine(float x1, float y1, float x2, float y2, float width, const Color &c1, const Color &c2) {
    checkLineOrFilled(8);
    float b1 = c1.toFloatBits(), b2 = c2.toFloatBits();
    // The perpendicular of the segment, scaled to length one. From (0, 0) to (10, 0) with width 2
    // it is (0, -1), so the long sides lie at y = -1 and y = 1. t refers to the shared scratch
    // vector tmp_, so it must be read before tmp_ is used again.
    Vector2 &t = tmp_.set(y2 - y1, x1 - x2).nor();
    width *= 0.5f;
    float tx = t.x * width, ty = t.y * width;
    if (shapeType_ == Type::Line) {
        vertex(b1, x1 + tx, y1 + ty, 0);
        vertex(b1, x1 - tx, y1 - ty, 0);
        vertex(b2, x2 + tx, y2 + ty, 0);
        vertex(b2, x2 - tx, y2 - ty, 0);
        vertex(b2, x2 + tx, y2 + ty, 0);
        vertex(b1, x1 + tx, y1 + ty, 0);
        vertex(b2, x2 - tx, y2 - ty, 0);
        vertex(b1, x1 - tx, y1 - ty, 0);
    } else {
        vertex(b1, x1 + tx, y1 + ty, 0);
        vertex(b1, x1 - tx, y1 - ty, 0);
        vertex(b2, x2 + tx, y2 + ty, 0);
        vertex(b2, x2 - tx, y2 - ty, 0);
        vertex(b2, x2 + tx, y2 + ty, 0);
        vertex(b1, x1 - tx, y1 - ty, 0);
    }
}

// (x, y, z) is the lower left corner of the front face, and the box reaches from there towards
// smaller z: z = 0 with depth 2 puts the back face at -2.
void ShapeRenderer::box(float x, float y, float z, float width, float height, float depth) {
    depth = -depth;
    float c = color_.toFloatBits();
    // 12 edges of 2 vertices, or 6 faces of 2 triangles. In point mode the larger count is asked
    // for, and the branch below reads shapeType_ again because check() may have changed it to
    // lines.
    checkLineOrFilled(shapeType_ == Type::Line ? 24 : 36);
    float w = width, h = height, d = z + depth;
    if (shapeType_ == Type::Line) {
        float edges[12][6] = {{x, y, z, x + w, y, z},
                              {x + w, y, z, x + w, y, d},
                              {x + w, y, d, x, y, d},
                              {x, y, d, x, y, z},
                              {x, y, z, x, y + h, z},
                              {x, y + h, z, x + w, y + h, z},
                              {x + w, y + h, z, x + w, y + h, d},
                              {x + w, y + h, d, x, y + h, d},
                              {x, y + h, d, x, y + h, z},
                              {x + w, y, z, x + w, y + h, z},
                              {x + w, y, d, x + w, y + h, d},
                              {x, y, d, x, y + h, d}};
        for (auto &e : edges) {
            vertex(c, e[0], e[1], e[2]);
            vertex(c, e[3], e[4], e[5]);
        }
    } else {
        float corners[36][3] = {// front
                                {x, y, z},
                                {x + w, y, z},
                                {x + w, y + h, z},
                                {x, y, z},
                                {x + w, y + h, z},
                                {x, y + h, z},
                                // back
                                {x + w, y, d},
                                {x, y, d},
                                {x + w, y + h, d},
                                {x + w, y + h, d},
                                {x, y, d},
                                {x, y + h, d},
                                // left
                                {x, y, d},
                                {x, y, z},
                                {x, y + h, z},
                                {x, y, d},
                                {x, y + h, z},
                                {x, y + h, d},
                                // right
                                {x + w, y, z},
                                {x + w, y, d},
                                {x + w, y + h, d},
                                {x + w, y, z},
                                {x + w, y + h, d},
                                {x + w, y + h, z},
                                // top
                                {x, y + h, z},
                                {x + w, y + h, z},
                                {x + w, y + h, d},
                                {x, y + h, z},
                                {x + w, y + h, d},
                                {x, y + h, d},
                                // bottom
                                {x, y, d},
                                {x + w, y, d},
                                {x + w, y, z},
                                {x, y, d},
                                {x + w, y, z},
                                {x, y, z}};
        for (auto &p : corners)
            vertex(c, p[0], p[1], p[2]);
    }
}

// Two crossing diagonals. size is measured from the centre, so the mark spans twice that in each
// direction.
void ShapeRenderer::x(float x, float y, float size) {
    line(x - size, y - size, x + size, y + size);
    line(x - size, y + size, x + size, y - size);
}

void ShapeRenderer::x(const Vector2 &p, float size) {
    x(p.x, p.y, size);
}

// Chooses the segment count from the cube root of the radius and the share of a full turn: radius
// 8 and 90 degrees give 6 * 2 * 0.25 = 3 segments.
void ShapeRenderer::arc(float x, float y, float radius, float start, float degrees) {
    arc(x, y, radius, start, degrees, atLeastOne(6 * cbrtOf(radius) * (degrees / 360.0f)));
}

// Draws a pie slice, including the two straight sides to the centre. Angles are in degrees,
// counted from the positive x axis. The rim is found by rotating (cx, cy) by a fixed angle per
// segment, so sine and cosine are computed once for the step and once for the start.
void ShapeRenderer::arc(float x, float y, float radius, float start, float degrees, int32_t segments) {
    checkSegments(segments);
    float colorBits = color_.toFloatBits();
    float theta = (TWO_PI * (degrees / 360.0f)) / static_cast<float>(segments);
    float cos = MathUtils::cos(theta);
    float sin = MathUtils::sin(theta);
    float cx = radius * MathUtils::cos(start * 0.017453292f);
    float cy = radius * MathUtils::sin(start * 0.017453292f);
    // The outline adds 2 vertices for the first side, 2 per segment and 2 for the last side; the
    // filled form adds 3 per segment plus a closing triple.
    checkLineOrFilled(shapeType_ == Type::Line ? segments * 2 + 4 : segments * 3 + 3);
    if (shapeType_ == Type::Line) {
        vertex(colorBits, x, y, 0);
        vertex(colorBits, x + cx, y + cy, 0);
        for (int32_t i = 0; i < segments; i++) {
            vertex(colorBits, x + cx, y + cy, 0);
            // The old cx is kept because the rotation of cy needs it after cx has been
            // overwritten.
            float temp = cx;
            cx = cos * cx - sin * cy;
            cy = sin * temp + cos * cy;
            vertex(colorBits, x + cx, y + cy, 0);
        }
        // Starts the side from the end of the arc back to the centre; the vertex after the
        // branches completes it.
        vertex(colorBits, x + cx, y + cy, 0);
    } else {
        for (int32_t i = 0; i < segments; i++) {
            vertex(colorBits, x, y, 0);
            vertex(colorBits, x + cx, y + cy, 0);
            float temp = cx;
            cx = cos * cx - sin * cy;
            cy = sin * temp + cos * cy;
            vertex(colorBits, x + cx, y + cy, 0);
        }
        // Together with the last vertex this makes a triangle of zero area, which covers no pixels
        // but keeps the vertex count a multiple of three.
        vertex(colorBits, x, y, 0);
        vertex(colorBits, x + cx, y + cy, 0);
    }
    vertex(colorBits, x + 0, y + 0, 0);
}

// Radius 8 gives 6 * 2 = 12 segments, and radius 1000 gives about 60, so large circles stay
// affordable.
void ShapeRenderer::circle(float x, float y, float radius) {
    circle(x, y, radius, atLeastOne(6 * cbrtOf(radius)));
}

// Rotates one rim point step by step, as arc() does, but ends on the exact starting point so that
// accumulated rounding leaves no gap. With 12 segments the outline emits 26 vertices and the
// filled form 36.
void ShapeRenderer::circle(float x, float y, float radius, int32_t segments) {
    checkSegments(segments);
    float colorBits = color_.toFloatBits();
    float angle = TWO_PI / static_cast<float>(segments);
    float cos = MathUtils::cos(angle);
    float sin = MathUtils::sin(angle);
    float cx = radius, cy = 0;
    checkLineOrFilled(shapeType_ == Type::Line ? segments * 2 + 2 : segments * 3 + 3);
    if (shapeType_ == Type::Line) {
        for (int32_t i = 0; i < segments; i++) {
            vertex(colorBits, x + cx, y + cy, 0);
            float temp = cx;
            cx = cos * cx - sin * cy;
            cy = sin * temp + cos * cy;
            vertex(colorBits, x + cx, y + cy, 0);
        }
        vertex(colorBits, x + cx, y + cy, 0);
    } else {
        // The last triangle is left out of the loop, because its final corner must be the exact
        // start of the rim rather than a rotated point.
        segments--;
        for (int32_t i = 0; i < segments; i++) {
            vertex(colorBits, x, y, 0);
            vertex(colorBits, x + cx, y + cy, 0);
            float temp = cx;
            cx = cos * cx - sin * cy;
            cy = sin * temp + cos * cy;
            vertex(colorBits, x + cx, y + cy, 0);
        }
        vertex(colorBits, x, y, 0);
        vertex(colorBits, x + cx, y + cy, 0);
    }
    // Shared by both forms: it closes the outline or completes the last triangle.
    vertex(colorBits, x + radius, y + 0, 0);
}

// x and y are the lower left corner of the bounding box, not the centre. The larger half axis
// decides the segment count: 16 by 10 gives 12 * 2 = 24.
void ShapeRenderer::ellipse(float x, float y, float width, float height) {
    ellipse(x, y, width, height, atLeastOne(12 * cbrtOf(std::max(width * 0.5f, height * 0.5f))));
}

void ShapeRenderer::ellipse(float x, float y, float width, float height, int32_t segments) {
    checkSegments(segments);
    checkLineOrFilled(segments * 3);
    float colorBits = color_.toFloatBits();
    float angle = TWO_PI / static_cast<float>(segments);
    float cx = x + width * 0.5f, cy = y + height * 0.5f;
    // Each angle is computed from the index, so rounding does not add up around the rim as it
    // would with repeated rotation.
    auto px = [&](int32_t i) { return cx + MathUtils::cos(static_cast<float>(i) * angle) * width * 0.5f; };
    auto py = [&](int32_t i) { return cy + MathUtils::sin(static_cast<float>(i) * angle) * height * 0.5f; };
    for (int32_t i = 0; i < segments; i++) {
        vertex(colorBits, px(i), py(i), 0);
        // Placed between the two rim points, the centre turns each line pair into a triangle. The
        // outline therefore uses 2 vertices per segment of the 3 reserved.
        if (shapeType_ == Type::Filled) vertex(colorBits, cx, cy, 0);
        vertex(colorBits, px(i + 1), py(i + 1), 0);
    }
}

// The type of the fifth argument selects the overload: a float is a rotation in degrees, while an
// int32_t is a segment count for the unrotated ellipse.
void ShapeRenderer::ellipse(float x, float y, float width, float height, float rotation) {
    ellipse(x, y, width, height, rotation, atLeastOne(12 * cbrtOf(std::max(width * 0.5f, height * 0.5f))));
}

// Rotates each rim point about the centre by hand. Using the transform matrix instead would mark
// it dirty and force a batch restart.
void ShapeRenderer::ellipse(float x, float y, float width, float height, float rotation, int32_t segments) {
    checkSegments(segments);
    checkLineOrFilled(segments * 3);
    float colorBits = color_.toFloatBits();
    float angle = TWO_PI / static_cast<float>(segments);
    float radians = rotation * 3.1415927f / 180.0f;
    float sin = MathUtils::sin(radians);
    float cos = MathUtils::cos(radians);
    float cx = x + width * 0.5f, cy = y + height * 0.5f;
    float x1 = width * 0.5f, y1 = 0;
    for (int32_t i = 0; i < segments; i++) {
        vertex(colorBits, cx + cos * x1 - sin * y1, cy + sin * x1 + cos * y1, 0);
        if (shapeType_ == Type::Filled) vertex(colorBits, cx, cy, 0);
        float x2 = MathUtils::cos(static_cast<float>(i + 1) * angle) * width * 0.5f;
        float y2 = MathUtils::sin(static_cast<float>(i + 1) * angle) * height * 0.5f;
        vertex(colorBits, cx + cos * x2 - sin * y2, cy + sin * x2 + cos * y2, 0);
        // The end of this segment is the start of the next, so each rim point is computed once.
        x1 = x2;
        y1 = y2;
    }
}

// The count grows with the square root of the radius: radius 25 gives 4 * 5 = 20 segments.
void ShapeRenderer::cone(float x, float y, float z, float radius, float height) {
    cone(x, y, z, radius, height, atLeastOne(4 * static_cast<float>(std::sqrt(static_cast<double>(radius)))));
}

// The base circle lies at z around (x, y), and the tip is at z + height. A negative height points
// the cone the other way.
void ShapeRenderer::cone(float x, float y, float z, float radius, float height, int32_t segments) {
    checkSegments(segments);
    // Per segment the outline has a line to the tip and a base edge, plus 2 closing vertices; the
    // filled form has a base and a side triangle. With 20 segments that is 82 or 120 vertices.
    checkLineOrFilled(shapeType_ == Type::Filled ? segments * 6 : segments * 4 + 2);
    float colorBits = color_.toFloatBits();
    float angle = TWO_PI / static_cast<float>(segments);
    float cos = MathUtils::cos(angle);
    float sin = MathUtils::sin(angle);
    float cx = radius, cy = 0;
    if (shapeType_ == Type::Line) {
        for (int32_t i = 0; i < segments; i++) {
            vertex(colorBits, x + cx, y + cy, z);
            vertex(colorBits, x, y, z + height);
            vertex(colorBits, x + cx, y + cy, z);
            float temp = cx;
            cx = cos * cx - sin * cy;
            cy = sin * temp + cos * cy;
            vertex(colorBits, x + cx, y + cy, z);
        }
        vertex(colorBits, x + cx, y + cy, z);
    } else {
        // As in circle(), the last segment is drawn after the loop so that it ends on the exact
        // starting point.
        segments--;
        for (int32_t i = 0; i < segments; i++) {
            vertex(colorBits, x, y, z);
            vertex(colorBits, x + cx, y + cy, z);
            // Both old coordinates are kept, because the side triangle below needs the previous
            // rim point again after the rotation.
            float temp = cx, temp2 = cy;
            cx = cos * cx - sin * cy;
            cy = sin * temp + cos * cy;
            vertex(colorBits, x + cx, y + cy, z);
            vertex(colorBits, x + temp, y + temp2, z);
            vertex(colorBits, x + cx, y + cy, z);
            vertex(colorBits, x, y, z + height);
        }
        vertex(colorBits, x, y, z);
        vertex(colorBits, x + cx, y + cy, z);
    }
    vertex(colorBits, x + radius, y + 0, z);
    // The filled base is complete by now; this adds the last side triangle, which the loop left
    // out.
    if (shapeType_ != Type::Line) {
        vertex(colorBits, x + cx, y + cy, z);
        vertex(colorBits, x + radius, y + 0, z);
        vertex(colorBits, x, y, z + height);
    }
}

// Closed outline, lines only. offset and count are in floats, not points, so 6 floats are three
// points. Each point starts one edge of two vertices, which makes the vertex count equal to count.
void ShapeRenderer::polygon(std::span<const float> vertices, int32_t offset, int32_t count) {
    if (count < 6) throw ArgumentException("Polygons must contain at least 3 points.");
    if (count % 2 != 0) throw ArgumentException("Polygons must have an even number of vertices.");
    // The negative offset is tested first because the cast would wrap it: with 64-bit sizes, -2
    // and a count of 6 would add up to 4 and pass. The sum is taken as size_t so that it can't
    // overflow int32_t.
    if (offset < 0 || static_cast<size_t>(offset) + static_cast<size_t>(count) > vertices.size())
        throw IndexException("Range [" + toText(offset) + ", " + toText(offset) + " + " + toText(count) +
                             ") out of bounds for length " + toText(static_cast<int32_t>(vertices.size())));
    check(Type::Line, nullptr, count);
    float colorBits = color_.toFloatBits();
    float firstX = vertices[size_t(offset)], firstY = vertices[size_t(offset) + 1];
    for (int32_t i = offset, n = offset + count; i < n; i += 2) {
        float x1 = vertices[size_t(i)], y1 = vertices[size_t(i) + 1];
        // The last point connects back to the first. With offset 2 and count 6, n is 8, and at i =
        // 6 the next index would lie beyond the range, so firstX and firstY are used.
        float x2 = i + 2 >= n ? firstX : vertices[size_t(i) + 2];
        float y2 = i + 2 >= n ? firstY : vertices[size_t(i) + 3];
        vertex(colorBits, x1, y1, 0);
        vertex(colorBits, x2, y2, 0);
    }
}

// Like polygon(), but left open, so two points (4 floats) are enough.
void ShapeRenderer::polyline(std::span<const float> vertices, int32_t offset, int32_t count) {
    if (count < 4) throw ArgumentException("Polylines must contain at least 2 points.");
    if (count % 2 != 0) throw ArgumentException("Polylines must have an even number of vertices.");
    if (offset < 0 || static_cast<size_t>(offset) + static_cast<size_t>(count) > vertices.size())
        throw IndexException("Range [" + toText(offset) + ", " + toText(offset) + " + " + toText(count) +
                             ") out of bounds for length " + toText(static_cast<int32_t>(vertices.size())));
    check(Type::Line, nullptr, count);
    float colorBits = color_.toFloatBits();
    // Stops one point early, as each step also reads the point after it. 6 floats give 2 segments,
    // or 4 vertices, within the count reserved.
    for (int32_t i = offset, n = offset + count - 2; i < n; i += 2) {
        vertex(colorBits, vertices[size_t(i)], vertices[size_t(i) + 1], 0);
        vertex(colorBits, vertices[size_t(i) + 2], vertices[size_t(i) + 3], 0);
    }
}

// Does not close an open batch, so call end() first if pending vertices should still be drawn.
void ShapeRenderer::dispose() {
    renderer_->dispose();
}

} // namespace vuz
