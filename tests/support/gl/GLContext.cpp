/*
 * Builds an EGL context without any surface, gives it a texture-backed frame buffer to draw into,
 * and publishes the GL wrapper objects in the Vuz slots. Recording only changes which object those
 * slots point to; the wrapper underneath stays the same. Reading back uses plain GL calls, so it
 * never shows up in a recording, and single pixels, counts and screenshots all start from the same
 * full read. The slots are shared by the process: a second context replaces the entries of the
 * first, and destroying either one clears them.
 */
#include "support/gl/GLContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES3/gl3.h>

#include <algorithm>
#include <stdexcept>

#include "backends/ios/IOSGLES30.h"
#include "vuz/Vuz.h"
#include "vuz/files/FileHandle.h"
#include "vuz/graphics/Pixmap.h"
#include "vuz/graphics/PixmapIO.h"

namespace vuz::test {

namespace {

// One display for the whole process, never terminated: terminating unloads Mesa's driver, whose remaining
// allocations the leak checker would then report from an unknown module.
EGLDisplay display() {
    // Set up once, on first use. If the setup throws, the static stays uninitialised and the next
    // call tries again.
    static EGLDisplay display = [] {
        // An extension function has to be looked up at run time, and the lookup may yield null.
        auto getPlatformDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (getPlatformDisplay == nullptr) throw std::runtime_error("EGL has no eglGetPlatformDisplayEXT");
        EGLDisplay d = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (d == EGL_NO_DISPLAY || !eglInitialize(d, nullptr, nullptr))
            throw std::runtime_error("no surfaceless EGL display");
        return d;
    }();
    return display;
}

} // namespace

// Keeps the EGL types out of the header.
struct GLContext::Native {
    EGLContext context = EGL_NO_CONTEXT;
};

GLContext::GLContext(Version version, int width, int height)
    : native_(std::make_unique<Native>()), version_(version), width_(width), height_(height) {
    // The API is chosen per thread, so every context names its own.
    eglBindAPI(version == Desktop ? EGL_OPENGL_API : EGL_OPENGL_ES_API);
    // Attribute lists are pairs of name and value closed by EGL_NONE. ES3 asks for client version
    // 3, ES2 for 2, and Desktop for OpenGL 2.1.
    EGLint es[] = {EGL_CONTEXT_CLIENT_VERSION, version == ES3 ? 3 : 2, EGL_NONE};
    EGLint desktop[] = {EGL_CONTEXT_MAJOR_VERSION, 2, EGL_CONTEXT_MINOR_VERSION, 1, EGL_NONE};
    native_->context =
        eglCreateContext(display(), EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, version == Desktop ? desktop : es);
    if (native_->context == EGL_NO_CONTEXT) throw std::runtime_error("eglCreateContext failed");
    // The GL calls below act on the thread's current context, so this must come first. Without a
    // surface there is no default frame buffer to draw into, hence the one made here.
    eglMakeCurrent(display(), EGL_NO_SURFACE, EGL_NO_SURFACE, native_->context);

    // A texture as colour target works on ES 2 as well, where 8-bit render buffers are an extension.
    glGenTextures(1, &colorTexture_);
    glBindTexture(GL_TEXTURE_2D, colorTexture_);
    // The null data only reserves storage with undefined contents; the clear further down gives
    // the pixels their first value.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenFramebuffers(1, &frameBuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorTexture_, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        throw std::runtime_error("incomplete frame buffer");
    // There is no surface from which the viewport could take its size.
    glViewport(0, 0, width, height);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);

    if (version == ES3) {
        // The ES 3 pointer goes into its slot before the move, because gl_ knows the object only
        // by its ES 2 type. gl_ owns it; the slots merely point to it.
        auto gl30 = std::make_unique<IOSGLES30>();
        Vuz::gl30 = gl30.get();
        gl_ = std::move(gl30);
    } else {
        gl_ = std::make_unique<IOSGLES20>();
        Vuz::gl30 = nullptr;
    }
    Vuz::gl = Vuz::gl20 = gl_.get();
}

GLContext::~GLContext() {
    // The slots are emptied before the objects they point to go away. The GL names are deleted
    // while the context is still current, and the API is bound again because releasing a context
    // acts on the thread's bound API.
    Vuz::gl = Vuz::gl20 = nullptr;
    Vuz::gl30 = nullptr;
    glDeleteFramebuffers(1, &frameBuffer_);
    glDeleteTextures(1, &colorTexture_);
    eglBindAPI(version_ == Desktop ? EGL_OPENGL_API : EGL_OPENGL_ES_API);
    eglMakeCurrent(display(), EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(display(), native_->context);
}

GL20 &GLContext::gl() {
    return *gl_;
}

RecordingGL &GLContext::record() {
    GL30 *gl30 = version_ == ES3 ? dynamic_cast<GL30 *>(gl_.get()) : nullptr;
    // The recorder is made once and reused, so a reference from an earlier call stays valid, but
    // its recorded calls are cleared.
    if (recording_ == nullptr) recording_ = std::make_unique<RecordingGL>(gl_.get(), gl30);
    recording_->clear();
    Vuz::gl = Vuz::gl20 = recording_.get();
    Vuz::gl30 = gl30 != nullptr ? recording_.get() : nullptr;
    return *recording_;
}

void GLContext::stopRecording() {
    // The recorder is kept with what it recorded, so a test can still inspect it afterwards.
    Vuz::gl = Vuz::gl20 = gl_.get();
    Vuz::gl30 = version_ == ES3 ? dynamic_cast<GL30 *>(gl_.get()) : nullptr;
}

std::vector<uint32_t> GLContext::pixels() {
    glFinish();
    std::vector<uint8_t> bytes(static_cast<size_t>(width_) * height_ * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Reads whichever frame buffer is bound, so a test that binds another one must bind this one
    // again first.
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, bytes.data());
    std::vector<uint32_t> out(static_cast<size_t>(width_) * height_);
    for (size_t i = 0; i < out.size(); i++) {
        const uint8_t *p = &bytes[i * 4];
        // Shifting puts red in the top byte whatever the machine's byte order: the bytes ff 00 00
        // ff become 0xff0000ff.
        out[i] = (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
    }
    return out;
}

uint32_t GLContext::pixel(int x, int y) {
    // Reads the whole frame for one value; x and y must lie inside it. In a frame 16 wide, (1, 1)
    // is index 17.
    return pixels()[static_cast<size_t>(y) * width_ + x];
}

int GLContext::count(uint32_t rgba8888) {
    auto all = pixels();
    return static_cast<int>(std::count(all.begin(), all.end(), rgba8888));
}

void GLContext::screenshot(const std::string &path, int scale) {
    Pixmap image(width_ * scale, height_ * scale, Pixmap::Format::RGBA8888);
    // Without blending a translucent pixel is stored as it is, alpha included, rather than mixed
    // with the blank image.
    image.setBlending(Pixmap::Blending::None);
    std::vector<uint32_t> all = pixels();
    for (int y = 0; y < height_; y++)
        for (int x = 0; x < width_; x++) {
            image.setColor(static_cast<int32_t>(all[static_cast<size_t>(y) * width_ + x]));
            // GL rows start at the bottom and image rows at the top. With height 16 and scale 2,
            // row 0 lands at y = 30.
            image.fillRectangle(x * scale, (height_ - 1 - y) * scale, scale, scale);
        }
    PixmapIO::writePNG(make<FileHandle>(path), image);
}

} // namespace vuz::test
