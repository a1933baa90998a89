#pragma once
// A graphics service without a surface, for tests: a settable size, the frame timing of the platform (delta
// time from TimeUtils' clock, 0 on the first frame after a resume) and a count of frame requests.

#include <atomic>
#include <cstdint>

#include "vuz/Graphics.h"
#include "vuz/Vuz.h"

namespace vuz::test {

class HeadlessGraphics : public Graphics {
public:
    HeadlessGraphics(int width, int height);

    int getWidth() override { return width_; }
    int getHeight() override { return height_; }
    float getDeltaTime() override { return deltaTime_; }
    void requestRendering() override { renderingRequests_++; }

    // The rest of the service: the GL slots as the test fills them, back-buffer pixels equal to logical units,
    // no insets, monitors or cursors.
    bool isGL30Available() override { return Vuz::gl30 != nullptr; }
    GL20 *getGL20() override { return Vuz::gl20; }
    GL30 *getGL30() override { return Vuz::gl30; }
    void setGL20(GL20 *gl20) override {
        Vuz::gl = gl20;
        Vuz::gl20 = gl20;
    }
    void setGL30(GL30 *gl30) override { Vuz::gl30 = gl30; }
    int32_t getBackBufferWidth() override { return width_; }
    int32_t getBackBufferHeight() override { return height_; }
    float getBackBufferScale() override { return 1; }
    int32_t getSafeInsetLeft() override { return 0; }
    int32_t getSafeInsetTop() override { return 0; }
    int32_t getSafeInsetBottom() override { return 0; }
    int32_t getSafeInsetRight() override { return 0; }
    float getRawDeltaTime() override { return deltaTime_; }
    int32_t getFramesPerSecond() override { return 60; }
    GraphicsType getType() override { return GraphicsType::Mock; }
    GLVersion *getGLVersion() override { return nullptr; }
    float getPpiX() override { return 160; }
    float getPpiY() override { return 160; }
    float getPpcX() override { return 160 / 2.54f; }
    float getPpcY() override { return 160 / 2.54f; }
    float getDensity() override { return 1; }
    bool supportsDisplayModeChange() override { return false; }
    Ref<Monitor> getPrimaryMonitor() override { return nullptr; }
    Ref<Monitor> getMonitor() override { return nullptr; }
    std::vector<Ref<Monitor>> getMonitors() override { return {}; }
    std::vector<Ref<DisplayMode>> getDisplayModes() override { return {}; }
    std::vector<Ref<DisplayMode>> getDisplayModes(const Ref<Monitor> &) override { return {}; }
    Ref<DisplayMode> getDisplayMode() override { return nullptr; }
    Ref<DisplayMode> getDisplayMode(const Ref<Monitor> &) override { return nullptr; }
    bool setFullscreenMode(const Ref<DisplayMode> &) override { return false; }
    bool setWindowedMode(int32_t, int32_t) override { return false; }
    void setTitle(const std::string &) override {}
    void setUndecorated(bool) override {}
    void setResizable(bool) override {}
    void setVSync(bool) override {}
    void setForegroundFPS(int32_t) override {}
    Ref<BufferFormat> getBufferFormat() override { return nullptr; }
    bool supportsExtension(const std::string &) override { return false; }
    void setContinuousRendering(bool continuous) override { continuous_ = continuous; }
    bool isContinuousRendering() override { return continuous_; }
    bool isFullscreen() override { return true; }
    Ref<Cursor> newCursor(const Ref<Pixmap> &, int32_t, int32_t) override { return nullptr; }
    void setCursor(const Ref<Cursor> &) override {}
    void setSystemCursor(Cursor::SystemCursor) override {}

    void setSize(int width, int height);
    // Starts a rendered frame: takes the time and advances the frame id.
    void frameStarted();
    // The next frame's delta time is 0.
    void resumed() { resumed_ = true; }
    int64_t getFrameId() override { return frameId_; }
    int renderingRequests() const { return renderingRequests_; }

private:
    int width_;
    int height_;
    float deltaTime_ = 0;
    int64_t lastFrameTime_;
    int64_t frameId_ = -1;
    bool resumed_ = false;
    bool continuous_ = true;
    std::atomic<int> renderingRequests_{0};
};

} // namespace vuz::test
