// The geometry operations of Mesh: bounds, radius, transforms and copies.
#include "vuz/graphics/Mesh.h"

#include <gtest/gtest.h>

#include "support/ErrorMessage.h"
#include "support/RecordingApplication.h"
#include "support/gl/GLContext.h"
#include "vuz/math/Matrix4.h"
#include "vuz/math/collision/BoundingBox.h"

namespace vuz {
namespace {

using test::errorMessageOf;
using Usage = VertexAttributes::Usage;

// Gives each test an application, a GL context and a mesh helper. TearDown disposes the helper's
// meshes while the context member is still alive; copies made by a test are not in that list, so
// the test disposes them itself.
class MeshGeometryTest : public ::testing::Test {
protected:
    test::RecordingApplication app;
    test::GLContext context{test::GLContext::ES2};

    // Positions of n components, then one more float per vertex.
    Ref<Mesh> mesh(int components, std::vector<float> vertices, std::vector<int16_t> indices = {}) {
        auto layout = make<VertexAttributes>(
            std::vector<Ref<VertexAttribute>>{make<VertexAttribute>(Usage::Position, components, "a_position"),
                                              make<VertexAttribute>(Usage::TexCoords, 1, "a_texCoord0")});
        // The extra float makes the stride components + 1: six floats with two components are 6 /
        // 3 = 2 vertices.
        int32_t count = static_cast<int32_t>(vertices.size()) / (components + 1);
        auto made = make<Mesh>(true, count, static_cast<int32_t>(indices.size()), layout);
        made->setVertices(vertices);
        if (!indices.empty()) made->setIndices(indices);
        meshes_.push_back(made);
        return made;
    }
    std::vector<float> vertices(Mesh &m) {
        // getVertexSize is in bytes, so the division by 4 turns the total into floats.
        std::vector<float> out(static_cast<size_t>(m.getNumVertices() * m.getVertexSize() / 4));
        m.getVertices(out);
        return out;
    }
    void TearDown() override {
        for (auto &m : meshes_)
            m->dispose();
    }

private:
    std::vector<Ref<Mesh>> meshes_;
};

TEST_F(MeshGeometryTest, BoundsFollowIndicesReadUnsigned) {
    // Positions with two components count as having z = 0.
    auto flat = mesh(2, {1, 2, 0, -3, 4, 0});
    BoundingBox box = flat->calculateBoundingBox();
    EXPECT_TRUE(box.min.equals(Vector3(-3, 2, 0))) << box.min.toString();
    EXPECT_TRUE(box.max.equals(Vector3(1, 4, 0))) << box.max.toString();

    std::vector<float> many(40001 * 4, 0.0f);
    // This is the x of vertex 40000, an index that turns into -25536 as int16_t; only an unsigned
    // reading finds the 7.
    many[40000 * 4] = 7;
    auto big = mesh(3, many, {static_cast<int16_t>(40000), 0, 1, 1, 0, 2});
    big->calculateBoundingBox(box, 0, 3);
    EXPECT_EQ(box.max.x, 7);
    EXPECT_EQ(big->calculateRadius(0, 0, 0), 7);
    // Offset 4 plus count 3 ends at 7, past the 6 indices.
    EXPECT_EQ(errorMessageOf([&] { big->extendBoundingBox(box, 4, 3); }),
              "Invalid part specified ( offset=4, count=3, max=6 )");
    EXPECT_EQ(errorMessageOf([&] { flat->calculateRadius(0, 0, 0); }), "Not enough indices");
}

TEST_F(MeshGeometryTest, IndexPastTheVerticesIsRefused) {
    auto m = mesh(3, {0, 0, 0, 0, 1, 1, 1, 0}, {0, 1, 5});
    BoundingBox box;
    EXPECT_EQ(errorMessageOf([&] { m->calculateBoundingBox(box, 0, 3); }), "Index 5 outside the 2 vertices");
    // Merging duplicates looks vertices up by index, so copy needs the same check as the bounds.
    EXPECT_EQ(errorMessageOf([&] { m->copy(false, true, {}); }), "Index 5 outside the 2 vertices");
}

TEST_F(MeshGeometryTest, ScaleAndTransformTouchPositionsOnly) {
    auto m = mesh(2, {1, 1, 9, 2, 2, 9});
    // The third factor has no component to act on here, and the 9s are texture coordinates that
    // must stay as they are.
    m->scale(2, 3, 4);
    EXPECT_EQ(vertices(*m), (std::vector<float>{2, 3, 9, 4, 6, 9}));
    m->transform(Matrix4().setToTranslation(1, 2, 3));
    EXPECT_EQ(vertices(*m), (std::vector<float>{3, 5, 9, 5, 8, 9}));
    std::vector<float> raw(6);
    EXPECT_EQ(errorMessageOf([&] { Mesh::transform(Matrix4(), raw, 3, 2, 2, 0, 1); }), "");
    // This overload counts the vertex size in floats, not bytes: (1 + 2) * 3 is 9, more than the 6
    // in raw.
    EXPECT_EQ(errorMessageOf([&] { Mesh::transform(Matrix4(), raw, 3, 0, 2, 1, 2); }),
              "start = 1, count = 2, vertexSize = 3, length = 6");
}

TEST_F(MeshGeometryTest, CopyMergesDuplicateVertices) {
    // Vertices 0 and 2 agree in every float, the texture coordinate included, so index 2 becomes 0
    // and the old vertex 3 moves down to 2.
    auto quad = mesh(3, {0, 0, 0, 5, 1, 0, 0, 6, 0, 0, 0, 5, 0, 1, 0, 8}, {0, 1, 2, 2, 3, 0});
    auto copy = quad->copy(false, true, {});
    EXPECT_EQ(copy->getNumVertices(), 3);
    std::vector<int16_t> indices(6);
    copy->getIndices(indices);
    EXPECT_EQ(indices, (std::vector<int16_t>{0, 1, 0, 0, 2, 0}));
    copy->dispose();
}

TEST_F(MeshGeometryTest, FilteredCopyKeepsTheChosenAttributes) {
    int32_t position[] = {Usage::Position};
    auto indexed = mesh(3, {1, 2, 3, 9, 4, 5, 6, 9}, {1, 0, 1});
    auto copy = indexed->copy(false, false, position);
    EXPECT_EQ(copy->getVertexSize(), 12);
    // With no merging asked for, the filtered copy is written out in index order 1, 0, 1, so two
    // vertices become three.
    EXPECT_EQ(vertices(*copy), (std::vector<float>{4, 5, 6, 1, 2, 3, 4, 5, 6}));
    copy->dispose();

    // Without indices every vertex is cut down, not just the first floats taken.
    auto plain = mesh(3, {1, 2, 3, 9, 4, 5, 6, 9});
    copy = plain->copy(false, false, position);
    EXPECT_EQ(vertices(*copy), (std::vector<float>{1, 2, 3, 4, 5, 6}));
    copy->dispose();
}

} // namespace
} // namespace vuz
