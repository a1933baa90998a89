#pragma once
// The 2D frame buffer: its attachments are Textures over GL-only storage, filtered linearly and clamped.
//
//     auto fb = make<FrameBuffer>(Pixmap::Format::RGBA8888, 320, 480, true);
//     fb->begin(); draw(...); fb->end();
//     batch.draw(fb->getColorBufferTexture(), ...);

#include "vuz/graphics/Pixmap.h"
#include "vuz/graphics/Texture.h"
#include "vuz/graphics/glutils/GLFrameBuffer.h"

namespace vuz {

class FrameBuffer : public GLFrameBuffer<Texture> {
public:
    using FrameBufferBuilder = GLFrameBuffer<Texture>::FrameBufferBuilder;

    FrameBuffer() = default;
    explicit FrameBuffer(std::shared_ptr<const GLFrameBufferBuilder> builder) : GLFrameBuffer(std::move(builder)) {}
    FrameBuffer(Pixmap::Format format, int32_t width, int32_t height, bool hasDepth, bool hasStencil = false);

protected:
    Ref<Texture> createTexture(const FrameBufferTextureAttachmentSpec &spec) override;
    void disposeColorTexture(const Ref<Texture> &texture) override;
    void attachFrameBufferColorTexture(const Ref<Texture> &texture) override;
};

} // namespace vuz
