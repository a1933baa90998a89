/*
 * Creates OpenGL ES contexts through EGL and tracks which one is current on each thread.
 * initWithAPI() chooses the X11 or the surfaceless display by SDL's video driver at that moment,
 * so SDL's video must be started before a context meant for a window. setCurrentContext() binds a
 * context together with its draw surface and records it in a thread-local pointer, which
 * currentContext() and the destructor read.
 */
#include "platform/OpenGLES/EAGLContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <SDL.h>

#include <cstring>

#include "platform/UIKit/SimulatedDevice.h"

namespace platform {

namespace {

EGLDisplay openDisplay(EGLenum platform) {
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (getPlatformDisplay == nullptr) return EGL_NO_DISPLAY;
    // Null for the native display: on X11 Mesa opens a connection of its own to the default server.
    EGLDisplay display = getPlatformDisplay(platform, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr)) return EGL_NO_DISPLAY;
    return display;
}

EGLDisplay surfacelessDisplay() {
    // The result is kept even when opening failed, so later calls return EGL_NO_DISPLAY without
    // another try.
    static EGLDisplay display = openDisplay(EGL_PLATFORM_SURFACELESS_MESA);
    return display;
}

EGLDisplay x11Display() {
    static EGLDisplay display = openDisplay(EGL_PLATFORM_X11_KHR);
    return display;
}

// A plain pointer: being current does not keep a context alive.
thread_local EAGLContext *current = nullptr;

} // namespace

bool EAGLContext::windowed() {
    const char *driver = SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetCurrentVideoDriver() : nullptr;
    return driver != nullptr && std::strcmp(driver, "x11") == 0;
}

std::shared_ptr<EAGLContext> EAGLContext::initWithAPI(EAGLRenderingAPI api) {
    // The enum's values are the major versions: OpenGLES3 on a device with glesVersion 2 compares
    // 3 > 2 and gives null.
    if (static_cast<int>(api) > SimulatedDevice::current().glesVersion) return nullptr;
    EGLDisplay display = windowed() ? x11Display() : surfacelessDisplay();
    if (display == EGL_NO_DISPLAY) return nullptr;
    // eglCreateContext() makes a context for the API bound on the calling thread, so this must
    // come first.
    eglBindAPI(EGL_OPENGL_ES_API);
    EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION, static_cast<EGLint>(api), EGL_NONE};
    // Without a config the context suits any surface the view later chooses for the window.
    EGLContext context = eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
    if (context == EGL_NO_CONTEXT) return nullptr;
    return std::shared_ptr<EAGLContext>(new EAGLContext(api, display, context));
}

EAGLContext::~EAGLContext() {
    if (current == this) {
        eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        current = nullptr;
    }
    eglDestroyContext(display_, context_);
}

bool EAGLContext::setCurrentContext(const std::shared_ptr<EAGLContext> &context) {
    if (context == nullptr) {
        if (current != nullptr) eglMakeCurrent(current->display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        current = nullptr;
        return true;
    }
    // A surface given to setDrawSurface() takes effect only when the context is next made current
    // here.
    EGLSurface surface = context->surface_ != nullptr ? context->surface_ : EGL_NO_SURFACE;
    if (!eglMakeCurrent(context->display_, surface, surface, context->context_)) return false;
    current = context.get();
    return true;
}

EAGLContext *EAGLContext::currentContext() {
    return current;
}

} // namespace platform
