/*
 * Draws small triangles through Mesh and reads pixels back, to show that vertex and index data
 * reach GL through each kind of store. The parameterised tests run the same steps over client
 * arrays, buffer objects and vertex array objects; the others cover index ranges, copying out, the
 * per-application list of managed meshes and the rules for replacing a store's buffer. The
 * fixtures bind one pass-through shader before each test, and meshes are disposed while the
 * context is still up.
 */
#include "vuz/graphics/Mesh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "support/ErrorMessage.h"
#include "support/RecordingApplication.h"
#include "support/gl/GLContext.h"
#include "vuz/Vuz.h"
#include "vuz/graphics/Color.h"
#include "vuz/graphics/GL20.h"
#include "vuz/graphics/glutils/IndexBufferObject.h"
#include "vuz/graphics/glutils/ShaderProgram.h"
#include "vuz/graphics/glutils/VertexBufferObject.h"
#include "vuz/math/Matrix4.h"
#include "vuz/math/collision/BoundingBox.h"
#include "vuz/utils/BufferUtils.h"

namespace vuz {
namespace {

using test::errorMessageOf;
using test::GLContext;
using VertexDataType = Mesh::VertexDataType;

// Packed vertex colours carry alpha 254 of 255.
constexpr uint32_t MESH_RED = 0xff0000feu;
// GL clears to transparent black by default, and no test here sets another clear colour.
constexpr uint32_t NONE = 0x00000000u;

// Passes positions straight on as clip coordinates, so -1 to 1 spans the target and no matrix is
// needed. GL fills in z = 0 and w = 1 for the two-component positions.
Ref<ShaderProgram> colorShader() {
    return make<ShaderProgram>("attribute vec4 a_position;\nattribute vec4 a_color;\nvarying vec4 v_color;\n"
                               "void main() { v_color = a_color; gl_Position = a_position; }\n",
                               "precision mediump float;\nvarying vec4 v_color;\n"
                               "void main() { gl_FragColor = v_color; }\n");
}

// A vertex is three floats, or 12 bytes: x, y and a colour packed into the bits of one float. The
// tests count their offsets and capacities by this layout.
Ref<VertexAttributes> positionAndColor() {
    return make<VertexAttributes>(std::vector<Ref<VertexAttribute>>{
        make<VertexAttribute>(VertexAttributes::Usage::Position, 2, "a_position"), VertexAttribute::ColorPacked()});
}

// The lower-left half of the target, in red, as x, y, packed colour.
std::vector<float> redTriangle() {
    float red = Color::RED.toFloatBits();
    return {-1, -1, red, 1, -1, red, -1, 1, red};
}

// Pairs a store with the context version it runs on, since vertex array objects need ES3.
struct StoreCase {
    VertexDataType type;
    GLContext::Version version;
};

// The order of the members matters: the shader is compiled during construction and needs the
// context declared before it. TearDown disposes the shader before the members are destroyed, while
// that context still exists.
class MeshStoreTest : public ::testing::TestWithParam<StoreCase> {
protected:
    test::RecordingApplication app;
    GLContext context{GetParam().version};
    Ref<ShaderProgram> shader = colorShader();

