#pragma once
// A view that draws with OpenGL ES. display() makes its context current, binds its drawable with a viewport
// over all of it, calls drawRect (by default the delegate's draw callback) and presents the result. The
// drawable is the desktop window's surface when there is an X11 window, otherwise a frame buffer of the view's
// size in pixels with the depth and stencil buffers its formats ask for.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/GLKit/GLKViewDrawableFormats.h"
#include "platform/UIKit/UIView.h"

namespace platform {

class EAGLContext;
class GLKView;

class GLKViewDelegate {
public:
    virtual ~GLKViewDelegate() = default;
    virtual void glkViewDrawInRect(GLKView &view, CGRect rect) = 0;
};

class GLKView : public UIView {
public:
    GLKView(CGRect frame, std::shared_ptr<EAGLContext> context);
    ~GLKView() override;

    const std::shared_ptr<EAGLContext> &context() const { return context_; }
    // Not owned; may be null.
    void setDelegate(GLKViewDelegate *delegate) { delegate_ = delegate; }
    GLKViewDelegate *delegate() const { return delegate_; }

    GLKViewDrawableColorFormat drawableColorFormat = GLKViewDrawableColorFormat::RGBA8888;
    GLKViewDrawableDepthFormat drawableDepthFormat = GLKViewDrawableDepthFormat::None;
    GLKViewDrawableStencilFormat drawableStencilFormat = GLKViewDrawableStencilFormat::None;
    GLKViewDrawableMultisample drawableMultisample = GLKViewDrawableMultisample::None;

    // The drawable's size in pixels: the frame times the content scale.
    int drawableWidth() const;
    int drawableHeight() const;

    void bindDrawable();
    void display();
    // The drawing of one frame; the delegate's by default.
    virtual void drawRect(CGRect rect);
    // The drawable's pixels as RGBA bytes, rows from the bottom up; the context must be current.
    std::vector<uint8_t> snapshot();

private:
    void makeFrameBuffer(int width, int height);
    void releaseFrameBuffer();
    void makeWindowSurface();

    std::shared_ptr<EAGLContext> context_;
    GLKViewDelegate *delegate_ = nullptr;
    // The off-screen drawable: frame buffer, colour texture, depth and stencil render buffers, and its size.
    uint32_t frameBuffer_ = 0, color_ = 0, depth_ = 0, stencil_ = 0;
    int bufferWidth_ = 0, bufferHeight_ = 0;
    void *surface_ = nullptr;
};

} // namespace platform
