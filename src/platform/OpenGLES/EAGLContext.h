#pragma once
// An OpenGL ES rendering context, on Mesa's EGL. Without a native window (SDL's offscreen driver, or no video
// at all) it lives on the surfaceless platform and draws into frame buffers of its own; with an X11 window the
// GL view gives it the window's surface. Each EGL display is opened once per process and never terminated:
// terminating unloads Mesa's driver, whose remaining allocations the leak checker would report.

#include <memory>

namespace platform {

enum class EAGLRenderingAPI { OpenGLES2 = 2, OpenGLES3 = 3 };

class EAGLContext {
public:
    // Null when the device offers no context of that version.
    static std::shared_ptr<EAGLContext> initWithAPI(EAGLRenderingAPI api);
    ~EAGLContext();
    EAGLContext(const EAGLContext &) = delete;
    EAGLContext &operator=(const EAGLContext &) = delete;

    EAGLRenderingAPI API() const { return api_; }
    // Makes the context current on the calling thread, with its window surface when it has one.
    static bool setCurrentContext(const std::shared_ptr<EAGLContext> &context);
    static EAGLContext *currentContext();

    // For the GL view: the EGL display and context, and the window surface to draw on (EGL_NO_SURFACE for
    // none). The handles are EGL's, kept opaque here.
    void *eglDisplay() const { return display_; }
    void *eglContext() const { return context_; }
    void setDrawSurface(void *surface) { surface_ = surface; }
    void *drawSurface() const { return surface_; }
    // Whether contexts go to the X11 platform, as they do while SDL drives an X11 video driver.
    static bool windowed();

private:
    EAGLContext(EAGLRenderingAPI api, void *display, void *context) : api_(api), display_(display), context_(context) {}
    EAGLRenderingAPI api_;
    void *display_;
    void *context_;
    void *surface_ = nullptr;
};

} // namespace platform
