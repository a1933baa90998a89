/*
 * Puts the frames of a GL view into one of two drawables and reads their pixels back. display()
 * makes the context current, and bindDrawable() then tries for a window surface and falls back to
 * a frame buffer; surface_ being non-null is what later steps test to tell the two apart. A
 * surface is kept until the view is destroyed, while the frame buffer is rebuilt when the pixel
 * size changes. The formats are read when a drawable is created, so they need to be set before the
 * first display. The GL calls all rely on the view's context being current.
 */
#include "platform/GLKit/GLKView.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES3/gl3.h>
#include <SDL.h>
#include <SDL_syswm.h>
// Xlib names a macro None, which the drawable formats use as an enumerator.
#undef None

#include <cmath>

#include "platform/OpenGLES/EAGLContext.h"
#include "platform/UIKit/UIApplication.h"
#include "platform/UIKit/UIWindow.h"

namespace platform {

GLKView::GLKView(CGRect frame, std::shared_ptr<EAGLContext> context) : UIView(frame), context_(std::move(context)) {}

GLKView::~GLKView() {
    if (context_ == nullptr) return;
    EAGLContext *previous = EAGLContext::currentContext();
    // GL names belong to their context, so it has to be current while the frame buffer and its
    // attachments are deleted.
    if (frameBuffer_ != 0 && EAGLContext::setCurrentContext(context_)) releaseFrameBuffer();
    if (surface_ != nullptr) {
        // EGL defers destroying a surface that is still current, so it is unbound first. Clearing
        // the context's draw surface before the destroy keeps the context from holding a dead
        // handle, and the last step makes the context current again without it if it was current
        // on entry.
        if (previous == context_.get())
            eglMakeCurrent(context_->eglDisplay(), EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        context_->setDrawSurface(nullptr);
        eglDestroySurface(context_->eglDisplay(), surface_);
        if (previous == context_.get()) EAGLContext::setCurrentContext(context_);
    }
}

// Rounds to the nearest pixel instead of truncating: a width of 100.4 points at scale 1.5 is
// 150.6, which gives 151.
int GLKView::drawableWidth() const {
    return static_cast<int>(std::lround(frame().size.width * contentScaleFactor()));
}

int GLKView::drawableHeight() const {
    return static_cast<int>(std::lround(frame().size.height * contentScaleFactor()));
}

// Tries to give the view a surface on the key window. Each failed step returns with surface_ still
// null, which sends bindDrawable() to the frame buffer and lets the next bind try again, for
// instance once a key window exists.
void GLKView::makeWindowSurface() {
    UIApplication *application = UIApplication::sharedApplication();
    std::shared_ptr<UIWindow> window = application != nullptr ? application->keyWindow() : nullptr;
    if (window == nullptr || window->nativeWindow() == nullptr) return;
    SDL_SysWMinfo info;
    // SDL requires the version to be filled in before the query, as it tells SDL which layout of
    // the structure the caller was built with.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window->nativeWindow(), &info) || info.subsystem != SDL_SYSWM_X11) return;
    // RGB565 asks for 5, 6 and 5 bits; both other colour formats ask for 8 bits a channel. EGL
    // treats these sizes as minimums, so the chosen config may have more.
    bool rgb565 = drawableColorFormat == GLKViewDrawableColorFormat::RGB565;
    EGLint attributes[] = {EGL_SURFACE_TYPE,
                           EGL_WINDOW_BIT,
                           EGL_RENDERABLE_TYPE,
                           EGL_OPENGL_ES2_BIT,
                           EGL_RED_SIZE,
                           rgb565 ? 5 : 8,
                           EGL_GREEN_SIZE,
                           rgb565 ? 6 : 8,
                           EGL_BLUE_SIZE,
                           rgb565 ? 5 : 8,
                           EGL_DEPTH_SIZE,
                           drawableDepthFormat == GLKViewDrawableDepthFormat::Format24   ? 24
                           : drawableDepthFormat == GLKViewDrawableDepthFormat::Format16 ? 16
                                                                                         : 0,
                           EGL_STENCIL_SIZE,
                           drawableStencilFormat == GLKViewDrawableStencilFormat::Format8 ? 8 : 0,
                           EGL_SAMPLES,
                           drawableMultisample == GLKViewDrawableMultisample::Multisample4X ? 4 : 0,
                           EGL_NONE};
    EGLConfig config = nullptr;
    EGLint found = 0;
    // The call can succeed with no matching config, so the count is checked as well as the result.
    if (!eglChooseConfig(context_->eglDisplay(), attributes, &config, 1, &found) || found == 0) return;
    // The function belongs to an EGL extension, so it is looked up at run time and may be absent.
    auto createSurface = reinterpret_cast<PFNEGLCREATEPLATFORMWINDOWSURFACEEXTPROC>(
        eglGetProcAddress("eglCreatePlatformWindowSurfaceEXT"));
    if (createSurface == nullptr) return;
    ::Window xid = info.info.x11.window;
    // For X11 this call takes a pointer to the window id, not the id itself.
    EGLSurface surface = createSurface(context_->eglDisplay(), config, &xid, nullptr);
    if (surface == EGL_NO_SURFACE) return;
    surface_ = surface;
    context_->setDrawSurface(surface);
}

// Builds the off-screen drawable, dropping any earlier one first so that its GL names don't leak.
// Both sizes must be at least 1, which the caller sees to by clamping. The colour target is RGBA
// with 8 bits a channel whatever the colour format.
void GLKView::makeFrameBuffer(int width, int height) {
    releaseFrameBuffer();
    // A texture as colour target also works on ES 2, where 8-bit render buffers are an extension.
    glGenTextures(1, &color_);
    glBindTexture(GL_TEXTURE_2D, color_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenFramebuffers(1, &frameBuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
    if (drawableDepthFormat != GLKViewDrawableDepthFormat::None) {
        glGenRenderbuffers(1, &depth_);
        glBindRenderbuffer(GL_RENDERBUFFER, depth_);
        glRenderbufferStorage(GL_RENDERBUFFER,
                              drawableDepthFormat == GLKViewDrawableDepthFormat::Format24 ? GL_DEPTH_COMPONENT24
                                                                                          : GL_DEPTH_COMPONENT16,
                              width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    }
    if (drawableStencilFormat == GLKViewDrawableStencilFormat::Format8) {
        glGenRenderbuffers(1, &stencil_);
        glBindRenderbuffer(GL_RENDERBUFFER, stencil_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_STENCIL_INDEX8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, stencil_);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    // Remembered so that bindDrawable() can tell when the view's pixel size has changed.
    bufferWidth_ = width;
    bufferHeight_ = height;
}

void GLKView::releaseFrameBuffer() {
    if (frameBuffer_ == 0) return;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &frameBuffer_);
    glDeleteTextures(1, &color_);
    if (depth_ != 0) glDeleteRenderbuffers(1, &depth_);
    if (stencil_ != 0) glDeleteRenderbuffers(1, &stencil_);
    // Zeroing the names makes a second call do nothing, and leaves depth_ and stencil_ at 0 if the
    // next buffer is built without them.
    frameBuffer_ = color_ = depth_ = stencil_ = 0;
}

void GLKView::bindDrawable() {
    int width = drawableWidth(), height = drawableHeight();
    if (surface_ == nullptr && EAGLContext::windowed()) {
        makeWindowSurface();
        // A surface takes effect when the context is made current with it, so the context is bound
        // again after the surface is created.
        if (surface_ != nullptr) EAGLContext::setCurrentContext(context_);
    }
    if (surface_ != nullptr) {
        // Frame buffer 0 is the window surface itself.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    } else {
        // A turn from 640 by 480 to 480 by 640 rebuilds the buffer; an unchanged size reuses it.
        if (frameBuffer_ == 0 || width != bufferWidth_ || height != bufferHeight_)
            makeFrameBuffer(std::max(width, 1), std::max(height, 1));
        glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer_);
    }
    glViewport(0, 0, width, height);
}

void GLKView::display() {
    if (context_ == nullptr || !EAGLContext::setCurrentContext(context_)) return;
    bindDrawable();
    drawRect(bounds());
    // Only the window surface has buffers to swap. An off-screen frame stays in the frame buffer,
    // where snapshot() can read it.
    if (surface_ != nullptr) eglSwapBuffers(context_->eglDisplay(), surface_);
}

void GLKView::drawRect(CGRect rect) {
    if (delegate_ != nullptr) delegate_->glkViewDrawInRect(*this, rect);
}

// Reads from whichever drawable is in use without creating or resizing it, so a display must have
// come first. A size of 3 by 2 gives 24 bytes; a zero or negative side gives an empty result.
std::vector<uint8_t> GLKView::snapshot() {
    int width = drawableWidth(), height = drawableHeight();
    std::vector<uint8_t> pixels(static_cast<size_t>(std::max(width, 0)) * std::max(height, 0) * 4);
    if (pixels.empty()) return pixels;
    glBindFramebuffer(GL_FRAMEBUFFER, surface_ != nullptr ? 0 : frameBuffer_);
    // Rows are packed without padding, so row r starts at byte r * width * 4.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

} // namespace platform
