#pragma once
// The engine's graphics on the phone and its frame loop: it makes the GL context, the GL view and the view
// controller, and on each display frame runs the posted tasks (update) and then draws (on the first frame it
// creates and sizes the game; on every running frame it times the frame, delivers input and renders). It also
// keeps the screen's metrics (sizes, density, safe insets) and switches between continuous rendering and
// frames on request.

#include <atomic>
#include <memory>
#include <optional>
#include <string>

#include "backends/ios/IOSScreenBounds.h"
#include "platform/GLKit/GLKView.h"
#include "platform/GLKit/GLKViewController.h"
#include "vuz/Graphics.h"

namespace platform {
class EAGLContext;
}

namespace vuz {

class GLVersion;
class IOSApplication;
class IOSApplicationConfiguration;
class IOSGLES20;
class IOSGLES30;
class IOSInput;
class IOSUIViewController;

class IOSGraphics : public AbstractGraphics {
public:
    // The GL view: hands its touches to the input and draws through the frame loop.
    class IOSTouchView : public platform::GLKView {
    public:
        IOSTouchView(IOSGraphics &graphics, platform::CGRect frame, std::shared_ptr<platform::EAGLContext> context)
            : GLKView(frame, std::move(context)), graphics_(graphics) {}
        void touchesBegan(const platform::UITouchSet &touches, const platform::UIPressesEvent *) override;
        void touchesMoved(const platform::UITouchSet &touches, const platform::UIPressesEvent *) override;
        void touchesEnded(const platform::UITouchSet &touches, const platform::UIPressesEvent *) override;
        void touchesCancelled(const platform::UITouchSet &touches, const platform::UIPressesEvent *) override;
        void scrollWheel(double amountX, double amountY) override;
        void drawRect(platform::CGRect rect) override;

    private:
        IOSGraphics &graphics_;
    };

    // Delegate of the view and of its controller: the frame callbacks lead to update and draw.
    class IOSViewDelegate : public platform::GLKViewDelegate, public platform::GLKViewControllerDelegate {
    public:
        explicit IOSViewDelegate(IOSGraphics &graphics) : graphics_(graphics) {}
        void glkViewDrawInRect(platform::GLKView &view, platform::CGRect rect) override;
        void glkViewControllerUpdate(platform::GLKViewController &controller) override;
        void glkViewControllerWillPause(platform::GLKViewController &controller, bool pause) override;

    private:
        IOSGraphics &graphics_;
    };

    class IOSDisplayMode : public DisplayMode {
    public:
        using DisplayMode::DisplayMode;
    };

    class IOSMonitor : public Monitor {
    public:
        using Monitor::Monitor;
    };

    IOSGraphics(IOSApplication &app, Ref<IOSApplicationConfiguration> config, IOSInput *input, bool useGL30);
    ~IOSGraphics() override;

    // The frame loop and lifecycle, on the main thread.
    virtual void resume();
    virtual void pause();
    virtual void draw(platform::GLKView &view, platform::CGRect rect);
    virtual void makeCurrent();
    virtual void update(platform::GLKViewController &controller);
    virtual void willPause(platform::GLKViewController &controller, bool pause);

    // GL
    GL20 *getGL20() override;
    void setGL20(GL20 *gl20) override;
    bool isGL30Available() override { return gl30_ != nullptr; }
    GL30 *getGL30() override;
    void setGL30(GL30 *gl30) override;

    // Sizes: points or back-buffer pixels as the hdpi mode says, read on every call.
    int32_t getWidth() override;
    int32_t getHeight() override;
    int32_t getBackBufferWidth() override { return screenBounds_.backBufferWidth; }
    int32_t getBackBufferHeight() override { return screenBounds_.backBufferHeight; }
    float getBackBufferScale() override;
    float getDensity() override { return density_; }
    float getPpiX() override { return ppiX_; }
    float getPpiY() override { return ppiY_; }
    float getPpcX() override { return ppcX_; }
    float getPpcY() override { return ppcY_; }
    // Safe insets in the unit of the hdpi mode, as last computed.
    virtual void updateSafeInsets();
    int32_t getSafeInsetLeft() override { return safeInsetLeft_; }
    int32_t getSafeInsetTop() override { return safeInsetTop_; }
    int32_t getSafeInsetBottom() override { return safeInsetBottom_; }
    int32_t getSafeInsetRight() override { return safeInsetRight_; }

