#pragma once
// An off-screen render target: a GL frame buffer object with texture attachments (colour, and on GL ES 3.0
// depth, stencil or float textures) and optional depth, stencil or packed depth-stencil render buffers,
// described beforehand by a builder. FrameBuffer is the 2D form over Textures.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "vuz/graphics/Pixmap.h"
#include "vuz/utils/Disposable.h"
#include "vuz/utils/Object.h"

namespace vuz {

class Application;
class StringBuilder;

template <class T> class GLFrameBuffer : public Object, public Disposable {
public:
    static constexpr int32_t GL_DEPTH24_STENCIL8_OES = 0x88F0;

    struct FrameBufferTextureAttachmentSpec {
        int32_t internalFormat, format, type;
        bool isFloat = false, isGpuOnly = false, isDepth = false, isStencil = false;
        FrameBufferTextureAttachmentSpec(int32_t internalFormat, int32_t format, int32_t type)
            : internalFormat(internalFormat), format(format), type(type) {}
        bool isColorTexture() const { return !isDepth && !isStencil; }
    };

    struct FrameBufferRenderBufferAttachmentSpec {
        int32_t internalFormat = 0;
    };

    // Describes a frame buffer; every add returns the builder. A second render buffer of a kind replaces the
    // first.
    class GLFrameBufferBuilder {
    public:
        const int32_t width;
        const int32_t height;
        std::vector<FrameBufferTextureAttachmentSpec> textureAttachmentSpecs;
        FrameBufferRenderBufferAttachmentSpec stencilRenderBufferSpec;
        FrameBufferRenderBufferAttachmentSpec depthRenderBufferSpec;
        FrameBufferRenderBufferAttachmentSpec packedStencilDepthRenderBufferSpec;
        bool hasStencilRenderBuffer = false;
        bool hasDepthRenderBuffer = false;
        bool hasPackedStencilDepthRenderBuffer = false;

        GLFrameBufferBuilder(int32_t width, int32_t height) : width(width), height(height) {}
        virtual ~GLFrameBufferBuilder() = default;

        GLFrameBufferBuilder &addColorTextureAttachment(int32_t internalFormat, int32_t format, int32_t type);
        // The pixmap format's GL format as both internal format and format, with its GL type.
        GLFrameBufferBuilder &addBasicColorTextureAttachment(Pixmap::Format format);
        GLFrameBufferBuilder &addFloatAttachment(int32_t internalFormat, int32_t format, int32_t type, bool gpuOnly);
        GLFrameBufferBuilder &addDepthTextureAttachment(int32_t internalFormat, int32_t type);
        GLFrameBufferBuilder &addStencilTextureAttachment(int32_t internalFormat, int32_t type);
        GLFrameBufferBuilder &addDepthRenderBuffer(int32_t internalFormat);
        GLFrameBufferBuilder &addStencilRenderBuffer(int32_t internalFormat);
        GLFrameBufferBuilder &addStencilDepthPackedRenderBuffer(int32_t internalFormat);
        GLFrameBufferBuilder &addBasicDepthRenderBuffer();
        GLFrameBufferBuilder &addBasicStencilRenderBuffer();
        GLFrameBufferBuilder &addBasicStencilDepthPackedRenderBuffer();
        virtual Ref<GLFrameBuffer> build() = 0;
    };

    // Builds frame buffers of this kind (defined for FrameBuffer).
    class FrameBufferBuilder : public GLFrameBufferBuilder {
    public:
        using GLFrameBufferBuilder::GLFrameBufferBuilder;
        Ref<GLFrameBuffer> build() override;
    };

    // Construction: with a builder, the buffer is built once made (make() calls constructed()).
    GLFrameBuffer() = default;
    explicit GLFrameBuffer(std::shared_ptr<const GLFrameBufferBuilder> builder) : bufferBuilder_(std::move(builder)) {}
    ~GLFrameBuffer() override;
    void constructed() override;

    // Queries.
    // The first texture attachment; a state error "Array is empty." without one.
    const Ref<T> &getColorBufferTexture() const;
    const std::vector<Ref<T>> &getTextureAttachments() const { return textureAttachments_; }
    int32_t getFramebufferHandle() const { return framebufferHandle_; }
    int32_t getDepthBufferHandle() const { return depthbufferHandle_; }
    int32_t getStencilBufferHandle() const { return stencilbufferHandle_; }
    int32_t getDepthStencilPackedBuffer() const { return depthStencilPackedBufferHandle_; }
    int32_t getWidth() const { return bufferBuilder_->width; }
    int32_t getHeight() const { return bufferBuilder_->height; }

    // Changes.
    // Makes the GL objects (again on a rebuild, dropping the previous textures); VuzRuntimeException for
    // attachments GL ES 2.0 lacks, a state error naming the status for an incomplete buffer.
    void build();
    void dispose() override;
    void bind();
    void begin();
    void setFrameBufferViewport();
    void end();
    void end(int32_t x, int32_t y, int32_t width, int32_t height);

    // Statics.
    static void unbind();
    static void addManagedFrameBuffer(Application *app, GLFrameBuffer *frameBuffer);
    static void invalidateAllFrameBuffers(Application *app);
    static void clearAllFrameBuffers(Application *app);
    static StringBuilder &getManagedStatus(StringBuilder &builder);
    static std::string getManagedStatus();

protected:
    virtual Ref<T> createTexture(const FrameBufferTextureAttachmentSpec &spec) = 0;
    virtual void disposeColorTexture(const Ref<T> &texture) = 0;
    virtual void attachFrameBufferColorTexture(const Ref<T> &texture) = 0;

    std::vector<Ref<T>> textureAttachments_;
    int32_t framebufferHandle_ = 0;
    int32_t depthbufferHandle_ = 0;
    int32_t stencilbufferHandle_ = 0;
    int32_t depthStencilPackedBufferHandle_ = 0;
    bool hasDepthStencilPackedBuffer_ = false;
    bool isMRT_ = false;
    std::shared_ptr<const GLFrameBufferBuilder> bufferBuilder_;

private:
    void validate() const;
    void unregister();

    static inline int32_t defaultFramebufferHandle_ = 0;
    static inline bool defaultFramebufferHandleInitialized_ = false;
};

class Texture;
// Builds a FrameBuffer.
template <> Ref<GLFrameBuffer<Texture>> GLFrameBuffer<Texture>::FrameBufferBuilder::build();
extern template class GLFrameBuffer<Texture>;

} // namespace vuz
