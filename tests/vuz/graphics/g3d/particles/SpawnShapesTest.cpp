/*
 * Checks where the particle spawn shapes put their points, and that copies and Json keep their
 * settings. A primitive shape is given its dimensions, started, and then asked for points with
 * spawn(), which writes into the vector passed to it. Mesh shapes take a mesh instead, and the
 * weighted one is prepared with init() before it spawns. Tests that depend on random draws seed
 * the generator first, either to replay the same numbers or to keep the counts repeatable.
 */
#include "vuz/graphics/g3d/particles/values/PrimitiveSpawnShapeValue.h"

#include <gtest/gtest.h>

#include "ParticleFixtures.h"
#include "support/ErrorMessage.h"
#include "support/gl/GLContext.h"
#include "vuz/graphics/Mesh.h"
#include "vuz/graphics/VertexAttribute.h"
#include "vuz/graphics/VertexAttributes.h"
#include "vuz/graphics/g3d/particles/values/MeshSpawnShapeValue.h"

namespace vuz::particles {
namespace {

using test::sameVector;

TEST(SpawnShapesTest, APointShapeSpawnsItsExtents) {
    PointSpawnShapeValue point;
    Vector3 v(9, 9, 9);
    // The vector starts at 9, 9, 9, so a zero result shows that spawn() overwrites it rather than
    // adding to it.
    EXPECT_TRUE(sameVector(point.spawn(v, 0), Vector3(0, 0, 0)));
    point.setDimensions(1, 2, 3);
    point.start();
    EXPECT_TRUE(sameVector(point.spawn(v, 0.5f), Vector3(1, 2, 3)));
    // A relative extent takes its high value itself as the span.
    point.getSpawnWidth().setLow(1);
    point.getSpawnWidth().setRelative(true);
    point.start();
    // Low is 1 and high is 1, so the relative span gives 1 + 1 = 2. Taken as an absolute high, the
    // same settings would give 1.
    EXPECT_EQ(point.spawn(v, 0).x, 2);
    point.setActive(false);
    EXPECT_TRUE(point.getSpawnDepth().isActive());
}

TEST(SpawnShapesTest, OnlyActiveOffsetsDrawAfterTheShape) {
    PointSpawnShapeValue point;
    point.yOffsetValue->setActive(true);
    point.yOffsetValue->setLow(10, 20);
    test::seed(4);
    Vector3 v;
    point.spawn(v, 0);
    // Reseeding replays the draw that spawn() made. With r as the first number after the seed, the
    // offset between 10 and 20 is 10 + 10 * r; a draw for the inactive x offset would have used up
    // r before y was reached.
    test::seed(4);
    const float r = MathUtils::random();
    EXPECT_FLOAT_EQ(v.y, 10 + 10 * r);
    EXPECT_EQ(v.x, 0);
    EXPECT_EQ(v.z, 0);
}

TEST(SpawnShapesTest, PrimitiveShapesStayOnTheirSurfaces) {
    test::seed(21);
    Vector3 v;
    RectangleSpawnShapeValue flat; // width 0: an x face gives a corner
    flat.setEdges(true);
    flat.setDimensions(0, 2, 4);
    flat.start();
    int xFaces = 0;
    for (int i = 0; i < 200; i++) {
        flat.spawn(v, 0);
        // The box is centred on the origin, so heights run to 2 / 2 = 1 and depths to 4 / 2 = 2. A
        // corner has both at their limit.
        if (v.x == 0 && std::abs(v.y) == 1 && std::abs(v.z) == 2) xFaces++;
        EXPECT_TRUE(std::abs(v.y) <= 1 && std::abs(v.z) <= 2);
    }
    EXPECT_GT(xFaces, 0);

    for (auto side : {PrimitiveSpawnShapeValue::SpawnSide::top, PrimitiveSpawnShapeValue::SpawnSide::bottom}) {
        EllipseSpawnShapeValue ellipse;
        ellipse.setSide(side);
        ellipse.setEdges(true);
        ellipse.setDimensions(2, 2, 2);
        ellipse.start();
        for (int i = 0; i < 100; i++) {
            ellipse.spawn(v, 0);
            EXPECT_TRUE(side == PrimitiveSpawnShapeValue::SpawnSide::top ? v.y >= -1e-6f : v.y <= 1e-6f) << v.y;
            // Dimensions of 2 make a sphere of radius 1, and with edges on the points must lie on
            // its surface, hence a length of 1.
            EXPECT_NEAR(v.len(), 1, 2e-3);
        }
    }

    CylinderSpawnShapeValue cylinder;
    cylinder.setEdges(true);
    cylinder.setDimensions(0, 2, 6);
    cylinder.start();
    for (int i = 0; i < 50; i++) {
        cylinder.spawn(v, 0);
        EXPECT_NEAR(v.x, 0, 1e-6);
        // With no width the ellipse of the cylinder shrinks to a line along z. Edge points are
        // expected at its two ends, 6 / 2 = 3 from the centre, not spread between them.
        EXPECT_NEAR(std::abs(v.z), 3, 1e-3);
    }
}

TEST(SpawnShapesTest, ACopyHasEqualSettings) {
    EllipseSpawnShapeValue ellipse;
    ellipse.setSide(PrimitiveSpawnShapeValue::SpawnSide::bottom);
    ellipse.setEdges(true);
    ellipse.setDimensions(3, 4, 5);
    ellipse.zOffsetValue->setLow(7);
    auto copy = std::static_pointer_cast<EllipseSpawnShapeValue>(ellipse.copy());
    EXPECT_EQ(copy->getSide(), PrimitiveSpawnShapeValue::SpawnSide::bottom);
    EXPECT_TRUE(copy->isEdges());
    EXPECT_EQ(copy->getSpawnHeight().getHighMax(), 4);
    EXPECT_EQ(copy->zOffsetValue->getLowMax(), 7);
    // The pointers must differ: a copy that shared its value objects would change along with the
    // original.
    EXPECT_NE(copy->spawnWidthValue, ellipse.spawnWidthValue);

    Json json;
    const std::string text = json.toJson(box(copy), Class::of<SpawnShapeValue>());
    // Writing against the base type makes the text name the concrete class, which the reader needs
    // to build an ellipse again.
    EXPECT_TRUE(text.starts_with("{class:vuz::particles::EllipseSpawnShapeValue,active:false,xOffsetValue:")) << text;
    EXPECT_TRUE(text.ends_with("edges:true,side:bottom}")) << text;
    auto back = unbox<Ref<EllipseSpawnShapeValue>>(json.fromJson(Class::of<SpawnShapeValue>(), text));
    EXPECT_EQ(json.toJson(box(back), Class::of<SpawnShapeValue>()), text);
}

// Owns the meshes of a test. The destructor's body runs before the members are destroyed, so the
// meshes are disposed while the GL context still exists.
class MeshSpawnShapesTest : public ::testing::Test {
protected:
    ~MeshSpawnShapesTest() override {
        for (auto &mesh : meshes_)
            mesh->dispose();
    }
    // Builds a mesh from three floats per vertex, so nine floats make one triangle. Empty indices
    // leave the mesh unindexed. The fixture disposes the result, so a test must not.
    Ref<Mesh> mesh(std::vector<float> positions, std::vector<int16_t> indices = {}) {
        auto attrs = make<VertexAttributes>(std::vector<Ref<VertexAttribute>>{VertexAttribute::Position()});
        auto result =
            make<Mesh>(true, static_cast<int32_t>(positions.size() / 3), static_cast<int32_t>(indices.size()), attrs);
        result->setVertices(positions);
        if (!indices.empty()) result->setIndices(indices);
        meshes_.push_back(result);
        return result;
    }
    vuz::test::GLContext gl;

private:
    std::vector<Ref<Mesh>> meshes_;
};

// Inside the triangle (0,0)-(1,0)-(0,1) of the z = 0 plane.
bool inUnitTriangle(const Vector3 &v) {
    // The comparison with z = 0 can be exact because the three corners all have z = 0, while x and
    // y allow for rounding.
    return v.x >= -1e-6f && v.y >= -1e-6f && v.x + v.y <= 1 + 1e-5f && v.z == 0;
}

TEST_F(MeshSpawnShapesTest, PickedPointsLieInsideTheTriangle) {
    test::seed(2);
    Vector3 v;
    for (int i = 0; i < 500; i++)
        ASSERT_TRUE(inUnitTriangle(MeshSpawnShapeValue::Triangle::pick(0, 0, 0, 1, 0, 0, 0, 1, 0, v))) << v.toString();
    // The fold reuses the two draws: the generator advanced by exactly two per pick.
    test::seed(2);
    MeshSpawnShapeValue::Triangle::pick(0, 0, 0, 1, 0, 0, 0, 1, 0, v);
    const float third = MathUtils::random();
    test::seed(2);
    MathUtils::random();
    MathUtils::random();
    EXPECT_EQ(MathUtils::random(), third);

    UnweightedMeshSpawnShapeValue unindexed;
    unindexed.setMesh(mesh({0, 0, 0, 1, 0, 0, 0, 1, 0}));
    for (int i = 0; i < 100; i++)
        ASSERT_TRUE(inUnitTriangle(unindexed.spawn(v, 0)));
    auto copy = std::static_pointer_cast<UnweightedMeshSpawnShapeValue>(unindexed.copy());
    EXPECT_EQ(copy->vertices, unindexed.vertices);
}

TEST_F(MeshSpawnShapesTest, WeightsUseTheTrueAreaAndFallBackToUniform) {
    // A triangle standing in the x-z plane (no x-y area) four times the area of a flat one.
    WeightMeshSpawnShapeValue weighted;
    weighted.setMesh(mesh({0, 0, 0, 1, 0, 0, 0, 1, 0, 5, 0, 0, 7, 0, 0, 5, 0, 2}, {0, 1, 2, 3, 4, 5}));
    weighted.init();
    test::seed(8);
    Vector3 v;
    int standing = 0;
    for (int i = 0; i < 1000; i++)
        if (weighted.spawn(v, 0).x >= 5) standing++;
    // The flat triangle has area 0.5 and the standing one 2 * 2 / 2 = 2, so the latter should get
    // 2 / 2.5 = 80% of 1000 points. Its corners start at x = 5, which tells the two apart.
    EXPECT_NEAR(standing, 800, 60);

    // Every triangle edge-on to x-y and one degenerate mesh: uniform among triangles, no division by zero.
    WeightMeshSpawnShapeValue vertical;
    vertical.setMesh(mesh({0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1}, {0, 1, 2, 3, 4, 5}));
    vertical.init();
    int second = 0;
    for (int i = 0; i < 1000; i++)
        if (vertical.spawn(v, 0).x == 1) second++;
    // Both triangles have collapsed to a point, one at the origin and one at (1, 1, 1). The total
    // area is 0, so each should be picked about half the time.
    EXPECT_NEAR(second, 500, 60);
}

TEST_F(MeshSpawnShapesTest, AShapeWithoutATriangleIsRefusedAtInit) {
    const struct {
        Ref<Mesh> mesh;
        std::string error;
    } cases[] = {
        {nullptr, "The mesh spawn shape has no mesh"}, // as reloaded when its mesh had no model
        {mesh({0, 0, 0, 1, 0, 0}), "The mesh spawn shape's mesh has no triangle"},
        {mesh({0, 0, 0, 1, 0, 0, 0, 1, 0}, {0, 1}), "The mesh spawn shape's mesh has no triangle"},
    };
    for (const auto &c : cases) {
        UnweightedMeshSpawnShapeValue unweighted;
        WeightMeshSpawnShapeValue weighted;
        for (MeshSpawnShapeValue *shape :
             {static_cast<MeshSpawnShapeValue *>(&unweighted), static_cast<MeshSpawnShapeValue *>(&weighted)}) {
            // A null mesh is not passed to setMesh(), so that case tests a shape which never
            // received one. The third case has three vertices but two indices: for an indexed mesh
            // the indices decide whether there is a triangle.
            if (c.mesh) shape->setMesh(c.mesh);
            EXPECT_EQ(vuz::test::errorMessageOf([&] { shape->init(); }), c.error);
        }
    }
    WeightMeshSpawnShapeValue one;
    one.setMesh(mesh({0, 0, 0, 1, 0, 0, 0, 1, 0}));
    // One unindexed triangle is the smallest mesh accepted; an exception here would fail the test.
    one.init();
}

TEST_F(MeshSpawnShapesTest, AMeshWithoutPositionsIsRefused) {
    auto attrs = make<VertexAttributes>(std::vector<Ref<VertexAttribute>>{VertexAttribute::Normal()});
    auto normals = make<Mesh>(true, 3, 0, attrs);
    UnweightedMeshSpawnShapeValue shape;
    EXPECT_EQ(vuz::test::errorMessageOf([&] { shape.setMesh(normals); }), "Mesh vertices must have Usage.Position");
    // The refusal comes before the mesh is stored, so a failed setMesh() leaves the shape without
    // one.
    EXPECT_EQ(shape.mesh, nullptr);
    normals->dispose();
}

} // namespace
} // namespace vuz::particles
