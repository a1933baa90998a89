/*
 * Runs FrameBuffer and its builder against a test GL context whose recorder keeps the name and
 * arguments of GL calls, so that both the order of calls and the resulting pixels can be checked.
 * A GraphicsScope opens every test, and a count or list covers what was called after record(). The
 * tests take a buffer through build, begin and end, rebuild and dispose, then cover the builder's
 * refusals and the clean-up after a failed build. The managed status is compared as an absolute
 * count, so the tests dispose the buffers they build.
 */
#include "vuz/graphics/glutils/FrameBuffer.h"

#include <gtest/gtest.h>

#include "support/ErrorMessage.h"
#include "support/gl/GraphicsScope.h"
#include "vuz/Vuz.h"
#include "vuz/graphics/GL20.h"
#include "vuz/utils/BufferUtils.h"

using namespace vuz;
using test::errorMessageOf;
using test::GLContext;
using test::GraphicsScope;

TEST(FrameBufferTest, DrawsIntoItsColourTexture) {
    GraphicsScope scope;
    auto &recorder = scope.context.record();
    auto frameBuffer = make<FrameBuffer>(Pixmap::Format::RGBA8888, 8, 4, true);
    // The order matters here: the framebuffer is bound and both attachments get their storage
    // before anything is attached, and completeness is asked only after both are attached. The
    // list is compared whole, so an extra or missing state call fails the test too.
    std::vector<std::string> expected = {"glGenFramebuffer",
                                         "glBindFramebuffer",
                                         "glGenRenderbuffer",
                                         "glBindRenderbuffer",
                                         "glRenderbufferStorage",
                                         "glGenTexture",
                                         "glBindTexture",
                                         "glTexImage2D",
                                         "glTexParameteri",
                                         "glTexParameteri",
                                         "glTexParameteri",
                                         "glTexParameteri",
                                         "glBindTexture",
                                         "glBindTexture",
                                         "glTexParameteri",
                                         "glTexParameteri",
                                         "glBindTexture",
                                         "glTexParameteri",
                                         "glTexParameteri",
                                         "glBindTexture",
                                         "glFramebufferTexture2D",
                                         "glFramebufferRenderbuffer",
                                         "glBindRenderbuffer",
                                         "glBindTexture",
                                         "glCheckFramebufferStatus",
                                         "glBindFramebuffer"};
    EXPECT_EQ(expected, recorder.names());
    // Index 4 is glRenderbufferStorage and index 7 is glTexImage2D in the list above. Both must
    // carry the buffer's size of 8 by 4, as attachments of different sizes would not suit one
    // framebuffer. The null at the end means the texture gets storage but no pixels.
    EXPECT_EQ("36161, 33189, 8, 4", recorder.calls[4].args);
    EXPECT_EQ("3553, 0, 6408, 8, 4, 0, 6408, 5121, null", recorder.calls[7].args);
    // The last call binds framebuffer 0, so construction does not leave the new buffer as the draw
    // target.
    EXPECT_EQ("36160, 0", recorder.calls.back().args);
    scope.context.stopRecording();

    frameBuffer->begin();
    Vuz::gl->glClearColor(0, 0, 1, 1);
    Vuz::gl->glClear(GL20::GL_COLOR_BUFFER_BIT);
    frameBuffer->end(10, 20, 100, 200);
    // GL_VIEWPORT fills four ints: x, y, width, height. Index 2 is therefore the width, the third
    // argument given to end().
    auto viewport = BufferUtils::newIntBuffer(16);
    Vuz::gl->glGetIntegerv(GL20::GL_VIEWPORT, viewport.get());
    EXPECT_EQ(100, viewport->get(2));
    // 32 is 8 times 4 pixels, and 0x0000FFFF is red 0, green 0, blue 255, alpha 255, the clear
    // colour set between begin() and end().
    EXPECT_EQ(std::vector<uint32_t>(32, 0x0000FFFF), scope.read(*frameBuffer->getColorBufferTexture(), 8, 4));
    EXPECT_EQ(1, static_cast<int>(frameBuffer->getTextureAttachments().size()));
    frameBuffer->dispose();
}

