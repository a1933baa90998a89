/*
 * Answers queries from public fields that a test may change at any time, from the GL pointers
 * handed to the setters, or with constants. Calls that would change the display mode are refused
 * with false, and window settings such as the title are ignored. Rendering requests draw nothing
 * and are only counted.
 */
#pragma once
// A stand-in graphics service for tests: a surface of settable logical and back-buffer size and density,
// fixed answers elsewhere. While alive it is installed in Vuz::graphics.

#include "vuz/Graphics.h"

namespace vuz::test {

class TestGraphics : public AbstractGraphics {
public:
    // The back buffer starts at the logical size, one buffer pixel for each logical one.
    TestGraphics(int32_t width = 16, int32_t height = 16);
    ~TestGraphics() override;

    // The sizes are independent after construction: setting backBufferWidth to 32 beside a width
    // of 16 acts out a screen with two buffer pixels to each logical one.
    int32_t width, height, backBufferWidth, backBufferHeight;
    float ppiX = 160;

    // Follows the last setGL30 call, so passing null there makes it false again.
    bool isGL30Available() override { return gl30_ != nullptr; }
    GL20 *getGL20() override { return gl20_; }
    GL30 *getGL30() override { return gl30_; }
    void setGL20(GL20 *gl20) override;
    void setGL30(GL30 *gl30) override;
    int32_t getWidth() override { return width; }
    int32_t getHeight() override { return height; }
    int32_t getBackBufferWidth() override { return backBufferWidth; }
    int32_t getBackBufferHeight() override { return backBufferHeight; }
    int32_t getSafeInsetLeft() override { return 0; }
    int32_t getSafeInsetTop() override { return 0; }
    int32_t getSafeInsetBottom() override { return 0; }
    int32_t getSafeInsetRight() override { return 0; }
    int64_t getFrameId() override { return 0; }
    float getDeltaTime() override { return 0; }
    int32_t getFramesPerSecond() override { return 60; }
    GraphicsType getType() override { return GraphicsType::Mock; }
    // Code under test that asks for the version must cope with null.
    GLVersion *getGLVersion() override { return nullptr; }
    float getPpiX() override { return ppiX; }
    float getPpiY() override { return ppiX; }
    // Converted from pixels per inch: the default 160 gives about 63 pixels per centimetre.
    float getPpcX() override { return ppiX / 2.54f; }
    float getPpcY() override { return ppiX / 2.54f; }
    bool supportsDisplayModeChange() override { return false; }
    // Made anew on each call, so tests should not compare monitors by pointer.
    Ref<Monitor> getPrimaryMonitor() override { return make<Monitor>(0, 0, "Primary Monitor"); }
    Ref<Monitor> getMonitor() override { return getPrimaryMonitor(); }
    std::vector<Ref<Monitor>> getMonitors() override { return {getPrimaryMonitor()}; }
    std::vector<Ref<DisplayMode>> getDisplayModes() override { return {getDisplayMode()}; }
    std::vector<Ref<DisplayMode>> getDisplayModes(const Ref<Monitor> &) override { return getDisplayModes(); }
    // Takes the logical size at the time of the call; a mode fetched earlier does not follow later
    // changes to width or height.
    Ref<DisplayMode> getDisplayMode() override { return make<DisplayMode>(width, height, 60, 32); }
    Ref<DisplayMode> getDisplayMode(const Ref<Monitor> &) override { return getDisplayMode(); }
    bool setFullscreenMode(const Ref<DisplayMode> &) override { return false; }
    bool setWindowedMode(int32_t, int32_t) override { return false; }
    void setTitle(const std::string &) override {}
    void setUndecorated(bool) override {}
    void setResizable(bool) override {}
    void setVSync(bool) override {}
    void setForegroundFPS(int32_t) override {}
    Ref<BufferFormat> getBufferFormat() override { return make<BufferFormat>(8, 8, 8, 8, 16, 0, 0, false); }
    bool supportsExtension(const std::string &) override { return false; }
    void setContinuousRendering(bool continuous) override { continuous_ = continuous; }
    bool isContinuousRendering() override { return continuous_; }
    void requestRendering() override { requests++; }
    bool isFullscreen() override { return true; }
    Ref<Cursor> newCursor(const Ref<Pixmap> &, int32_t, int32_t) override { return nullptr; }
    void setCursor(const Ref<Cursor> &) override {}
    void setSystemCursor(Cursor::SystemCursor) override {}

    // Grows by one with each requestRendering(), whether or not rendering is continuous; a test
    // may set it back to 0.
    int requests = 0;

private:
    Graphics *previous_;
    // The GL objects are borrowed: nothing here deletes them, so whoever sets them must keep them
    // alive while they are in use.
    GL20 *gl20_ = nullptr;
    GL30 *gl30_ = nullptr;
    bool continuous_ = true;
};

} // namespace vuz::test
