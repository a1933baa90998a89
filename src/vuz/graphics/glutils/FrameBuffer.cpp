/*
 * Fills in the texture hooks of GLFrameBuffer for plain 2D textures. The base class drives them:
 * build() calls createTexture() for each attachment, and the attach hook when there is just one.
 */
#include "vuz/graphics/glutils/FrameBuffer.h"

#include "vuz/Vuz.h"
#include "vuz/graphics/GL20.h"
#include "vuz/graphics/glutils/GLOnlyTextureData.h"

namespace vuz {

// Only collects the attachments; the GL objects are made when constructed() finds bufferBuilder_
// set and calls build().
FrameBuffer::FrameBuffer(Pixmap::Format format, int32_t width, int32_t height, bool hasDepth, bool hasStencil) {
    auto builder = std::make_shared<FrameBufferBuilder>(width, height);
    builder->addBasicColorTextureAttachment(format);
    if (hasDepth) builder->addBasicDepthRenderBuffer();
    if (hasStencil) builder->addBasicStencilRenderBuffer();
    bufferBuilder_ = builder;
}

Ref<Texture> FrameBuffer::createTexture(const FrameBufferTextureAttachmentSpec &spec) {
    // Every attachment takes the builder's size, and the 0 selects mipmap level 0, the level
    // attached below.
    auto data = make<GLOnlyTextureData>(bufferBuilder_->width, bufferBuilder_->height, 0, spec.internalFormat,
                                        spec.format, spec.type);
    auto texture = make<Texture>(data);
    texture->setFilter(Texture::TextureFilter::Linear, Texture::TextureFilter::Linear);
    texture->setWrap(Texture::TextureWrap::ClampToEdge, Texture::TextureWrap::ClampToEdge);
    return texture;
}

void FrameBuffer::disposeColorTexture(const Ref<Texture> &texture) {
    texture->dispose();
}

void FrameBuffer::attachFrameBufferColorTexture(const Ref<Texture> &texture) {
    Vuz::gl20->glFramebufferTexture2D(GL20::GL_FRAMEBUFFER, GL20::GL_COLOR_ATTACHMENT0, GL20::GL_TEXTURE_2D,
                                      texture->getTextureObjectHandle(), 0);
}

} // namespace vuz
