/*
 * Builds the GL context, view and controller, then lets the controller's callbacks drive the game.
 * Each display frame arrives through the delegate or the view and ends up in update, which may
 * pause the controller, and in draw, which calls the application listener. Pause and resume only
 * flip atomic flags and notify listeners; draw reads those flags to skip frames or to reset the
 * frame time. Sizes and safe insets derive from the screen bounds, the view and the hdpi mode, so
 * they must be refreshed when the bounds change.
 */
#include "backends/ios/IOSGraphics.h"

#include "backends/ios/HWMachine.h"
#include "backends/ios/IOSApplication.h"
#include "backends/ios/IOSApplicationConfiguration.h"
#include "backends/ios/IOSDevice.h"
#include "backends/ios/IOSGLES30.h"
#include "backends/ios/IOSInput.h"
#include "backends/ios/IOSUIViewController.h"
#include "platform/Foundation/NSProcessInfo.h"
#include "platform/OpenGLES/EAGLContext.h"
#include "vuz/ApplicationListener.h"
#include "vuz/Vuz.h"
#include "vuz/graphics/glutils/GLVersion.h"
#include "vuz/utils/Numbers.h"
#include "vuz/utils/ObjectMap.h"
#include "vuz/utils/Text.h"
#include "vuz/utils/TimeUtils.h"
#include "vuz/utils/VuzRuntimeException.h"