TEST(FrameBufferTest, ARebuildReplacesTheAttachments) {
    GraphicsScope scope;
    auto frameBuffer = make<FrameBuffer>(Pixmap::Format::RGBA8888, 2, 2, false);
    // Holding the old texture keeps it alive across the rebuild, so the comparison below is
    // between two objects that exist at the same time.
    Ref<Texture> first = frameBuffer->getColorBufferTexture();
    EXPECT_EQ("Managed buffers/app: { 1 }", FrameBuffer::getManagedStatus());
    FrameBuffer::invalidateAllFrameBuffers(Vuz::app);
    // Still one attachment and one managed buffer: a rebuild replaces the list's content instead
    // of appending to it, and does not register the buffer a second time.
    EXPECT_EQ(1u, frameBuffer->getTextureAttachments().size());
    EXPECT_NE(first, frameBuffer->getColorBufferTexture());
    EXPECT_EQ("Managed buffers/app: { 1 }", FrameBuffer::getManagedStatus());
    first->dispose();
    auto &recorder = scope.context.record();
    frameBuffer->dispose();
    // The second dispose must be harmless: one glDeleteFramebuffer is expected for the two calls.
    frameBuffer->dispose();
    EXPECT_EQ(1, recorder.count("glDeleteFramebuffer"));
    EXPECT_EQ("Managed buffers/app: { }", FrameBuffer::getManagedStatus());
}

TEST(FrameBufferTest, GLES2RefusesWhatItLacksBeforeAnyGLObject) {
    GraphicsScope scope(GLContext::ES2);
    auto &recorder = scope.context.record();
    struct Case {
        const char *message;
        std::function<void(FrameBuffer::FrameBufferBuilder &)> add;
    } cases[] = {
        {"Multiple render targets not available on GLES 2.0",
         [](auto &b) { b.addBasicColorTextureAttachment(Pixmap::Format::RGBA8888); }},
        {"Packed Stencil/Render render buffers are not available on GLES 2.0",
         [](auto &b) { b.addBasicStencilDepthPackedRenderBuffer(); }},
    };
    // The builder starts with one colour texture, so the first case ends up with two colour
    // targets and the second with colour plus a packed depth and stencil buffer.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        FrameBuffer::FrameBufferBuilder builder(4, 4);
        builder.addBasicColorTextureAttachment(Pixmap::Format::RGBA8888);
        c.add(builder);
        EXPECT_EQ(c.message, errorMessageOf([&] { builder.build(); }));
    }
    FrameBuffer::FrameBufferBuilder depth(4, 4);
    depth.addDepthTextureAttachment(GL20::GL_DEPTH_COMPONENT16, GL20::GL_UNSIGNED_SHORT);
    EXPECT_EQ("Depth texture FrameBuffer Attachment not available on GLES 2.0", errorMessageOf([&] { depth.build(); }));
    // No call at all was recorded over the three refusals, so the checks run before the first
    // object is generated and nothing needs deleting.
    EXPECT_EQ(0u, recorder.calls.size());
    // With no attachment the failure is an empty-array error, not one of the GLES 2.0 messages.
    FrameBuffer::FrameBufferBuilder empty(4, 4);
    EXPECT_EQ("Array is empty.", errorMessageOf([&] { empty.build(); }));
}

TEST(FrameBufferTest, MultipleRenderTargetsOnGLES3) {
    GraphicsScope scope;
    FrameBuffer::FrameBufferBuilder builder(2, 2);
    builder.addBasicColorTextureAttachment(Pixmap::Format::RGBA8888)
        .addBasicColorTextureAttachment(Pixmap::Format::RGBA8888)
        .addBasicDepthRenderBuffer();
    auto &recorder = scope.context.record();
    auto frameBuffer = builder.build();
    EXPECT_EQ(1, recorder.count("glDrawBuffers"));
    // The depth render buffer is not counted: only the two textures are listed as attachments.
    EXPECT_EQ(2u, frameBuffer->getTextureAttachments().size());
    scope.context.stopRecording();
    frameBuffer->dispose();
}

TEST(FrameBufferTest, AnIncompleteBufferDeletesWhatItMadeAndSaysWhy) {
    GraphicsScope scope;
    FrameBuffer::FrameBufferBuilder builder(2, 2);
    // Luminance-alpha is not a colour-renderable format in OpenGL ES, so the framebuffer check
    // fails although each object could be created.
    builder.addColorTextureAttachment(GL20::GL_LUMINANCE_ALPHA, GL20::GL_LUMINANCE_ALPHA, GL20::GL_UNSIGNED_BYTE)
        .addBasicDepthRenderBuffer();
    auto &recorder = scope.context.record();
    EXPECT_EQ("Frame buffer couldn't be constructed: incomplete attachment", errorMessageOf([&] { builder.build(); }));
    // One framebuffer, one renderbuffer and one texture were made before the check, and each must
    // be deleted once. The empty status below shows that a failed buffer is not left among the
    // managed ones.
    EXPECT_EQ(1, recorder.count("glDeleteFramebuffer"));
    EXPECT_EQ(1, recorder.count("glDeleteRenderbuffer"));
    EXPECT_EQ(1, recorder.count("glDeleteTexture"));
    EXPECT_EQ("Managed buffers/app: { }", FrameBuffer::getManagedStatus());
}