    // Frame timing.
    float getDeltaTime() override { return deltaTime_; }
    int32_t getFramesPerSecond() override { return fps_; }
    int64_t getFrameId() override { return frameId_; }
    GraphicsType getType() override { return GraphicsType::iOSGL; }
    GLVersion *getGLVersion() override { return glVersion_.get(); }

    // The one screen.
    bool supportsDisplayModeChange() override { return false; }
    Ref<Monitor> getPrimaryMonitor() override;
    Ref<Monitor> getMonitor() override { return getPrimaryMonitor(); }
    std::vector<Ref<Monitor>> getMonitors() override { return {getPrimaryMonitor()}; }
    std::vector<Ref<DisplayMode>> getDisplayModes() override { return {getDisplayMode()}; }
    std::vector<Ref<DisplayMode>> getDisplayModes(const Ref<Monitor> &) override { return getDisplayModes(); }
    Ref<DisplayMode> getDisplayMode() override;
    Ref<DisplayMode> getDisplayMode(const Ref<Monitor> &) override { return getDisplayMode(); }
    bool setFullscreenMode(const Ref<DisplayMode> &) override { return false; }
    bool setWindowedMode(int32_t, int32_t) override { return false; }
    void setTitle(const std::string &) override {}
    void setUndecorated(bool) override {}
    void setResizable(bool) override {}
    void setVSync(bool) override {}
    void setForegroundFPS(int32_t fps) override;
    Ref<BufferFormat> getBufferFormat() override { return bufferFormat_; }
    // Whether the GL extension string, read once, contains the name anywhere.
    bool supportsExtension(const std::string &extension) override;

    // Frames on request; requestRendering may come from any thread.
    void setContinuousRendering(bool isContinuous) override;
    bool isContinuousRendering() override { return isContinuous_; }
    void requestRendering() override;
    bool isFullscreen() override { return true; }
    Ref<Cursor> newCursor(const Ref<Pixmap> &, int32_t, int32_t) override { return nullptr; }
    void setCursor(const Ref<Cursor> &) override {}
    void setSystemCursor(Cursor::SystemCursor) override {}

    // For the view controller: the current screen bounds, and whether the game has been created.
    IOSScreenBounds getScreenBounds() const { return screenBounds_; }
    void setScreenBounds(const IOSScreenBounds &bounds) { screenBounds_ = bounds; }
    bool isCreated() const { return created_; }
    const Ref<IOSUIViewController> &getViewController() const { return viewController_; }
    IOSTouchView &getView() { return *view_; }
    IOSInput *getInput() { return input_; }

private:
    IOSApplication &app_;
    IOSInput *input_;
    std::unique_ptr<IOSGLES20> gl_;
    GL20 *gl20_ = nullptr;
    GL30 *gl30_ = nullptr;
    IOSScreenBounds screenBounds_;
    int32_t safeInsetLeft_ = 0, safeInsetTop_ = 0, safeInsetBottom_ = 0, safeInsetRight_ = 0;
    int64_t lastFrameTime_ = 0;
    float deltaTime_ = 0;
    int64_t framesStart_ = 0;
    int32_t frames_ = 0;
    int32_t fps_ = 0;
    Ref<BufferFormat> bufferFormat_;
    std::optional<std::string> extensions_;
    float ppiX_ = 0, ppiY_ = 0, ppcX_ = 0, ppcY_ = 0;
    float density_ = 1;
    std::atomic<bool> resume_{false};
    std::atomic<bool> appPaused_{false};
    int64_t frameId_ = -1;
    std::atomic<bool> isContinuous_{true};
    std::atomic<bool> isFrameRequested_{true};
    Ref<IOSApplicationConfiguration> config_;
    std::shared_ptr<platform::EAGLContext> context_;
    Ref<GLVersion> glVersion_;
    std::unique_ptr<IOSViewDelegate> viewDelegate_;
    std::shared_ptr<IOSTouchView> view_;
    Ref<IOSUIViewController> viewController_;
    bool created_ = false;
};

} // namespace vuz
