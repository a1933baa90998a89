#pragma once
// Draws points, lines and filled shapes in 2D and 3D with a current colour and a projection and transform,
// batched into an immediate-mode renderer until the shape type or the matrices change, room runs out, or the
// caller flushes or ends.
//
//     shapes->begin(ShapeRenderer::ShapeType::Filled);
//     shapes->rect(0, 0, 10, 10);
//     shapes->end();

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "vuz/graphics/Color.h"
#include "vuz/math/Matrix4.h"
#include "vuz/math/Vector2.h"
#include "vuz/utils/Disposable.h"
#include "vuz/utils/Object.h"

namespace vuz {

class ImmediateModeRenderer;
class ImmediateModeRenderer20;
class ShaderProgram;
class Vector3;

class ShapeRenderer : public Object, public Disposable {
public:
    enum class ShapeType { Point, Line, Filled };
    static std::vector<ShapeType> values();
    static ShapeType valueOf(std::string_view name);
    static std::string_view nameOf(ShapeType type);
    // GL_POINTS, GL_LINES or GL_TRIANGLES.
    static int32_t getGlType(ShapeType type);

    // Size of points drawn in line or filled batches and width of lines drawn in filled batches.
    float defaultRectLineWidth = 0.75f;

    // Construction: the projection covers the graphics service's surface.
    ShapeRenderer() : ShapeRenderer(5000) {}
    explicit ShapeRenderer(int32_t maxVertices) : ShapeRenderer(maxVertices, nullptr) {}
    // A given program stays the caller's.
    ShapeRenderer(int32_t maxVertices, const Ref<ShaderProgram> &defaultShader);

    // Colour and matrices; the live objects are returned, changes take effect at the next batch.
    void setColor(const Color &color) { color_.set(color); }
    void setColor(float r, float g, float b, float a) { color_.set(r, g, b, a); }
    Color &getColor() { return color_; }
    void updateMatrices() { matrixDirty_ = true; }
    void setProjectionMatrix(const Matrix4 &matrix);
    Matrix4 &getProjectionMatrix() { return projectionMatrix_; }
    void setTransformMatrix(const Matrix4 &matrix);
    Matrix4 &getTransformMatrix() { return transformMatrix_; }
    void identity();
    void translate(float x, float y, float z);
    void rotate(float axisX, float axisY, float axisZ, float degrees);
    void scale(float scaleX, float scaleY, float scaleZ);
    void setAutoShapeType(bool autoShapeType) { autoShapeType_ = autoShapeType; }

    // Batches.
    void begin();
    void begin(ShapeType type);
    void set(ShapeType type);
    void end();
    void flush();
    // The open batch's type; meaningless when isDrawing() is false.
    ShapeType getCurrentType() const { return shapeType_; }
    bool isDrawing() const { return drawing_; }
    ImmediateModeRenderer &getRenderer();

    // Shapes.
    void point(float x, float y, float z);
    void line(float x, float y, float z, float x2, float y2, float z2);
    void line(const Vector3 &v0, const Vector3 &v1);
    void line(float x, float y, float x2, float y2);
    void line(const Vector2 &v0, const Vector2 &v1);
    void line(float x, float y, float x2, float y2, const Color &c1, const Color &c2);
    void line(float x, float y, float z, float x2, float y2, float z2, const Color &c1, const Color &c2);
    void curve(float x1, float y1, float cx1, float cy1, float cx2, float cy2, float x2, float y2, int32_t segments);
    void triangle(float x1, float y1, float x2, float y2, float x3, float y3);
    void triangle(float x1, float y1, float x2, float y2, float x3, float y3, const Color &c1, const Color &c2,
                  const Color &c3);
    void rect(float x, float y, float width, float height);
    void rect(float x, float y, float width, float height, const Color &c1, const Color &c2, const Color &c3,
              const Color &c4);
    void rect(float x, float y, float originX, float originY, float width, float height, float scaleX, float scaleY,
              float degrees);
    void rect(float x, float y, float originX, float originY, float width, float height, float scaleX, float scaleY,
              float degrees, const Color &c1, const Color &c2, const Color &c3, const Color &c4);
    void rectLine(float x1, float y1, float x2, float y2, float width);
    void rectLine(float x1, float y1, float x2, float y2, float width, const Color &c1, const Color &c2);
    void rectLine(const Vector2 &p1, const Vector2 &p2, float width);
    void box(float x, float y, float z, float width, float height, float depth);
    void x(float x, float y, float size);
    void x(const Vector2 &p, float size);
    void arc(float x, float y, float radius, float start, float degrees);
    void arc(float x, float y, float radius, float start, float degrees, int32_t segments);
    void circle(float x, float y, float radius);
    void circle(float x, float y, float radius, int32_t segments);
    void ellipse(float x, float y, float width, float height);
    void ellipse(float x, float y, float width, float height, int32_t segments);
    void ellipse(float x, float y, float width, float height, float rotation);
    void ellipse(float x, float y, float width, float height, float rotation, int32_t segments);
    void cone(float x, float y, float z, float radius, float height);
    void cone(float x, float y, float z, float radius, float height, int32_t segments);
    void polygon(std::span<const float> vertices, int32_t offset, int32_t count);
    void polygon(std::span<const float> vertices) { polygon(vertices, 0, static_cast<int32_t>(vertices.size())); }
    void polyline(std::span<const float> vertices, int32_t offset, int32_t count);
    void polyline(std::span<const float> vertices) { polyline(vertices, 0, static_cast<int32_t>(vertices.size())); }

    void dispose() override;

protected:
    // Opens room for a shape of vertexCount vertices of the preferred type (or the other one, when given),
    // switching or restarting the batch as needed.
    void check(ShapeType preferred, const ShapeType *other, int32_t vertexCount);

private:
    Ref<ImmediateModeRenderer20> renderer_;
    bool matrixDirty_ = false;
    Matrix4 projectionMatrix_;
    Matrix4 transformMatrix_;
    Matrix4 combinedMatrix_;
    Vector2 tmp_;
    Color color_{1, 1, 1, 1};
    ShapeType shapeType_ = ShapeType::Line;
    bool drawing_ = false;
    bool autoShapeType_ = false;

    void vertex(float colorBits, float x, float y, float z);
    // The outline or the two triangles of the corners 1 to 4, each with its packed colour.
    void quad(float b1, float x1, float y1, float b2, float x2, float y2, float b3, float x3, float y3, float b4,
              float x4, float y4);
    void checkLineOrFilled(int32_t vertexCount);
    static void checkSegments(int32_t segments);
};

} // namespace vuz