    void SetUp() override { shader->bind(); }
    void TearDown() override { shader->dispose(); }
};

TEST_P(MeshStoreTest, DrawsWithAndWithoutIndices) {
    for (bool indexed : {false, true}) {
        SCOPED_TRACE(indexed ? "indexed" : "plain");
        // There is room for 4 vertices but 3 are set, so the count checked below must follow the
        // data and not the capacity.
        auto mesh = make<Mesh>(GetParam().type, true, 4, indexed ? 3 : 0, positionAndColor());
        auto vertices = redTriangle();
        mesh->setVertices(vertices);
        if (indexed) mesh->setIndices(std::vector<int16_t>{0, 1, 2});
        // Without this clear the second pass could succeed on the pixels left by the first.
        Vuz::gl->glClear(GL20::GL_COLOR_BUFFER_BIT);
        mesh->render(*shader, GL20::GL_TRIANGLES);
        EXPECT_EQ(context.pixel(2, 2), MESH_RED);
        EXPECT_EQ(context.pixel(13, 13), NONE);
        EXPECT_EQ(mesh->getNumVertices(), 3);
        mesh->dispose();
    }
}

TEST_P(MeshStoreTest, UpdatedVerticesReachTheNextDraw) {
    auto mesh = make<Mesh>(GetParam().type, false, 3, 0, positionAndColor());
    auto vertices = redTriangle();
    mesh->setVertices(vertices);
    // Drawing once first means the old vertices have already been used, so the update has to
    // replace data that GL has seen.
    mesh->render(*shader, GL20::GL_TRIANGLES);
    // Turn the triangle into the upper-right half.
    float corner[] = {1, 1};
    // The offset counts floats: x and y of vertex 0 go from (-1, -1) to (1, 1), and its colour and
    // the other two vertices stay.
    mesh->updateVertices(0, corner);
    Vuz::gl->glClear(GL20::GL_COLOR_BUFFER_BIT);
    mesh->render(*shader, GL20::GL_TRIANGLES);
    EXPECT_EQ(context.pixel(2, 2), NONE);
    EXPECT_EQ(context.pixel(13, 13), MESH_RED);
    EXPECT_EQ(mesh->getNumVertices(), 3);
    mesh->dispose();
}

TEST_P(MeshStoreTest, RangesOutsideTheStoreChangeNothing) {
    // Room for 2 vertices is 6 floats, which setVertices(six) fills completely.
    auto mesh = make<Mesh>(GetParam().type, true, 2, 2, positionAndColor());
    std::vector<float> six(6, 0.5f), eight(8, 0.5f);
    std::vector<int16_t> indices{0, 1, 0};
    mesh->setVertices(six);
    // The cases break one bound at a time. Four floats would fit the store, but 4 + 4 runs past
    // the source's 6; an update of 3 floats at 4 ends at 7, past the room of 6.
    struct Case {
        const char *name;
        std::function<void()> call;
    } cases[] = {
        {"more vertices than room", [&] { mesh->setVertices(eight, 0, 8); }},
        {"source past the array", [&] { mesh->setVertices(six, 4, 4); }},
        {"update past the room", [&] { mesh->updateVertices(4, six, 0, 3); }},
        {"negative source", [&] { mesh->updateVertices(0, six, -1, 2); }},
        {"more indices than room", [&] { mesh->setIndices(indices, 0, 3); }},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(c.call(), IndexException);
        // A refused call must leave both counts as they were, so the range has to be checked
        // before anything is stored.
        EXPECT_EQ(mesh->getNumVertices(), 2);
        EXPECT_EQ(mesh->getNumIndices(), 0);
    }
    mesh->dispose();
}

// The store's name becomes the test's suffix, and GoogleTest accepts only letters, digits and
// underscores there.
INSTANTIATE_TEST_SUITE_P(Stores, MeshStoreTest,
                         ::testing::Values(StoreCase{VertexDataType::VertexArray, GLContext::ES2},
                                           StoreCase{VertexDataType::VertexBufferObject, GLContext::ES2},
                                           StoreCase{VertexDataType::VertexBufferObjectSubData, GLContext::ES2},
                                           StoreCase{VertexDataType::VertexBufferObjectWithVAO, GLContext::ES3}),
                         [](const auto &info) { return std::string(Mesh::nameOf(info.param.type)); });

// The same set-up as MeshStoreTest, fixed to ES2 for tests that choose their own store.
class MeshTest : public ::testing::Test {
protected:
    test::RecordingApplication app;
    GLContext context{GLContext::ES2};
    Ref<ShaderProgram> shader = colorShader();

