#pragma once
// The graphics service: the size and density of the drawing surface, the time of the current frame, the GL
// interfaces, and requests for frames. The platform layer implements it and publishes it in Vuz::graphics.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "vuz/utils/Disposable.h"
#include "vuz/utils/Object.h"

namespace vuz {

class GL20;
class GL30;
class GLVersion;
class Pixmap;

// A custom mouse cursor made by Graphics::newCursor.
class Cursor : public Disposable {
public:
    enum class SystemCursor {
        Arrow,
        Ibeam,
        Crosshair,
        Hand,
        HorizontalResize,
        VerticalResize,
        NWSEResize,
        NESWResize,
        AllResize,
        NotAllowed,
        None
    };
    static std::vector<SystemCursor> values();
    // An argument error for a name of no constant.
    static SystemCursor valueOf(std::string_view name);
    static std::string_view nameOf(SystemCursor cursor);
};

class Graphics {
public:
    enum class GraphicsType { AndroidGL, DesktopGL, WebGL, iOSGL, DesktopGLFW, Mock, DesktopGL3 };
    static std::vector<GraphicsType> values();
    static GraphicsType valueOf(std::string_view name);
    static std::string_view nameOf(GraphicsType type);

    // The bits of the drawing surface.
    class BufferFormat : public Object {
    public:
        const int32_t r, g, b, a, depth, stencil, samples;
        const bool coverageSampling;
        BufferFormat(int32_t r, int32_t g, int32_t b, int32_t a, int32_t depth, int32_t stencil, int32_t samples,
                     bool coverageSampling)
            : r(r), g(g), b(b), a(a), depth(depth), stencil(stencil), samples(samples),
              coverageSampling(coverageSampling) {}
        std::string toString() const override;
    };

    class DisplayMode : public Object {
    public:
        const int32_t width, height, refreshRate, bitsPerPixel;
        DisplayMode(int32_t width, int32_t height, int32_t refreshRate, int32_t bitsPerPixel)
            : width(width), height(height), refreshRate(refreshRate), bitsPerPixel(bitsPerPixel) {}
        std::string toString() const override;
    };

    class Monitor : public Object {
    public:
        const int32_t virtualX, virtualY;
        const std::string name;
        Monitor(int32_t virtualX, int32_t virtualY, std::string name)
            : virtualX(virtualX), virtualY(virtualY), name(std::move(name)) {}
    };

    virtual ~Graphics() = default;

    // GL interfaces; setting them also fills the Vuz slots.
    virtual bool isGL30Available() = 0;
    virtual GL20 *getGL20() = 0;
    virtual GL30 *getGL30() = 0;
    virtual void setGL20(GL20 *gl20) = 0;
    virtual void setGL30(GL30 *gl30) = 0;

    // The surface: logical units and back-buffer pixels.
    virtual int32_t getWidth() = 0;
    virtual int32_t getHeight() = 0;
    virtual int32_t getBackBufferWidth() = 0;
    virtual int32_t getBackBufferHeight() = 0;
    virtual float getBackBufferScale() = 0;
    virtual int32_t getSafeInsetLeft() = 0;
    virtual int32_t getSafeInsetTop() = 0;
    virtual int32_t getSafeInsetBottom() = 0;
    virtual int32_t getSafeInsetRight() = 0;

    // Frame timing.
    virtual int64_t getFrameId() = 0;
    virtual float getDeltaTime() = 0;
    virtual float getRawDeltaTime() = 0;
    virtual int32_t getFramesPerSecond() = 0;

    // The kind of GL and the screen's density.
    virtual GraphicsType getType() = 0;
    virtual GLVersion *getGLVersion() = 0;
    virtual float getPpiX() = 0;
    virtual float getPpiY() = 0;
    virtual float getPpcX() = 0;
    virtual float getPpcY() = 0;
    virtual float getDensity() = 0;

    // Monitors and windows; fixed answers on touch devices.
    virtual bool supportsDisplayModeChange() = 0;
    virtual Ref<Monitor> getPrimaryMonitor() = 0;
    virtual Ref<Monitor> getMonitor() = 0;
    virtual std::vector<Ref<Monitor>> getMonitors() = 0;
    virtual std::vector<Ref<DisplayMode>> getDisplayModes() = 0;
    virtual std::vector<Ref<DisplayMode>> getDisplayModes(const Ref<Monitor> &monitor) = 0;
    virtual Ref<DisplayMode> getDisplayMode() = 0;
    virtual Ref<DisplayMode> getDisplayMode(const Ref<Monitor> &monitor) = 0;
    virtual bool setFullscreenMode(const Ref<DisplayMode> &displayMode) = 0;
    virtual bool setWindowedMode(int32_t width, int32_t height) = 0;
    virtual void setTitle(const std::string &title) = 0;
    virtual void setUndecorated(bool undecorated) = 0;
    virtual void setResizable(bool resizable) = 0;
    virtual void setVSync(bool vsync) = 0;
    virtual void setForegroundFPS(int32_t fps) = 0;
    virtual Ref<BufferFormat> getBufferFormat() = 0;
    virtual bool supportsExtension(const std::string &extension) = 0;

    // Frames on request.
    virtual void setContinuousRendering(bool isContinuous) = 0;
    virtual bool isContinuousRendering() = 0;
    virtual void requestRendering() = 0;
    virtual bool isFullscreen() = 0;
    virtual Ref<Cursor> newCursor(const Ref<Pixmap> &pixmap, int32_t xHotspot, int32_t yHotspot) = 0;
    virtual void setCursor(const Ref<Cursor> &cursor) = 0;
    virtual void setSystemCursor(Cursor::SystemCursor systemCursor) = 0;
};

// The base of the platform's graphics service, with the derived quantities worked out.
class AbstractGraphics : public Object, public Graphics {
public:
    // The delta time, unsmoothed.
    float getRawDeltaTime() override { return getDeltaTime(); }
    // getPpiX() / 160, or 1 for a density that is not a positive finite number.
    float getDensity() override;
    float getBackBufferScale() override {
        return static_cast<float>(getBackBufferWidth()) / static_cast<float>(getWidth());
    }
};

} // namespace vuz
