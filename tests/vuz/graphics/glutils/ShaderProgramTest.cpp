/*
 * Checks how a shader program compiles, links, looks up its variables and is tracked per
 * application, against a GL context whose calls can be recorded. Most tests share one vertex and
 * fragment pair, while the failure tests bring sources that break at the compile or the link
 * stage. Recording starts just before the step of interest, so the counts cover that step alone.
 * Programs are disposed by hand at the end of the tests that compile one, because they are counted
 * in static state that outlives a single test.
 */
#include "vuz/graphics/glutils/ShaderProgram.h"

#include <gtest/gtest.h>

#include "support/ErrorMessage.h"
#include "support/RecordingApplication.h"
#include "support/gl/GLContext.h"
#include "vuz/Vuz.h"
#include "vuz/graphics/GL20.h"

namespace vuz {
namespace {

using test::errorMessageOf;

// u_unused is declared but never read, so it does not become an active uniform and serves as the
// missing name. main reads u_vectors[2], the last element, which keeps all three elements of the
// array active.
const char *VERTEX = "attribute vec4 a_position;\n"
                     "uniform mat4 u_matrix;\n"
                     "uniform float u_unused;\n"
                     "uniform vec3 u_vectors[3];\n"
                     "void main() { gl_Position = u_matrix * a_position + vec4(u_vectors[2], 0.0); }\n";
const char *FRAGMENT = "precision mediump float;\nuniform vec4 u_color;\nvoid main() { gl_FragColor = u_color; }\n";

// The application is declared before the context, so it is built first and destroyed last. It is
// also the key handed to the static per-application calls.
class ShaderProgramTest : public ::testing::Test {
protected:
    test::RecordingApplication app;
    test::GLContext context;
};

TEST_F(ShaderProgramTest, CachesActiveVariables) {
    auto program = make<ShaderProgram>(VERTEX, FRAGMENT);
    ASSERT_TRUE(program->isCompiled()) << program->getLog();
    EXPECT_TRUE(program->hasUniform("u_matrix"));
    EXPECT_FALSE(program->hasUniform("u_unused"));
    // An active array is listed under the name of its first element, and its size counts elements,
    // so three vec3 give 3 and not 9.
    EXPECT_EQ(program->getUniformSize("u_vectors[0]"), 3);
    EXPECT_EQ(program->getUniformType("u_color"), GL20::GL_FLOAT_VEC4);
    EXPECT_EQ(program->getAttributes(), std::vector<std::string>{"a_position"});
    // Unknown names do not raise an error in these queries: the location falls back to -1 and the
    // type to 0.
    EXPECT_EQ(program->getUniformLocation("missing"), -1);
    EXPECT_EQ(program->getUniformType("missing"), 0);
    program->dispose();
}

TEST_F(ShaderProgramTest, MissingUniformIsAnErrorOnlyWhilePedantic) {
    auto program = make<ShaderProgram>(VERTEX, FRAGMENT);
    program->bind();
    // The setter takes the pedantic path, so a missing name raises an error. The fetches below
    // pass false and get -1 instead.
    EXPECT_EQ(errorMessageOf([&] { program->setUniformf("u_unused", 1); }),
              "No uniform with name 'u_unused' in shader");
    auto &recorder = context.record();
    EXPECT_EQ(program->fetchUniformLocation("u_unused", false), -1);
    EXPECT_EQ(program->fetchUniformLocation("u_unused", false), -1);
    // Two fetches reach GL once: the first stores the -1 and the second is answered from the
    // cache. It also shows that the failed setter above cached nothing, since otherwise the count
    // would be 0.
    EXPECT_EQ(recorder.count("glGetUniformLocation"), 1);
    context.stopRecording();
    program->dispose();
}

TEST_F(ShaderProgramTest, FailedCompileLogsBothShadersAndDeletesThem) {
    auto &recorder = context.record();
    auto program = make<ShaderProgram>("void main() { nonsense; }", "void main() { rubbish; }");
    EXPECT_FALSE(program->isCompiled());
    std::string log = program->getLog();
    // rfind with position 0 can only match at the start, so this is a prefix test.
    EXPECT_EQ(log.rfind("Vertex shader\n", 0), 0u);
    EXPECT_NE(log.find("Fragment shader:\n"), std::string::npos);
    EXPECT_EQ(recorder.count("glCreateShader"), 2);
    EXPECT_EQ(recorder.count("glDeleteShader"), 2);
    // Both stages are compiled even though the first one fails, but no program object is created
    // for them. That is why both logs are present and why two shaders, and no program, need
    // deleting.
    EXPECT_EQ(recorder.count("glCreateProgram"), 0);
    EXPECT_EQ(ShaderProgram::getNumManagedShaderPrograms(), 0);
}

TEST_F(ShaderProgramTest, FailedLinkDeletesProgramAndShaders) {
    // Each stage compiles by itself here and the mismatch shows only at the link. The program
    // object therefore exists by then and has to be deleted along with the two shaders.
    auto &recorder = context.record();
    // The fragment stage reads a varying the vertex stage never writes.
    auto program = make<ShaderProgram>("void main() { gl_Position = vec4(0.0); }",
                                       "precision mediump float;\nvarying vec4 v_missing;\n"
                                       "void main() { gl_FragColor = v_missing; }");
    EXPECT_FALSE(program->isCompiled());
    EXPECT_NE(program->getLog(), "");
    EXPECT_EQ(recorder.count("glDeleteProgram"), 1);
    EXPECT_EQ(recorder.count("glDeleteShader"), 2);
}

TEST_F(ShaderProgramTest, PrependedCodeIsCompiled) {
    ShaderProgram::prependVertexCode = "#define OFFSET 0.0\n";
    auto program =
        make<ShaderProgram>("void main() { gl_Position = vec4(OFFSET); }", "void main() { gl_FragColor = vec4(1.0); }");
    // The prefix is static and would be added to every program built afterwards, so it is cleared
    // right after construction, before the expectations run.
    ShaderProgram::prependVertexCode.clear();
    EXPECT_TRUE(program->isCompiled()) << program->getLog();
    EXPECT_EQ(program->getVertexShaderSource().rfind("#define OFFSET", 0), 0u);
    program->dispose();
}

TEST_F(ShaderProgramTest, VectorUploadsCountWholeVectors) {
    auto program = make<ShaderProgram>(VERTEX, FRAGMENT);
    auto &recorder = context.record();
    float values[9] = {};
    // Seven floats hold two whole vec3 and one left over: 7 / 3 gives a count of 2, and the
    // seventh float is not uploaded.
    program->setUniform3fv("u_vectors[0]", values, 0, 7);
    ASSERT_EQ(recorder.count("glUniform3fv"), 1);
    // The first argument is the uniform location, which the driver picks, so it is cut off up to
    // the first comma before comparing.
    EXPECT_EQ(recorder.calls.back().args.substr(recorder.calls.back().args.find(", ") + 2), "2, array, 0");
    context.stopRecording();
    program->dispose();
}

TEST_F(ShaderProgramTest, ManagedProgramsPerApplication) {
    auto first = make<ShaderProgram>(VERTEX, FRAGMENT);
    auto second = make<ShaderProgram>(VERTEX, FRAGMENT);
    EXPECT_EQ(ShaderProgram::getNumManagedShaderPrograms(), 2);
    // The status has one number per application, and only one application exists here, hence the
    // single 2.
    EXPECT_EQ(ShaderProgram::getManagedStatus(), "Managed shaders/app: { 2 }");
    first->dispose();
    EXPECT_EQ(ShaderProgram::getNumManagedShaderPrograms(), 1);
    second->dispose();
    ShaderProgram::clearAllShaderPrograms(&app);
}

TEST_F(ShaderProgramTest, InvalidatedProgramsCompileAgainAtOnce) {
    auto program = make<ShaderProgram>(VERTEX, FRAGMENT);
    int32_t before = program->getHandle();
    ShaderProgram::invalidateAllShaderPrograms(&app);
    EXPECT_TRUE(program->isCompiled());
    // The handle must change because the program is built anew under the same object. Holders of
    // the object keep working, while a handle stored earlier goes stale.
    EXPECT_NE(program->getHandle(), before);
    EXPECT_TRUE(Vuz::gl->glIsProgram(program->getHandle()));
    // dispose only knows the new handle, so the test deletes the old one itself.
    Vuz::gl->glDeleteProgram(before);
    program->dispose();
}

TEST_F(ShaderProgramTest, AttributeNameFormsSkipMissingInputs) {
    auto program = make<ShaderProgram>(VERTEX, FRAGMENT);
    auto &recorder = context.record();
    program->enableVertexAttribute("a_missing");
    program->disableVertexAttribute("a_missing");
    program->setVertexAttribute("a_missing", 2, GL20::GL_FLOAT, false, 8, 0);
    // The three counts are added, so a single call of either kind would fail the check. A name
    // without a location has to be dropped before it reaches GL.
    EXPECT_EQ(recorder.count("glEnableVertexAttribArray") + recorder.count("glDisableVertexAttribArray") +
                  recorder.count("glVertexAttribPointer"),
              0);
    context.stopRecording();
    program->dispose();
}

} // namespace
} // namespace vuz
