/*
 * Checks InstanceBufferObject alone and through Mesh: it needs GLES 3.0, and a mesh with
 * instancing enabled draws its vertices once per instance with that instance's attributes. The
 * mesh takes instance data only between enableInstancedRendering() and
 * disableInstancedRendering(), and enabling twice without disabling is an error.
 */
#include "vuz/graphics/glutils/InstanceBufferObject.h"

#include <gtest/gtest.h>

#include "support/ErrorMessage.h"
#include "support/RecordingApplication.h"
#include "support/gl/GLContext.h"
#include "vuz/graphics/Color.h"
#include "vuz/graphics/GL20.h"
#include "vuz/graphics/Mesh.h"
#include "vuz/graphics/glutils/ShaderProgram.h"
#include "vuz/utils/BufferUtils.h"

namespace vuz {
namespace {

using test::errorMessageOf;
using Usage = VertexAttributes::Usage;

// Two floats per instance, matched by name to a_offset in the shader below.
Ref<VertexAttributes> offsets() {
    return make<VertexAttributes>(
        std::vector<Ref<VertexAttribute>>{make<VertexAttribute>(Usage::Position, 2, "a_offset")});
}

TEST(InstanceBufferObjectTest, NeedsES3) {
    test::GLContext context(test::GLContext::ES2);
    EXPECT_EQ(errorMessageOf([] { make<InstanceBufferObject>(true, 2, offsets()); }),
              "InstanceBufferObject requires a device running with GLES 3.0 compatibilty");
}

TEST(InstanceBufferObjectTest, InstancesDrawAtTheirOffsets) {
    test::RecordingApplication app;
    test::GLContext context(test::GLContext::ES3);
    auto shader = make<ShaderProgram>("attribute vec4 a_position;\nattribute vec2 a_offset;\n"
                                      "void main() { gl_Position = a_position + vec4(a_offset, 0.0, 0.0); }\n",
                                      "precision mediump float;\nvoid main() { gl_FragColor = vec4(1.0); }\n");
    // Room for three vertices and no indices, so rendering goes by vertex order.
    auto mesh = make<Mesh>(true, 3, 0,
                           make<VertexAttributes>(std::vector<Ref<VertexAttribute>>{
                               make<VertexAttribute>(Usage::Position, 2, "a_position")}));
    // A small triangle at the bottom left, drawn again one unit to the right and one unit up.
    mesh->setVertices(std::vector<float>{-1, -1, -0.5f, -1, -1, -0.5f});
    mesh->enableInstancedRendering(true, 2, offsets());
    // The second enable must be refused, and the buffer from the first one stays in use for the
    // data set below.
    EXPECT_EQ(errorMessageOf([&] { mesh->enableInstancedRendering(true, 2, offsets()); }),
              "Trying to enable InstancedRendering on same Mesh instance twice. Use disableInstancedRendering to "
              "clean up old InstanceData first");
    auto data = BufferUtils::newFloatBuffer(6);
    data->put(std::vector<float>{9, 9, 0, 0, 1, 1});
    // The two nines lie before the position and must be skipped. The count of 4 is in floats, not
    // instances: it makes two instances, with offsets (0, 0) and (1, 1). Reading from the start
    // would move the first triangle out of view.
    data->position(2);
    mesh->setInstanceData(*data, 4);
    shader->bind();
    mesh->render(*shader, GL20::GL_TRIANGLES);
    EXPECT_EQ(context.pixel(1, 1), 0xffffffffu);
    // This is pixel (1, 1) moved by the second offset. Pixel (5, 5) lies between the two triangles
    // and must stay clear.
    EXPECT_EQ(context.pixel(9, 9), 0xffffffffu);
    EXPECT_EQ(context.pixel(5, 5), 0u);
    mesh->disableInstancedRendering();
    EXPECT_FALSE(mesh->isInstanced());
    // Once instancing is off there is no buffer to receive the data, so setting it is an error
    // rather than being ignored.
    EXPECT_EQ(errorMessageOf([&] {
                  mesh->setInstanceData(std::vector<float>{0, 0});
              }),
              "An InstanceBufferObject must be set before setting instance data!");
    mesh->dispose();
    shader->dispose();
}

} // namespace
} // namespace vuz
