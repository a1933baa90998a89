/*
 * Checks ImmediateModeRenderer20, which gathers vertices in a float array and draws them in one
 * call when end() is reached. Colour and texture coordinates are written into the vertex being
 * built, and vertex() then completes it and moves on, so they have to come first. The tests cover
 * the pixels drawn, the array layout and its limits, the generated shader text, and who disposes
 * the shader.
 */
#include "vuz/graphics/glutils/ImmediateModeRenderer20.h"

#include <gtest/gtest.h>

#include "support/ErrorMessage.h"
#include "support/RecordingApplication.h"
#include "support/gl/GLContext.h"
#include "vuz/graphics/Color.h"
#include "vuz/graphics/GL20.h"
#include "vuz/graphics/glutils/ShaderProgram.h"

namespace vuz {
namespace {

using test::errorMessageOf;

class ImmediateModeRenderer20Test : public ::testing::Test {
protected:
    // Members are destroyed in reverse order, so the application outlives the GL context declared
    // after it.
    test::RecordingApplication app;
    test::GLContext context;
};

TEST_F(ImmediateModeRenderer20Test, DrawsColouredTrianglesInOneCall) {
    auto renderer = make<ImmediateModeRenderer20>(6, false, true, 0);
    renderer->begin(Matrix4(), GL20::GL_TRIANGLES);
    // These corners cover the lower left half of the target, which is why pixel (2, 2) is blue and
    // (13, 13) stays empty.
    for (auto [x, y] : {std::pair{-1.0f, -1.0f}, {1.0f, -1.0f}, {-1.0f, 1.0f}}) {
        renderer->color(Color::BLUE);
        renderer->vertex(x, y, 0);
    }
    EXPECT_EQ(renderer->getNumVertices(), 3);
    auto &recorder = context.record();
    renderer->end();
    EXPECT_EQ(recorder.count("glDrawArrays"), 1);
    EXPECT_EQ(renderer->getNumVertices(), 0);
    context.stopRecording();
    // The shader undoes the packing's alpha of 254.
    EXPECT_EQ(context.pixel(2, 2), 0x0000ffffu);
    EXPECT_EQ(context.pixel(13, 13), 0u);
    recorder.clear();
    context.record();
    // end() has reset the vertex count to 0, and a flush with nothing gathered must not touch GL.
    renderer->flush();
    EXPECT_TRUE(recorder.calls.empty());
    context.stopRecording();
    renderer->dispose();
}

TEST_F(ImmediateModeRenderer20Test, TextureCoordinatesFillUnitsInTurn) {
    auto renderer = make<ImmediateModeRenderer20>(2, true, true, 2);
    // Position 3, normal 3, colour 1, two units of 2: the second vertex starts at float 11.
    renderer->texCoord(1, 2);
    renderer->texCoord(3, 4);
    renderer->vertex(0, 0, 0);
    // Completing a vertex resets the unit counter, so this pair goes to the first unit again. The
    // second unit of this vertex is left unset.
    renderer->texCoord(5, 6);
    renderer->vertex(0, 0, 0);
    // Two vertices of 11 floats fill all 22. A third would begin at 22 and put its z at 24, the
    // index the error names.
    EXPECT_EQ(errorMessageOf([&] { renderer->vertex(0, 0, 0); }), "Index 24 out of bounds for length 22");
    // Texture coordinates begin 7 floats into a vertex, after position, normal and colour, so the
    // pair would take 29 and 30. It also shows that the failed vertex() did not advance the
    // position.
    EXPECT_EQ(errorMessageOf([&] { renderer->texCoord(0, 0); }), "Index 30 out of bounds for length 22");
    EXPECT_EQ(renderer->getNumVertices(), 2);
    renderer->dispose();
}

TEST_F(ImmediateModeRenderer20Test, GeneratedShaders) {
    // The texts are compared exactly, spaces included, so a harmless change in the generator's
    // layout has to be repeated here.
    EXPECT_EQ(ImmediateModeRenderer20::createVertexShader(false, true, 0),
              "attribute vec4 a_position;\nattribute vec4 a_color;\nuniform mat4 u_projModelView;\n"
              "varying vec4 v_col;\nvoid main() {\n   gl_Position = u_projModelView * a_position;\n"
              "   v_col = a_color;\n   v_col.a *= 255.0 / 254.0;\n   gl_PointSize = 1.0;\n}\n");
    EXPECT_EQ(
        ImmediateModeRenderer20::createFragmentShader(false, true, 1),
        "#ifdef GL_ES\nprecision mediump float;\n#endif\nvarying vec4 v_col;\nvarying vec2 v_tex0;\n"
        "uniform sampler2D u_sampler0;\nvoid main() {\n   gl_FragColor = v_col *  texture2D(u_sampler0,  v_tex0);\n}");
    EXPECT_EQ(ImmediateModeRenderer20::createFragmentShader(false, false, 0),
              "#ifdef GL_ES\nprecision mediump float;\n#endif\nvoid main() {\n   gl_FragColor = vec4(1, 1, 1, 1);\n}");
    // Matching text does not prove valid GLSL, so four combinations of normals and texture units
    // are compiled as well.
    for (bool normals : {false, true})
        for (int units : {0, 2}) {
            auto program = ImmediateModeRenderer20::createDefaultShader(normals, true, units);
            EXPECT_TRUE(program->isCompiled());
            program->dispose();
        }
}

TEST_F(ImmediateModeRenderer20Test, GivenShaderReplacesAndOutlivesTheOwnedOne) {
    auto renderer = make<ImmediateModeRenderer20>(3, false, true, 0);
    auto given = ImmediateModeRenderer20::createDefaultShader(false, true, 0);
    // One program is the renderer's own and one is the given shader. setShader() disposes the
    // first, which leaves 1.
    EXPECT_EQ(ShaderProgram::getNumManagedShaderPrograms(), 2);
    renderer->setShader(given);
    EXPECT_EQ(ShaderProgram::getNumManagedShaderPrograms(), 1);
    renderer->dispose();
    // The renderer does not dispose a shader it was given, so the caller has to.
    EXPECT_EQ(ShaderProgram::getNumManagedShaderPrograms(), 1);
    given->dispose();
}

} // namespace
} // namespace vuz