    void SetUp() override { shader->bind(); }
    void TearDown() override { shader->dispose(); }
};

TEST_F(MeshTest, DrawsByIndexCapacityAndRangeChecksBufferObjects) {
    auto mesh = make<Mesh>(true, 4, 6, positionAndColor());
    auto vertices = redTriangle();
    mesh->setVertices(vertices);
    auto &recorder = context.record();
    mesh->render(*shader, GL20::GL_TRIANGLES);
    // The mesh has room for 6 indices but none are set. That room alone makes it an indexed mesh,
    // so it draws nothing and does not fall back to drawing the plain vertices.
    EXPECT_EQ(recorder.count("glDrawElements") + recorder.count("glDrawArrays"), 0);
    mesh->setIndices(std::vector<int16_t>{0, 1, 2, 0, 1, 2});
    // Offset 2 plus count 6 reaches 8, past the 6 indices.
    EXPECT_EQ(errorMessageOf([&] { mesh->render(*shader, GL20::GL_TRIANGLES, 2, 6); }),
              "Mesh attempting to access memory outside of the index buffer (count: 6, offset: 2, max: 6)");
    context.stopRecording();
    mesh->setAutoBind(true);
    mesh->dispose();
}

TEST_F(MeshTest, ClientIndicesDrawFromTheOffset) {
    auto mesh = make<Mesh>(VertexDataType::VertexArray, true, 4, 6, positionAndColor());
    float red = Color::RED.toFloatBits();
    std::vector<float> vertices{-1, -1, red, 1, -1, red, -1, 1, red, 1, 1, red};
    mesh->setVertices(vertices);
    // The first triangle is the lower-left half, the second the upper-right one.
    mesh->setIndices(std::vector<int16_t>{0, 1, 2, 1, 3, 2});
    // Offset 3 skips the first triangle and draws indices 1, 3, 2, so the lower-left half must
    // stay empty.
    mesh->render(*shader, GL20::GL_TRIANGLES, 3, 3);
    EXPECT_EQ(context.pixel(2, 2), NONE);
    EXPECT_EQ(context.pixel(13, 13), MESH_RED);
    // The draw must not leave the index buffer's position at the offset, or later users of the
    // buffer would start in the wrong place.
    EXPECT_EQ(mesh->getIndicesBuffer().position(), 0);
    mesh->dispose();
}

TEST_F(MeshTest, CopiesOutWithChecks) {
    auto mesh = make<Mesh>(true, 4, 6, positionAndColor());
    std::vector<float> vertices{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    mesh->setVertices(vertices);
    mesh->setIndices(std::vector<int16_t>{0, 1, 2, 2, 3, 0});
    std::vector<float> ten(10), forty(40);
    // Without a range, only as much is copied as the target holds: the first 10 of the 12 floats.
    mesh->getVertices(ten);
    EXPECT_EQ(ten[9], 10);
    std::vector<int16_t> indices(6);
    // Range cases ask for more than the mesh holds, room cases for more than the target holds. An
    // offset equal to the maximum is refused even with count 0. In "index room" the target offset
    // 1 plus 6 needs 7 places, though the message names only the 6 indices.
    struct Case {
        const char *name;
        std::function<void()> call;
        const char *message;
    } cases[] = {
        {"vertex range", [&] { mesh->getVertices(0, 30, forty); }, ""},
        {"vertex room", [&] { mesh->getVertices(0, 12, ten); },
         "not enough room in vertices array, has 10 floats, needs 12"},
        {"index range", [&] { mesh->getIndices(0, 7, indices, 0); },
         "Invalid range specified, offset: 0, count: 7, max: 6"},
        {"index at the end", [&] { mesh->getIndices(6, 0, indices, 0); },
         "Invalid range specified, offset: 6, count: 0, max: 6"},
        {"index room", [&] { mesh->getIndices(0, 6, indices, 1); },
         "not enough room in indices array, has 6 shorts, needs 6"},
        {"negative destination", [&] { mesh->getIndices(0, 1, indices, -1); }, ""},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(errorMessageOf(c.call), c.message);
    }
    mesh->dispose();
}

TEST_F(MeshTest, RegistersUntilDisposed) {
    auto first = make<Mesh>(true, 3, 0, positionAndColor());
    auto second = make<Mesh>(true, 3, 0, positionAndColor());
    auto third = make<Mesh>(true, 3, 0, positionAndColor());
    // The count belongs to this test's own application, so meshes of other tests do not show up in
    // it.
    EXPECT_EQ(Mesh::getManagedStatus(), "Managed meshes/app: { 3 }");
    second->dispose();
    EXPECT_EQ(Mesh::getNumManagedMeshes(&app), 2);
    first->dispose();
    third->dispose();
    EXPECT_EQ(Mesh::getNumManagedMeshes(&app), 0);
}

// The application's list keeps the meshes still registered in the order they came, whatever order the others
// leave in; a second dispose, and a dispose after the list was cleared, leave it alone.
TEST_F(MeshTest, TheManagedListStaysInOrderAsMeshesLeaveInAnyOrder) {
    std::vector<Ref<Mesh>> meshes;
    for (int i = 0; i < 300; i++)
        meshes.push_back(make<Mesh>(true, 3, 0, positionAndColor()));
    // A model of the list in creation order. The raw pointers stay valid after dispose because
    // meshes still holds the references.
    std::vector<Mesh *> expected;
    for (const Ref<Mesh> &mesh : meshes)
        expected.push_back(mesh.get());
    EXPECT_EQ(Mesh::getManagedMeshes(&app), expected);

    // One entry short, so the last mesh is never in the shuffle and is the single one left after
    // the loop.
    std::vector<size_t> order(meshes.size() - 1);
    for (size_t i = 0; i < order.size(); i++)
        order[i] = i;
    // The fixed seed keeps the order the same from run to run, so a failure can be repeated.
    std::shuffle(order.begin(), order.end(), std::mt19937(11));
    for (size_t k = 0; k < order.size(); k++) {
        Mesh *gone = meshes[order[k]].get();
        gone->dispose();
        // Erasing from the middle keeps the others in order; a list that filled the gap with its
        // last entry would fail the next comparison.
        expected.erase(std::find(expected.begin(), expected.end(), gone));
        // The mesh has already left the list, so a second dispose must not take out another one in
        // its place.
        if (k % 7 == 0) gone->dispose();
        // Stops at the first mismatch, as every later step would fail too.
        ASSERT_EQ(Mesh::getManagedMeshes(&app), expected) << "after " << k + 1;
        ASSERT_EQ(Mesh::getNumManagedMeshes(&app), static_cast<int32_t>(expected.size()));
    }
    EXPECT_EQ(Mesh::getManagedStatus(), "Managed meshes/app: { 1 }");

    auto later = make<Mesh>(true, 3, 0, positionAndColor());
    EXPECT_EQ(Mesh::getManagedMeshes(&app), (std::vector<Mesh *>{meshes.back().get(), later.get()}));
    // Two meshes are still undisposed when the list is emptied; their later dispose must not
    // remove fresh, which registered after them.
    Mesh::clearAllMeshes(&app);
    EXPECT_EQ(Mesh::getManagedStatus(), "Managed meshes/app: { }");
    auto fresh = make<Mesh>(true, 3, 0, positionAndColor());
    meshes.back()->dispose();
    later->dispose();
    EXPECT_EQ(Mesh::getManagedMeshes(&app), std::vector<Mesh *>{fresh.get()});
    fresh->dispose();
    EXPECT_EQ(Mesh::getNumManagedMeshes(&app), 0);
    EXPECT_EQ(Mesh::getManagedStatus(), "Managed meshes/app: { }");
}

TEST_F(MeshTest, RejectedBufferKeepsTheOldBlock) {
    auto layout = positionAndColor();
    auto store = make<VertexBufferObject>(true, 3, layout);
    // A float buffer is refused, and the store has to stay usable: the nine floats set next, 3
    // vertices of 3, must still fit and draw.
    EXPECT_EQ(errorMessageOf([&] { store->setBuffer(BufferUtils::newFloatBuffer(9), true, layout); }),
              "Only ByteBuffer is currently supported");
    auto vertices = redTriangle();
    store->setVertices(vertices, 0, 9);
    // An index store with no room makes the mesh draw its vertices in plain order.
    auto mesh = make<Mesh>(store, make<IndexBufferObject>(true, 0), false);
    mesh->render(*shader, GL20::GL_TRIANGLES);
    EXPECT_EQ(context.pixel(2, 2), MESH_RED);
    store->bind(*shader);
    EXPECT_EQ(errorMessageOf([&] { store->setUsage(GL20::GL_DYNAMIC_DRAW); }),
              "Cannot change usage while VBO is bound");
    // 36 bytes is exactly 3 vertices of 12, and the type is right, so being bound is the one
    // reason left to refuse it.
    EXPECT_EQ(errorMessageOf([&] { store->setBuffer(BufferUtils::newByteBuffer(36), true, layout); }),
              "Cannot change attributes while VBO is bound");
    // Ends the bound state that the two refusals above depend on before the mesh is disposed.
    store->unbind(*shader);
    mesh->dispose();
}

} // namespace
} // namespace vuz
