/*
 * Runs the ES 3.0 bridge against a real context and checks what it adds around the native calls:
 * buffer positions turned into byte offsets, array offsets checked and applied, native strings
 * returned as text, and the viewport recorded in shared state. Most checks read the result back
 * from the GL. Calls the bridge does not offer must throw before they reach the GL. The fixture
 * supplies the context, a reader for the bound array buffer and a small program builder.
 */
#include "backends/ios/IOSGLES30.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "support/ErrorMessage.h"
#include "support/gl/GLContext.h"
#include "vuz/utils/BufferUtils.h"

namespace vuz {
namespace {

using test::errorMessageOf;
using test::GLContext;

class IOSGLES30Test : public ::testing::Test {
protected:
    GLContext context{GLContext::ES3};
    // Throws std::bad_cast if the context gives anything but an ES 3.0 bridge, which ends the test
    // before its body runs.
    IOSGLES30 &gl = dynamic_cast<IOSGLES30 &>(context.gl());

    // The first bytes of the bound array buffer.
    std::vector<uint8_t> arrayBufferBytes(int count) {
        // A buffer must be bound to the array target and hold at least count bytes, because
        // mapping a range past its end is a GL error.
        auto mapped = gl.glMapBufferRange(GL20::GL_ARRAY_BUFFER, 0, count, GL30::GL_MAP_READ_BIT);
        EXPECT_NE(mapped, nullptr);
        // Copies the bytes out before unmapping, since the mapped address is no longer valid
        // afterwards.
        std::vector<uint8_t> out(mapped->address(), mapped->address() + count);
        gl.glUnmapBuffer(GL20::GL_ARRAY_BUFFER);
        return out;
    }

