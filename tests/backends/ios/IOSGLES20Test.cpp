/*
 * Runs the ES 2.0 bridge against a context of that version. It covers the calls that make or
 * delete a single name, the shader log returned as a string, and the calls that refuse with an
 * exception. The fixture owns the context, and the tests reach the bridge through the GL20
 * interface that context hands out.
 */
#include "backends/ios/IOSGLES20.h"

#include <gtest/gtest.h>

#include "support/ErrorMessage.h"
#include "support/gl/GLContext.h"
#include "vuz/utils/BufferUtils.h"
#include "vuz/utils/Exceptions.h"

namespace vuz {
namespace {

using test::GLContext;

// The ES 2.0 bridge on an ES 2.0 context.
class IOSGLES20Test : public ::testing::Test {
protected:
    GLContext context{GLContext::ES2};
    // Refers to an object obtained from context, which must therefore be declared first.
    GL20 &gl = context.gl();
};

TEST_F(IOSGLES20Test, SingleNameFormsMakeAndDeleteOneNameOfEachKind) {
    // One row per object kind, so the same steps run for all four. The lambdas reach gl through
    // the fixture and are called while the test is still running.
    struct Case {
        const char *name;
        std::function<int32_t()> gen;
        std::function<void(int32_t)> bind;
        std::function<bool(int32_t)> is;
        std::function<void(int32_t)> del;
    } cases[] = {
        {"buffer", [&] { return gl.glGenBuffer(); }, [&](int32_t n) { gl.glBindBuffer(GL20::GL_ARRAY_BUFFER, n); },
         [&](int32_t n) { return gl.glIsBuffer(n); }, [&](int32_t n) { gl.glDeleteBuffer(n); }},
        {"texture", [&] { return gl.glGenTexture(); }, [&](int32_t n) { gl.glBindTexture(GL20::GL_TEXTURE_2D, n); },
         [&](int32_t n) { return gl.glIsTexture(n); }, [&](int32_t n) { gl.glDeleteTexture(n); }},
        {"framebuffer", [&] { return gl.glGenFramebuffer(); },
         [&](int32_t n) { gl.glBindFramebuffer(GL20::GL_FRAMEBUFFER, n); },
         [&](int32_t n) { return gl.glIsFramebuffer(n); }, [&](int32_t n) { gl.glDeleteFramebuffer(n); }},
        {"renderbuffer", [&] { return gl.glGenRenderbuffer(); },
         [&](int32_t n) { gl.glBindRenderbuffer(GL20::GL_RENDERBUFFER, n); },
         [&](int32_t n) { return gl.glIsRenderbuffer(n); }, [&](int32_t n) { gl.glDeleteRenderbuffer(n); }},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.name);
        int32_t first = c.gen();
        // With two live names the test can tell that deleting the first leaves the second alone.
        int32_t second = c.gen();
        EXPECT_NE(first, 0);
        EXPECT_NE(first, second);
        // A name becomes an object when first bound.
        c.bind(first);
        c.bind(second);
        // Unbinds the second name, so neither object is bound when the deletions start.
        c.bind(0);
        c.del(first);
        EXPECT_FALSE(c.is(first));
        EXPECT_TRUE(c.is(second));
        c.del(second);
    }
}

TEST_F(IOSGLES20Test, ACompileLogComesBackAsText) {
    int shader = gl.glCreateShader(GL20::GL_FRAGMENT_SHADER);
    // The undeclared identifier makes compilation fail and gives the log a word to look for, which
    // shows that real text came back and not just a string of some length.
    gl.glShaderSource(shader, "precision mediump float;\nvoid main() { gl_FragColor = undefinedThing; }");
    gl.glCompileShader(shader);
    auto status = BufferUtils::newIntBuffer(1);
    gl.glGetShaderiv(shader, GL20::GL_COMPILE_STATUS, status.get());
    EXPECT_EQ(status->get(0), 0);
    std::string log = gl.glGetShaderInfoLog(shader);
    EXPECT_NE(log.find("undefinedThing"), std::string::npos) << log;
    gl.glDeleteShader(shader);
}

TEST_F(IOSGLES20Test, UnofferedCallsRefuseOnTheEs2BridgeToo) {
    auto buffer = BufferUtils::newIntBuffer(1);
    // The cast to a reference throws std::bad_cast if the context hands out another class, so the
    // test cannot pass on the wrong bridge.
    IOSGLES20 &bridge = dynamic_cast<IOSGLES20 &>(gl);
    EXPECT_THROW(bridge.glGetShaderSource(1, 1, buffer.get(), ""), UnsupportedException);
    EXPECT_EQ(test::errorMessageOf([&] { gl.glGetVertexAttribPointerv(0, 0, buffer.get()); }),
              "This method is not supported");
}

} // namespace
} // namespace vuz