namespace vuz {

using platform::GLKViewDrawableColorFormat;
using platform::GLKViewDrawableDepthFormat;

// Companions

void IOSGraphics::IOSTouchView::touchesBegan(const platform::UITouchSet &touches, const platform::UIPressesEvent *) {
    // All four touch callbacks make this same call without naming the phase, so onTouch has to
    // tell it from the touches themselves. Without an input object the touches are dropped.
    if (IOSInput *input = graphics_.getInput()) input->onTouch(touches);
}
void IOSGraphics::IOSTouchView::touchesMoved(const platform::UITouchSet &touches, const platform::UIPressesEvent *) {
    if (IOSInput *input = graphics_.getInput()) input->onTouch(touches);
}
void IOSGraphics::IOSTouchView::touchesEnded(const platform::UITouchSet &touches, const platform::UIPressesEvent *) {
    if (IOSInput *input = graphics_.getInput()) input->onTouch(touches);
}
void IOSGraphics::IOSTouchView::touchesCancelled(const platform::UITouchSet &touches,
                                                 const platform::UIPressesEvent *) {
    if (IOSInput *input = graphics_.getInput()) input->onTouch(touches);
}

void IOSGraphics::IOSTouchView::scrollWheel(double amountX, double amountY) {
    if (IOSInput *input = graphics_.getInput())
        input->onScroll(static_cast<float>(amountX), static_cast<float>(amountY));
}

// Drawing asked of the view itself and drawing asked through the delegate meet in the same draw
// method.
void IOSGraphics::IOSTouchView::drawRect(platform::CGRect rect) {
    graphics_.draw(*this, rect);
}

void IOSGraphics::IOSViewDelegate::glkViewDrawInRect(platform::GLKView &view, platform::CGRect rect) {
    graphics_.draw(view, rect);
}

void IOSGraphics::IOSViewDelegate::glkViewControllerUpdate(platform::GLKViewController &controller) {
    graphics_.update(controller);
}

void IOSGraphics::IOSViewDelegate::glkViewControllerWillPause(platform::GLKViewController &controller, bool pause) {
    graphics_.willPause(controller, pause);
}

// Construction

IOSGraphics::IOSGraphics(IOSApplication &app, Ref<IOSApplicationConfiguration> config, IOSInput *input, bool useGL30)
    : app_(app), input_(input), config_(std::move(config)) {
    // Must come first: the view's frame below is built from these bounds.
    screenBounds_ = app.computeBounds();

    // A failed ES 3.0 attempt leaves context_ null, and that null is what sends control into the
    // ES 2.0 branch below.
    if (useGL30) {
        context_ = platform::EAGLContext::initWithAPI(platform::EAGLRenderingAPI::OpenGLES3);
        if (context_ != nullptr) {
            auto gl30 = std::make_unique<IOSGLES30>();
            // The GL30 pointer is taken before the move, because gl_ holds the object by its
            // IOSGLES20 type. gl_ is the owner; gl20_ and gl30_ merely point at the same object.
            gl30_ = gl30.get();
            gl_ = std::move(gl30);
            gl20_ = gl_.get();
        } else {
            Vuz::app->log("IOGraphics", "OpenGL ES 3.0 not supported, falling back on 2.0");
        }
    }
    if (context_ == nullptr) {
        context_ = platform::EAGLContext::initWithAPI(platform::EAGLRenderingAPI::OpenGLES2);
        if (context_ == nullptr) throw VuzRuntimeException("No OpenGL ES 2.0 context can be made");
        gl_ = std::make_unique<IOSGLES20>();
        gl20_ = gl_.get();
        gl30_ = nullptr;
    }

    // The view and the controller receive this delegate as a raw pointer, so it is owned here and
    // has to exist before either of them is set up.
    viewDelegate_ = std::make_unique<IOSViewDelegate>(*this);
    view_ = std::make_shared<IOSTouchView>(*this, platform::CGRectMake(0, 0, screenBounds_.width, screenBounds_.height),
                                           context_);
    view_->setDelegate(viewDelegate_.get());
    view_->drawableColorFormat = config_->colorFormat;
    view_->drawableDepthFormat = config_->depthFormat;
    view_->drawableStencilFormat = config_->stencilFormat;
    view_->drawableMultisample = config_->multisample;
    view_->setMultipleTouchEnabled(true);

    // The application gets a graphics object that is only partly built: context and view exist,
    // but the buffer format, density and the controller itself are not set yet.
    viewController_ = app.createUIViewController(*this);
    viewController_->setView(view_);
    viewController_->setDelegate(viewDelegate_.get());
    viewController_->setPreferredFramesPerSecond(config_->preferredFramesPerSecond);

    bool rgb565 = config_->colorFormat == GLKViewDrawableColorFormat::RGB565;
    // Enum values become bit counts, with 0 for a format not listed.
    int32_t depth = config_->depthFormat == GLKViewDrawableDepthFormat::Format16   ? 16
                    : config_->depthFormat == GLKViewDrawableDepthFormat::Format24 ? 24
                                                                                   : 0;
    int32_t stencil = config_->stencilFormat == platform::GLKViewDrawableStencilFormat::Format8 ? 8 : 0;
    int32_t samples = config_->multisample == platform::GLKViewDrawableMultisample::Multisample4X ? 4 : 0;
    // RGB565 is reported as 5+6+5+0, which getDisplayMode sums to 16 bits per pixel; other colour
    // formats are reported as four times 8, which gives 32.
    bufferFormat_ = rgb565 ? make<BufferFormat>(5, 6, 5, 0, depth, stencil, samples, false)
                           : make<BufferFormat>(8, 8, 8, 8, depth, stencil, samples, false);

    std::string machine = HWMachine::getMachineString();
    Ref<IOSDevice> device = config_->knownDevices->get(machine);
    int32_t ppi;
    // An unlisted machine is not fatal: it is logged and the application supplies an estimate.
    if (device != nullptr) {
        ppi = device->ppi;
    } else {
        app.error("IOSGraphics", "Machine ID: " + machine + " not found, please report to libVUZ");
        ppi = app.guessUnknownPpi();
    }
    // Density is relative to 160 pixels per inch, and 2.54 converts inches to centimetres: 326
    // gives a density of 2.0375 and about 128.3 pixels per centimetre.
    density_ = static_cast<float>(ppi) / 160.0f;
    ppiX_ = ppiY_ = static_cast<float>(ppi);
    ppcX_ = ppiX_ / 2.54f;
    ppcY_ = ppiY_ / 2.54f;
    app.debug("IOSGraphics", "Display: ppi=" + toText(ppi) + ", density=" + toText(density_));

    // The first frame's delta is measured from here, so it includes the time spent in the
    // listener's create().
    lastFrameTime_ = TimeUtils::nanoTime();
    framesStart_ = lastFrameTime_;
    appPaused_ = false;
}

IOSGraphics::~IOSGraphics() {
    // The window may keep the controller a little longer; it must not call back into this object.
    viewController_->setDelegate(nullptr);
    // The view holds a reference to this object too, so a controller that outlives it must not
    // keep the view.
    viewController_->setView(nullptr);
    view_->setDelegate(nullptr);
}

// Frame loop and lifecycle

void IOSGraphics::makeCurrent() {
    platform::EAGLContext::setCurrentContext(context_);
}

void IOSGraphics::update(platform::GLKViewController &controller) {
    makeCurrent();
    // Tasks run before the pause check, so a frame requested by one of them still counts for this
    // pass.
    app_.processRunnables();
    // In on-request mode, one request lets one update pass with the controller running and clears
    // the flag; the next update finds no request and pauses. The flag starts out true, so the
    // first update does not pause.
    if (!isContinuous_ && !isFrameRequested_) controller.setPaused(true);
    isFrameRequested_ = false;
}

void IOSGraphics::willPause(platform::GLKViewController &, bool) {}

void IOSGraphics::draw(platform::GLKView &, platform::CGRect) {
    makeCurrent();
    // The view bound its drawable with a viewport of its own; the engine's comes back.
    gl20_->glViewport(IOSGLES20::x, IOSGLES20::y, IOSGLES20::width, IOSGLES20::height);
    // Runs once, on the first draw, because the GL strings need a current context. The insets are
    // computed before create() so the game can read them there, and created_ turns true only after
    // resize() has returned.
    if (!created_) {
        gl20_->glViewport(0, 0, screenBounds_.backBufferWidth, screenBounds_.backBufferHeight);
        std::string version = gl20_->glGetString(GL20::GL_VERSION);
        std::string vendor = gl20_->glGetString(GL20::GL_VENDOR);
        std::string renderer = gl20_->glGetString(GL20::GL_RENDERER);
        glVersion_ = make<GLVersion>(Application::ApplicationType::iOS, version, vendor, renderer);
        updateSafeInsets();
        app_.getApplicationListener()->create();
        app_.getApplicationListener()->resize(getWidth(), getHeight());
        created_ = true;
    }
    // While paused, neither timing nor input nor rendering goes on, though the creation above can
    // still happen.
    if (appPaused_) return;

    int64_t now = TimeUtils::nanoTime();
    // The exchange reads and clears the flag in one step, so just the first frame after a resume
    // gets a delta of 0 and the time spent paused does not reach the game. Otherwise nanoseconds
    // become seconds: 16,666,667 gives about 0.0167.
    if (resume_.exchange(false))
        deltaTime_ = 0;
    else
        deltaTime_ = static_cast<float>(now - lastFrameTime_) / 1000000000.0f;
    lastFrameTime_ = now;

    frames_++;
    // The rate is a plain count of the frames in a window of at least one second. It stays 0 until
    // the first window closes, and each new window starts at the closing frame.
    if (now - framesStart_ >= 1000000000) {
        fps_ = frames_;
        frames_ = 0;
        framesStart_ = now;
    }

    // Input is delivered before render() so the game reacts to it in the same frame. The frame id
    // starts at -1, which makes the first rendered frame number 0.
    if (input_ != nullptr) input_->processEvents();
    frameId_++;
    app_.getApplicationListener()->render();
}

void IOSGraphics::pause() {
    // The exchange makes a repeated pause do nothing, so listeners hear of it once. The flag is
    // already set when they are called.
    if (appPaused_.exchange(true)) return;
    app_.pauseLifecycleListeners();
    app_.getApplicationListener()->pause();
}

void IOSGraphics::resume() {
    // A resume without an earlier pause, as at launch, ends here.
    if (!appPaused_.exchange(false)) return;
    app_.resumeLifecycleListeners();
    // Set before the listener is told, and consumed by the next running draw.
    resume_ = true;
    app_.getApplicationListener()->resume();
}

// GL

GL20 *IOSGraphics::getGL20() {
    return gl20_;
}

void IOSGraphics::setGL20(GL20 *gl20) {
    gl20_ = gl20;
    // With a GL30 object in place the global pointers keep referring to it; just the local pointer
    // changes.
    if (gl30_ == nullptr) Vuz::gl = Vuz::gl20 = gl20;
}

GL30 *IOSGraphics::getGL30() {
    return gl30_;
}

void IOSGraphics::setGL30(GL30 *gl30) {
    gl30_ = gl30;
    if (gl30 == nullptr) return;
    // A GL30 object also serves as the GL20 one, so the local and the global pointers move
    // together. Null clears the local GL30 pointer and leaves the others alone.
    gl20_ = gl30;
    Vuz::gl = Vuz::gl20 = gl30;
    Vuz::gl30 = gl30;
}

// Metrics

int32_t IOSGraphics::getWidth() {
    // A screen 390 points wide with a back buffer of 1170 pixels gives 1170 in Pixels mode and 390
    // otherwise.
    return config_->hdpiMode == HdpiMode::Pixels ? screenBounds_.backBufferWidth : screenBounds_.width;
}

int32_t IOSGraphics::getHeight() {
    return config_->hdpiMode == HdpiMode::Pixels ? screenBounds_.backBufferHeight : screenBounds_.height;
}

float IOSGraphics::getBackBufferScale() {
    return app_.getPixelsPerPoint();
}

void IOSGraphics::updateSafeInsets() {
    safeInsetTop_ = safeInsetLeft_ = safeInsetRight_ = safeInsetBottom_ = 0;
    // Safe areas exist from iOS 11 on; earlier systems keep the zeros set above.
    if (platform::NSProcessInfo::processInfo().operatingSystemVersion().majorVersion >= 11) {
        platform::UIEdgeInsets insets = view_->safeAreaInsets();
        safeInsetTop_ = toInt(insets.top);
        safeInsetLeft_ = toInt(insets.left);
        safeInsetRight_ = toInt(insets.right);
        safeInsetBottom_ = toInt(insets.bottom);
    }
    // Insets arrive in points and are converted to whole numbers before scaling, so 44 points at a
    // scale of 3 become 132 pixels.
    if (config_->hdpiMode == HdpiMode::Pixels) {
        float scale = app_.getPixelsPerPoint();
        safeInsetTop_ = toInt(static_cast<float>(safeInsetTop_) * scale);
        safeInsetLeft_ = toInt(static_cast<float>(safeInsetLeft_) * scale);
        safeInsetRight_ = toInt(static_cast<float>(safeInsetRight_) * scale);
        safeInsetBottom_ = toInt(static_cast<float>(safeInsetBottom_) * scale);
    }
}

Ref<Graphics::Monitor> IOSGraphics::getPrimaryMonitor() {
    return make<IOSMonitor>(0, 0, "Primary Monitor");
}

Ref<Graphics::DisplayMode> IOSGraphics::getDisplayMode() {
    return make<IOSDisplayMode>(getWidth(), getHeight(), config_->preferredFramesPerSecond,
                                bufferFormat_->r + bufferFormat_->g + bufferFormat_->b + bufferFormat_->a);
}

void IOSGraphics::setForegroundFPS(int32_t fps) {
    viewController_->setPreferredFramesPerSecond(fps);
}

bool IOSGraphics::supportsExtension(const std::string &extension) {
    // Reads through the global GL pointer, so Vuz::gl must be set and a context current at the
    // first call; later calls use the stored string.
    if (!extensions_) extensions_ = Vuz::gl->glGetString(GL20::GL_EXTENSIONS);
    return extensions_->find(extension) != std::string::npos;
}

// Frames on request

void IOSGraphics::setContinuousRendering(bool isContinuous) {
    // Setting the mode already in force does nothing. Switching it off does not pause here; the
    // next update without a pending request does that.
    if (isContinuous_.exchange(isContinuous) == isContinuous) return;
    if (isContinuous) viewController_->setPaused(false);
}

void IOSGraphics::requestRendering() {
    // The flag is raised before the controller is un-paused, so the update that follows finds the
    // request and does not pause again.
    isFrameRequested_ = true;
    // Un-pausing is safe from any thread: the controller wakes the main loop for it.
    if (!isContinuous_) viewController_->setPaused(false);
}

} // namespace vuz