    // Builds a program from two sources and returns its name; the caller deletes it.
    int program(const char *vertex, const char *fragment) {
        int p = gl.glCreateProgram();
        for (auto [type, source] : {std::pair{GL20::GL_VERTEX_SHADER, vertex}, {GL20::GL_FRAGMENT_SHADER, fragment}}) {
            int shader = gl.glCreateShader(type);
            gl.glShaderSource(shader, source);
            gl.glCompileShader(shader);
            gl.glAttachShader(p, shader);
            // An attached shader is only marked for deletion here. The GL keeps it as long as the
            // program holds it, so linking still works and no shader name is left to the caller.
            gl.glDeleteShader(shader);
        }
        gl.glLinkProgram(p);
        return p;
    }
};

TEST_F(IOSGLES30Test, BuffersPassTheirPositionInElements) {
    struct Case {
        const char *kind;
        Ref<Buffer> buffer;
        int position;
        int byteOffset;
    };
    auto bytes = BufferUtils::newByteBuffer(64);
    // Each byte holds its own index, so an uploaded byte tells which offset it came from.
    for (int i = 0; i < 64; i++)
        bytes->put(i, static_cast<int8_t>(i));
    // Positions count elements, not bytes: float 3 * 4 = 12, short 5 * 2 = 10, byte 7 * 1 = 7. A
    // bridge that took the position for a byte offset would pass the byte row and fail the other
    // two.
    Case cases[] = {
        {"float", bytes->asFloatBuffer(), 3, 12}, {"short", bytes->asShortBuffer(), 5, 10}, {"byte", bytes, 7, 7}};
    int name = gl.glGenBuffer();
    gl.glBindBuffer(GL20::GL_ARRAY_BUFFER, name);
    for (auto &c : cases) {
        SCOPED_TRACE(c.kind);
        c.buffer->position(c.position);
        // The size stays in bytes whatever the buffer's type: 8 is two floats, four shorts or
        // eight bytes. For the float row the GL should receive the bytes 12 to 19.
        gl.glBufferData(GL20::GL_ARRAY_BUFFER, 8, c.buffer.get(), GL20::GL_STATIC_DRAW);
        auto got = arrayBufferBytes(8);
        for (int i = 0; i < 8; i++)
            EXPECT_EQ(got[i], c.byteOffset + i);
    }
    gl.glDeleteBuffer(name);
}

TEST_F(IOSGLES30Test, NullDataAllocatesStorage) {
    int name = gl.glGenBuffer();
    gl.glBindBuffer(GL20::GL_ARRAY_BUFFER, name);
    // With no data the GL reserves the storage but leaves its content undefined, so the test
    // checks the size and not the bytes.
    gl.glBufferData(GL20::GL_ARRAY_BUFFER, 32, nullptr, GL20::GL_DYNAMIC_DRAW);
    auto size = BufferUtils::newIntBuffer(1);
    gl.glGetBufferParameteriv(GL20::GL_ARRAY_BUFFER, GL20::GL_BUFFER_SIZE, size.get());
    EXPECT_EQ(size->get(0), 32);
    EXPECT_EQ(gl.glGetError(), GL20::GL_NO_ERROR);
}

TEST_F(IOSGLES30Test, SingleNamesAreMadeAndDeletedOneByOne) {
    int first = gl.glGenBuffer();
    int second = gl.glGenBuffer();
    EXPECT_NE(first, 0);
    EXPECT_NE(first, second);
    // glIsBuffer is true only for a name that has been bound at some time, so both are bound once
    // before the check.
    gl.glBindBuffer(GL20::GL_ARRAY_BUFFER, first);
    gl.glBindBuffer(GL20::GL_ARRAY_BUFFER, second);
    gl.glBindBuffer(GL20::GL_ARRAY_BUFFER, 0);
    gl.glDeleteBuffer(first);
    EXPECT_FALSE(gl.glIsBuffer(first));
    EXPECT_TRUE(gl.glIsBuffer(second));
    gl.glDeleteBuffer(second);
}

TEST_F(IOSGLES30Test, ArrayFormsStartAtTheOffset) {
    // Both elements of u feed the position, which keeps the whole array active; an unused uniform
    // may be dropped at linking.
    int p = program("uniform vec4 u[2]; attribute vec4 a; void main() { gl_Position = a + u[0] + u[1]; }",
                    "void main() { gl_FragColor = vec4(1.0); }");
    gl.glUseProgram(p);
    float values[12] = {0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8};
    int location = gl.glGetUniformLocation(p, "u");
    // Skips the four leading zeros and sends two vec4, which is eight floats and ends exactly at
    // the twelfth value. So u[0] is 1 to 4 and u[1] is 5 to 8, and the read of u[1] below starts
    // with 5 and ends with 8.
    gl.glUniform4fv(location, 2, values, 4);
    auto read = BufferUtils::newFloatBuffer(4);
    gl.glGetUniformfv(p, gl.glGetUniformLocation(p, "u[1]"), read.get());
    EXPECT_EQ(read->get(0), 5);
    EXPECT_EQ(read->get(3), 8);
    auto size = BufferUtils::newIntBuffer(1);
    auto type = BufferUtils::newIntBuffer(1);
    // The GL reports an array under the name of its first element, with its length as the size.
    EXPECT_EQ(gl.glGetActiveUniform(p, 0, size.get(), type.get()), "u[0]");
    EXPECT_EQ(size->get(0), 2);
    EXPECT_EQ(type->get(0), GL20::GL_FLOAT_VEC4);
    // The offset is checked against the array's length, so 13 in an array of 12 throws.
    EXPECT_EQ(errorMessageOf([&] { gl.glUniform4fv(location, 1, values, 13); }), "offset 13 outside an array of 12");
    gl.glDeleteProgram(p);
}

TEST_F(IOSGLES30Test, ArrayFormsOfQueriesReadAndWriteFromTheOffset) {
    int32_t names[4] = {};
    // Writes two names from index 2 on, so names[0] keeps its zero.
    gl.glGenQueries(2, names, 2);
    EXPECT_EQ(names[0], 0);
    EXPECT_NE(names[2], 0);
    EXPECT_NE(names[3], 0);
    // A query name becomes an object when first begun; without this pair glIsQuery would be false
    // even before the deletion.
    gl.glBeginQuery(GL30::GL_ANY_SAMPLES_PASSED, names[2]);
    gl.glEndQuery(GL30::GL_ANY_SAMPLES_PASSED);
    EXPECT_TRUE(gl.glIsQuery(names[2]));
    // Deletes names[2] alone; the last call of the test takes names[3] by its own offset.
    gl.glDeleteQueries(1, names, 2);
    EXPECT_FALSE(gl.glIsQuery(names[2]));
    gl.glDeleteQueries(1, names, 3);
}

TEST_F(IOSGLES30Test, LogsAndStringsComeBackAsText) {
    int shader = gl.glCreateShader(GL20::GL_VERTEX_SHADER);
    gl.glShaderSource(shader, "void main() { nonsense; }");
    gl.glCompileShader(shader);
    EXPECT_NE(gl.glGetShaderInfoLog(shader), "");
    gl.glDeleteShader(shader);
    // A name that is no shader gives an empty log and not an exception.
    EXPECT_EQ(gl.glGetShaderInfoLog(12345), "");
    EXPECT_NE(gl.glGetString(GL20::GL_VERSION).find("OpenGL ES"), std::string::npos);
    EXPECT_NE(gl.glGetStringi(GL20::GL_EXTENSIONS, 0), "");
}

TEST_F(IOSGLES30Test, ViewportIsRecordedForEveryInstance) {
    gl.glViewport(1, 2, 3, 4);
    // This second bridge never sets a viewport before its fields are read, so the numbers can come
    // only from state shared by the class.
    IOSGLES20 other;
    EXPECT_EQ((std::vector<int>{other.x, other.y, other.width, other.height}), (std::vector<int>{1, 2, 3, 4}));
    auto viewport = BufferUtils::newIntBuffer(4);
    gl.glGetIntegerv(GL20::GL_VIEWPORT, viewport.get());
    // Asks the GL itself, to show that the rectangle was passed on as well as recorded.
    EXPECT_EQ(viewport->get(2), 3);
    // A rectangle the GL refuses is still recorded; the GL reports the refusal.
    other.glViewport(0, 0, -5, 640);
    EXPECT_EQ(IOSGLES20::width, -5);
    EXPECT_EQ(gl.glGetError(), GL20::GL_INVALID_VALUE);
}

// Sets the viewport through glViewport only, so the recording shows the bridge's own call.
class CountingGL : public IOSGLES20 {
public:
    int nativeCalls = 0;
    // Counts the call and then forwards it, so the GL still receives the viewport.
    void glViewportNative(int32_t x, int32_t y, int32_t width, int32_t height) override {
        nativeCalls++;
        IOSGLES20::glViewportNative(x, y, width, height);
    }
};

TEST_F(IOSGLES30Test, ViewportGoesThroughTheOverridableNativeCall) {
    CountingGL counting;
    counting.glViewport(0, 0, 8, 8);
    EXPECT_EQ(counting.nativeCalls, 1);
}

TEST_F(IOSGLES30Test, UnofferedCallsRefuse) {
    auto buffer = BufferUtils::newIntBuffer(1);
    struct Case {
        const char *name;
        std::function<void()> call;
        const char *message;
        bool argumentError; // else an unsupported-operation error
    } cases[] = {
        {"glGetShaderSource", [&] { gl.glGetShaderSource(1, 1, buffer.get(), ""); }, "This method is not supported",
         false},
        {"glGetVertexAttribPointerv", [&] { gl.glGetVertexAttribPointerv(0, 0, buffer.get()); },
         "This method is not supported", false},
        {"glGetBufferPointerv", [&] { gl.glGetBufferPointerv(0, 0); }, "Unsupported method", true},
        {"glTransformFeedbackVaryings", [&] { gl.glTransformFeedbackVaryings(0, {}, 0); }, "Unsupported method", true},
        {"glGetUniformIndices", [&] { gl.glGetUniformIndices(0, {}, buffer.get()); }, "Unsupported method", true},
        {"glGetActiveUniformBlockName", [&] { gl.glGetActiveUniformBlockName(0, 0); }, "Unsupported method", true},
        {"glGetActiveUniformBlockName(buffers)",
         [&] { gl.glGetActiveUniformBlockName(0, 0, buffer.get(), buffer.get()); }, "Unsupported method", true},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each call runs twice: here for the message, then again for the exception's type.
        EXPECT_EQ(errorMessageOf(c.call), c.message);
        if (c.argumentError)
            EXPECT_THROW(c.call(), ArgumentException);
        else
            EXPECT_THROW(c.call(), UnsupportedException);
        // Nothing reached the GL, so it has nothing to complain of.
        EXPECT_EQ(gl.glGetError(), GL20::GL_NO_ERROR);
    }
}

TEST_F(IOSGLES30Test, WideConstants) {
    // GL defines these as all bits set. In signed types that reads as -1, in 64 bits for the
    // timeout and in 32 bits for the index.
    EXPECT_EQ(GL30::GL_TIMEOUT_IGNORED, int64_t{-1});
    EXPECT_EQ(GL30::GL_INVALID_INDEX, -1);
    EXPECT_EQ(GL20::GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, 0x84FF);
}

} // namespace
} // namespace vuz
