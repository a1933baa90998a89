/*
 * Pairs a headless context with a graphics service that hands out the same GL interfaces, and
 * reads textures back by attaching them to a temporary frame buffer. The context is declared
 * before the service, so it exists when the service asks for its size and is destroyed after it.
 */
#include "support/gl/GraphicsScope.h"

#include "vuz/Vuz.h"
#include "vuz/graphics/GL20.h"
#include "vuz/graphics/GLTexture.h"
#include "vuz/utils/BufferUtils.h"

namespace vuz::test {

GraphicsScope::GraphicsScope(GLContext::Version version, int width, int height)
    : context(version, width, height), graphics(context.width(), context.height()) {
    // The service answers for the context's GL interfaces without changing the slots the context filled.
    graphics.setGL20(Vuz::gl20);
    // Null unless the context is ES 3.
    graphics.setGL30(Vuz::gl30);
}

std::vector<uint32_t> GraphicsScope::read(int32_t target, int32_t textureHandle, int32_t width, int32_t height) {
    // Takes the unrecorded GL object, so reading back adds nothing to a recording in progress.
    GL20 &gl = context.gl();
    auto binding = BufferUtils::newIntBuffer(16);
    // Remembers the bound frame buffer, so that a read in the middle of a test's drawing leaves
    // its target in place.
    gl.glGetIntegerv(GL20::GL_FRAMEBUFFER_BINDING, binding.get());
    int32_t frameBuffer = gl.glGenFramebuffer();
    gl.glBindFramebuffer(GL20::GL_FRAMEBUFFER, frameBuffer);
    // Attaches level 0. Its first uploaded row is row 0 of the frame buffer, so no flip is needed.
    gl.glFramebufferTexture2D(GL20::GL_FRAMEBUFFER, GL20::GL_COLOR_ATTACHMENT0, target, textureHandle, 0);
    gl.glPixelStorei(GL20::GL_PACK_ALIGNMENT, 1);
    auto bytes = BufferUtils::newByteBuffer(width * height * 4);
    gl.glReadPixels(0, 0, width, height, GL20::GL_RGBA, GL20::GL_UNSIGNED_BYTE, bytes.get());
    gl.glBindFramebuffer(GL20::GL_FRAMEBUFFER, binding->get(0));
    gl.glDeleteFramebuffer(frameBuffer);
    std::vector<uint32_t> pixels;
    for (int32_t i = 0; i < width * height; i++) {
        const uint8_t *p = bytes->address() + 4 * i;
        pixels.push_back(static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | p[2] << 8 | p[3]);
    }
    return pixels;
}

std::vector<uint32_t> GraphicsScope::read(const GLTexture &texture, int32_t width, int32_t height) {
    return read(texture.glTarget, texture.getTextureObjectHandle(), width, height);
}

} // namespace vuz::test
