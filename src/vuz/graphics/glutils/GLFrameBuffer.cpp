/*
 * Builds GL frame buffers from a list of texture and render buffer attachments, and builds them
 * again after the GL context is lost. The builder's add methods collect specs; build() checks them
 * against the driver, creates and attaches the GL objects, and registers the finished buffer under
 * its application. invalidateAllFrameBuffers() walks that registry to call build() again. Textures
 * are created and disposed through virtual hooks that a subclass such as FrameBuffer supplies.
 * Drawing goes between begin() and end(), which switch binding and viewport together.
 */
#include "vuz/graphics/glutils/GLFrameBuffer.h"

#include <algorithm>
#include <unordered_map>

#include "vuz/Application.h"
#include "vuz/Graphics.h"
#include "vuz/Vuz.h"
#include "vuz/graphics/GL20.h"
#include "vuz/graphics/GL30.h"
#include "vuz/graphics/Texture.h"
#include "vuz/graphics/glutils/FrameBuffer.h"
#include "vuz/utils/BufferUtils.h"
#include "vuz/utils/Exceptions.h"
#include "vuz/utils/StringBuilder.h"
#include "vuz/utils/Text.h"
#include "vuz/utils/VuzRuntimeException.h"

namespace vuz {
namespace {

// Frame buffers unregister themselves when disposed or destroyed, so the pointers never dangle.
template <class T> std::unordered_map<Application *, std::vector<GLFrameBuffer<T> *>> &registry() {
    // Each texture type T gets its own map, created on first use, so buffers of different types
    // never share a list.
    static std::unordered_map<Application *, std::vector<GLFrameBuffer<T> *>> buffers;
    return buffers;
}

std::string incompleteMessage(int32_t status) {
    std::string prefix = "Frame buffer couldn't be constructed: ";
    switch (status) {
    case GL20::GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT:
        return prefix + "incomplete attachment";
    case GL20::GL_FRAMEBUFFER_INCOMPLETE_DIMENSIONS:
        return prefix + "incomplete dimensions";
    case GL20::GL_FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT:
        return prefix + "missing attachment";
    case GL20::GL_FRAMEBUFFER_UNSUPPORTED:
        return prefix + "unsupported combination of formats";
    default:
        return prefix + "unknown error " + toText(status);
    }
}

} // namespace

template <class T>
auto GLFrameBuffer<T>::GLFrameBufferBuilder::addColorTextureAttachment(int32_t internalFormat, int32_t format,
                                                                       int32_t type) -> GLFrameBufferBuilder & {
    // The order of the calls counts: build() numbers color attachments in the order of this list,
    // and getColorBufferTexture() answers the first entry.
    textureAttachmentSpecs.emplace_back(internalFormat, format, type);
    return *this;
}

template <class T>
auto GLFrameBuffer<T>::GLFrameBufferBuilder::addBasicColorTextureAttachment(Pixmap::Format format)
    -> GLFrameBufferBuilder & {
    // The same value serves as internal format and pixel format, because GLES 2.0 requires the two
    // to match.
    int32_t glFormat = Pixmap::toGlFormat(format);
    return addColorTextureAttachment(glFormat, glFormat, Pixmap::toGlType(format));
}

template <class T>
auto GLFrameBuffer<T>::GLFrameBufferBuilder::addFloatAttachment(int32_t internalFormat, int32_t format, int32_t type,
                                                                bool gpuOnly) -> GLFrameBufferBuilder & {
    FrameBufferTextureAttachmentSpec spec(internalFormat, format, type);
    // This flag makes validate() ask for the float texture extension when GL30 is not available.
    spec.isFloat = true;
    spec.isGpuOnly = gpuOnly;
    textureAttachmentSpecs.push_back(spec);
    return *this;
}

template <class T>
auto GLFrameBuffer<T>::GLFrameBufferBuilder::addDepthTextureAttachment(int32_t internalFormat, int32_t type)
    -> GLFrameBufferBuilder & {
    FrameBufferTextureAttachmentSpec spec(internalFormat, GL20::GL_DEPTH_COMPONENT, type);
    // Steers build() to the depth attachment point, so the texture takes no color number. Without
    // GL30, validate() rejects it.
    spec.isDepth = true;
    textureAttachmentSpecs.push_back(spec);
    return *this;
}

template <class T>
auto GLFrameBuffer<T>::GLFrameBufferBuilder::addStencilTextureAttachment(int32_t internalFormat, int32_t type)
    -> GLFrameBufferBuilder & {
    FrameBufferTextureAttachmentSpec spec(internalFormat, GL20::GL_STENCIL_ATTACHMENT, type);
    spec.isStencil = true;
    textureAttachmentSpecs.push_back(spec);
    return *this;
}

template <class T>
auto GLFrameBuffer<T>::GLFrameBufferBuilder::addDepthRenderBuffer(int32_t internalFormat) -> GLFrameBufferBuilder & {
    // A second call replaces the format rather than adding a buffer, as a frame buffer has a
    // single depth attachment.
    depthRenderBufferSpec.internalFormat = internalFormat;
    hasDepthRenderBuffer = true;
    return *this;
}

template <class T>
auto GLFrameBuffer<T>::GLFrameBufferBuilder::addStencilRenderBuffer(int32_t internalFormat) -> GLFrameBufferBuilder & {
    stencilRenderBufferSpec.internalFormat = internalFormat;
    hasStencilRenderBuffer = true;
    return *this;
}

template <class T>
auto GLFrameBuffer<T>::GLFrameBufferBuilder::addStencilDepthPackedRenderBuffer(int32_t internalFormat)
    -> GLFrameBufferBuilder & {
    // One buffer holds both depth and stencil, so it stands in for the two separate ones.
    // validate() accepts it only with GL30.
    packedStencilDepthRenderBufferSpec.internalFormat = internalFormat;
    hasPackedStencilDepthRenderBuffer = true;
    return *this;
}

template <class T> auto GLFrameBuffer<T>::GLFrameBufferBuilder::addBasicDepthRenderBuffer() -> GLFrameBufferBuilder & {
    // A 16-bit depth format is part of core GLES 2.0, so no extension is needed.
    return addDepthRenderBuffer(GL20::GL_DEPTH_COMPONENT16);
}

template <class T>
auto GLFrameBuffer<T>::GLFrameBufferBuilder::addBasicStencilRenderBuffer() -> GLFrameBufferBuilder & {
    return addStencilRenderBuffer(GL20::GL_STENCIL_INDEX8);
}

template <class T>
auto GLFrameBuffer<T>::GLFrameBufferBuilder::addBasicStencilDepthPackedRenderBuffer() -> GLFrameBufferBuilder & {
    return addStencilDepthPackedRenderBuffer(GL_DEPTH24_STENCIL8_OES);
}

// Makes no GL calls, so the GL objects are freed only by an explicit dispose(). Leaving the
// registry keeps invalidateAllFrameBuffers() from reaching a dead pointer.
template <class T> GLFrameBuffer<T>::~GLFrameBuffer() {
    unregister();
}

// Building is kept out of the base constructor, where the virtual texture hooks would not yet
// reach the subclass. A default-constructed buffer has no builder and creates nothing.
template <class T> void GLFrameBuffer<T>::constructed() {
    if (bufferBuilder_) build();
}

template <class T> const Ref<T> &GLFrameBuffer<T>::getColorBufferTexture() const {
    if (textureAttachments_.empty()) throw StateException("Array is empty.");
    return textureAttachments_.front();
}

template <class T> void GLFrameBuffer<T>::validate() const {
    // With GL30 every combination passes here and the driver decides in build(). A missing
    // Vuz::graphics counts as GLES 2.0, so the strict checks below apply.
    if (Vuz::graphics && Vuz::graphics->isGL30Available()) return;
    const GLFrameBufferBuilder &builder = *bufferBuilder_;
    if (builder.hasPackedStencilDepthRenderBuffer)
        throw VuzRuntimeException("Packed Stencil/Render render buffers are not available on GLES 2.0");
    if (builder.textureAttachmentSpecs.size() > 1)
        throw VuzRuntimeException("Multiple render targets not available on GLES 2.0");
    for (const auto &spec : builder.textureAttachmentSpecs) {
        if (spec.isDepth) throw VuzRuntimeException("Depth texture FrameBuffer Attachment not available on GLES 2.0");
        if (spec.isStencil)
            throw VuzRuntimeException("Stencil texture FrameBuffer Attachment not available on GLES 2.0");
        if (spec.isFloat && !(Vuz::graphics && Vuz::graphics->supportsExtension("OES_texture_float")))
            throw VuzRuntimeException("Float texture FrameBuffer Attachment not available on GLES 2.0");
    }
}

template <class T> void GLFrameBuffer<T>::build() {
    GL20 &gl = *Vuz::gl20;
    validate();
    // The default handle must be read before build() binds its own buffer, or the query would
    // answer the wrong one. On iOS the screen is drawn through a frame buffer whose handle is not
    // 0, hence the query there.
    if (!defaultFramebufferHandleInitialized_) {
        defaultFramebufferHandleInitialized_ = true;
        if (Vuz::app && Vuz::app->getType() == Application::ApplicationType::iOS) {
            auto bytes = BufferUtils::newByteBuffer(64);
            auto ints = bytes->asIntBuffer();
            gl.glGetIntegerv(GL20::GL_FRAMEBUFFER_BINDING, ints.get());
            defaultFramebufferHandle_ = ints->get(0);
        } else {
            defaultFramebufferHandle_ = 0;
        }
    }
    // A rebuild starts afresh: the previous textures belong to the lost context and are dropped.
    textureAttachments_.clear();
    hasDepthStencilPackedBuffer_ = false;
    depthbufferHandle_ = stencilbufferHandle_ = depthStencilPackedBufferHandle_ = 0;

    const GLFrameBufferBuilder &builder = *bufferBuilder_;
    int32_t width = builder.width, height = builder.height;
    framebufferHandle_ = gl.glGenFramebuffer();
    gl.glBindFramebuffer(GL20::GL_FRAMEBUFFER, framebufferHandle_);
    // All render buffers share the builder's size, since GLES 2.0 reports attachments of different
    // sizes as incomplete. The last one stays bound until the unbinding further down.
    auto renderBuffer = [&](int32_t internalFormat) {
        int32_t handle = gl.glGenRenderbuffer();
        gl.glBindRenderbuffer(GL20::GL_RENDERBUFFER, handle);
        gl.glRenderbufferStorage(GL20::GL_RENDERBUFFER, internalFormat, width, height);
        return handle;
    };
    if (builder.hasDepthRenderBuffer) depthbufferHandle_ = renderBuffer(builder.depthRenderBufferSpec.internalFormat);
    if (builder.hasStencilRenderBuffer)
        stencilbufferHandle_ = renderBuffer(builder.stencilRenderBufferSpec.internalFormat);
    if (builder.hasPackedStencilDepthRenderBuffer)
        depthStencilPackedBufferHandle_ = renderBuffer(builder.packedStencilDepthRenderBufferSpec.internalFormat);

    // Any second texture counts, so one color plus one depth texture already takes the
    // multi-target path.
    isMRT_ = builder.textureAttachmentSpecs.size() > 1;
    if (builder.textureAttachmentSpecs.empty()) throw StateException("Array is empty.");
    int32_t colorTextures = 0;
    if (isMRT_) {
        for (const auto &spec : builder.textureAttachmentSpecs) {
            Ref<T> texture = createTexture(spec);
            textureAttachments_.push_back(texture);
            // Only color textures advance the counter. Specs in the order color, depth, color go
            // to color 0, depth and color 1, and leave the counter at 2.
            int32_t attachment = spec.isColorTexture() ? GL20::GL_COLOR_ATTACHMENT0 + colorTextures++
                                 : spec.isDepth        ? GL20::GL_DEPTH_ATTACHMENT
                                                       : GL20::GL_STENCIL_ATTACHMENT;
            gl.glFramebufferTexture2D(GL20::GL_FRAMEBUFFER, attachment, GL20::GL_TEXTURE_2D,
                                      texture->getTextureObjectHandle(), 0);
        }
    } else {
        Ref<T> texture = createTexture(builder.textureAttachmentSpecs.front());
        textureAttachments_.push_back(texture);
        gl.glBindTexture(texture->glTarget, texture->getTextureObjectHandle());
    }
    if (isMRT_) {
        // Draw buffers have to be named, because a frame buffer writes only to color attachment 0
        // by default. Two color textures give a list of attachments 0 and 1.
        auto buffer = BufferUtils::newIntBuffer(colorTextures);
        for (int32_t i = 0; i < colorTextures; i++)
            buffer->put(GL20::GL_COLOR_ATTACHMENT0 + i);
        // Each put() moved the position forward; GL must read from the first entry.
        buffer->position(0);
        Vuz::gl30->glDrawBuffers(colorTextures, buffer.get());
    } else {
        attachFrameBufferColorTexture(textureAttachments_.front());
    }
    if (builder.hasDepthRenderBuffer)
        gl.glFramebufferRenderbuffer(GL20::GL_FRAMEBUFFER, GL20::GL_DEPTH_ATTACHMENT, GL20::GL_RENDERBUFFER,
                                     depthbufferHandle_);
    if (builder.hasStencilRenderBuffer)
        gl.glFramebufferRenderbuffer(GL20::GL_FRAMEBUFFER, GL20::GL_STENCIL_ATTACHMENT, GL20::GL_RENDERBUFFER,
                                     stencilbufferHandle_);
    if (builder.hasPackedStencilDepthRenderBuffer)
        gl.glFramebufferRenderbuffer(GL20::GL_FRAMEBUFFER, GL30::GL_DEPTH_STENCIL_ATTACHMENT, GL20::GL_RENDERBUFFER,
                                     depthStencilPackedBufferHandle_);
    gl.glBindRenderbuffer(GL20::GL_RENDERBUFFER, 0);
    for (const Ref<T> &texture : textureAttachments_)
        gl.glBindTexture(texture->glTarget, 0);
    // The check looks at the bound frame buffer, so it has to precede the return to the default
    // one.
    int32_t status = gl.glCheckFramebufferStatus(GL20::GL_FRAMEBUFFER);

    // Some drivers refuse separate depth and stencil buffers but accept a packed one. In that case
    // both are replaced by a single packed buffer and the status is checked again.
    if (status == GL20::GL_FRAMEBUFFER_UNSUPPORTED && builder.hasDepthRenderBuffer && builder.hasStencilRenderBuffer &&
        Vuz::graphics &&
        (Vuz::graphics->supportsExtension("GL_OES_packed_depth_stencil") ||
         Vuz::graphics->supportsExtension("GL_EXT_packed_depth_stencil"))) {
        gl.glDeleteRenderbuffer(depthbufferHandle_);
        depthbufferHandle_ = 0;
        gl.glDeleteRenderbuffer(stencilbufferHandle_);
        stencilbufferHandle_ = 0;
        // A packed buffer made above would lose its handle to the next line, so it is deleted
        // first.
        if (builder.hasPackedStencilDepthRenderBuffer) gl.glDeleteRenderbuffer(depthStencilPackedBufferHandle_);
        depthStencilPackedBufferHandle_ = gl.glGenRenderbuffer();
        // Tells dispose() and the failure path below to delete this one handle instead of the two
        // separate ones.
        hasDepthStencilPackedBuffer_ = true;
        gl.glBindRenderbuffer(GL20::GL_RENDERBUFFER, depthStencilPackedBufferHandle_);
        gl.glRenderbufferStorage(GL20::GL_RENDERBUFFER, GL_DEPTH24_STENCIL8_OES, width, height);
        gl.glBindRenderbuffer(GL20::GL_RENDERBUFFER, 0);
        // The same buffer goes to both attachment points, because core GLES 2.0 has no combined
        // depth and stencil point.
        gl.glFramebufferRenderbuffer(GL20::GL_FRAMEBUFFER, GL20::GL_DEPTH_ATTACHMENT, GL20::GL_RENDERBUFFER,
                                     depthStencilPackedBufferHandle_);
        gl.glFramebufferRenderbuffer(GL20::GL_FRAMEBUFFER, GL20::GL_STENCIL_ATTACHMENT, GL20::GL_RENDERBUFFER,
                                     depthStencilPackedBufferHandle_);
        status = gl.glCheckFramebufferStatus(GL20::GL_FRAMEBUFFER);
    }
    // Done before the status is judged, so success and failure both leave the default frame buffer
    // bound, not whichever was bound before the call.
    gl.glBindFramebuffer(GL20::GL_FRAMEBUFFER, defaultFramebufferHandle_);

    if (status == GL20::GL_FRAMEBUFFER_COMPLETE) {
        // Only complete buffers are registered, so a failed one is never rebuilt after a context
        // loss.
        addManagedFrameBuffer(Vuz::app, this);
        return;
    }
    // A failed build releases its textures and buffers before it throws; the message comes from
    // the last status, after the packed retry if there was one.
    for (const Ref<T> &texture : textureAttachments_)
        disposeColorTexture(texture);
    if (hasDepthStencilPackedBuffer_) {
        gl.glDeleteRenderbuffer(depthStencilPackedBufferHandle_);
    } else {
        if (builder.hasDepthRenderBuffer) gl.glDeleteRenderbuffer(depthbufferHandle_);
        if (builder.hasStencilRenderBuffer) gl.glDeleteRenderbuffer(stencilbufferHandle_);
    }
    gl.glDeleteFramebuffer(framebufferHandle_);
    throw StateException(incompleteMessage(status));
}

// Needs a current GL context and the builder, whose flags tell which render buffers exist.
// Unregistering at the end stops a later context loss from building the buffer anew.
template <class T> void GLFrameBuffer<T>::dispose() {
    GL20 &gl = *Vuz::gl20;
    for (const Ref<T> &texture : textureAttachments_)
        disposeColorTexture(texture);
    if (hasDepthStencilPackedBuffer_) {
        gl.glDeleteRenderbuffer(depthStencilPackedBufferHandle_);
    } else {
        if (bufferBuilder_->hasDepthRenderBuffer) gl.glDeleteRenderbuffer(depthbufferHandle_);
        if (bufferBuilder_->hasStencilRenderBuffer) gl.glDeleteRenderbuffer(stencilbufferHandle_);
    }
    gl.glDeleteFramebuffer(framebufferHandle_);
    unregister();
}

// Searches the lists of all applications, as the buffer does not look up where it was registered.
// Finding nothing is fine, so dispose() followed by the destructor works.
template <class T> void GLFrameBuffer<T>::unregister() {
    for (auto &[app, list] : registry<T>())
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

template <class T> void GLFrameBuffer<T>::bind() {
    Vuz::gl20->glBindFramebuffer(GL20::GL_FRAMEBUFFER, framebufferHandle_);
}

// Goes back to the default frame buffer, not to the one bound before, so an inner begin() and
// end() pair leaves the outer buffer unbound.
template <class T> void GLFrameBuffer<T>::unbind() {
    Vuz::gl20->glBindFramebuffer(GL20::GL_FRAMEBUFFER, defaultFramebufferHandle_);
}

// The viewport is set along with the binding because GL keeps it as global state: a 320x480 buffer
// would otherwise be drawn with the screen's viewport.
template <class T> void GLFrameBuffer<T>::begin() {
    bind();
    setFrameBufferViewport();
}

template <class T> void GLFrameBuffer<T>::setFrameBufferViewport() {
    Vuz::gl20->glViewport(0, 0, bufferBuilder_->width, bufferBuilder_->height);
}

template <class T> void GLFrameBuffer<T>::end() {
    // Uses the back buffer's size because glViewport counts pixels, which can differ from logical
    // window units.
    end(0, 0, Vuz::graphics->getBackBufferWidth(), Vuz::graphics->getBackBufferHeight());
}

template <class T> void GLFrameBuffer<T>::end(int32_t x, int32_t y, int32_t width, int32_t height) {
    unbind();
    Vuz::gl20->glViewport(x, y, width, height);
}

template <class T> void GLFrameBuffer<T>::addManagedFrameBuffer(Application *app, GLFrameBuffer *frameBuffer) {
    auto &list = registry<T>()[app];
    // A rebuilt buffer is listed once.
    if (std::find(list.begin(), list.end(), frameBuffer) == list.end()) list.push_back(frameBuffer);
}

template <class T> void GLFrameBuffer<T>::invalidateAllFrameBuffers(Application *app) {
    if (!Vuz::gl20) return;
    auto it = registry<T>().find(app);
    if (it == registry<T>().end()) return;
    // A copy is walked because build() itself goes through the registry. A build that throws ends
    // the loop, leaving the buffers after it as they were.
    std::vector<GLFrameBuffer *> buffers = it->second;
    for (GLFrameBuffer *buffer : buffers)
        buffer->build();
}

// Only forgets the buffers: no GL object is deleted, and they are no longer rebuilt after a
// context loss.
template <class T> void GLFrameBuffer<T>::clearAllFrameBuffers(Application *app) {
    registry<T>().erase(app);
}

template <class T> StringBuilder &GLFrameBuffer<T>::getManagedStatus(StringBuilder &builder) {
    builder.append("Managed buffers/app: { ");
    // Writes one count per application, in no fixed order: lists of 3 and 1 buffers can read
    // "Managed buffers/app: { 3 1 }".
    for (auto &[app, list] : registry<T>()) {
        builder.append(static_cast<int32_t>(list.size()));
        builder.append(" ");
    }
    builder.append("}");
    return builder;
}

template <class T> std::string GLFrameBuffer<T>::getManagedStatus() {
    StringBuilder builder;
    return getManagedStatus(builder).toString();
}

// Each texture type needs its own version, since only a concrete subclass has the texture hooks.
// The builder is copied, so later changes to it do not reach this buffer or its rebuilds.
template <> Ref<GLFrameBuffer<Texture>> GLFrameBuffer<Texture>::FrameBufferBuilder::build() {
    return make<FrameBuffer>(std::make_shared<FrameBufferBuilder>(*this));
}

// The template bodies live in this source file, so other sources link only against the types
// instantiated here. The specialization above has to come first.
template class GLFrameBuffer<Texture>;

} // namespace vuz
