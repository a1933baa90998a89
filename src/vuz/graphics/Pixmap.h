#pragma once
// The engine's CPU image: a grid of pixels in one format, with a blending mode, a scaling filter and a current
// drawing colour. Texture data decodes image files into pixmaps and uploads their pixel memory to GL.

#include <array>
#include <cstdint>
#include <exception>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "vuz/utils/Disposable.h"
#include "vuz/utils/Object.h"

namespace vuz {

class ByteBuffer;
class Color;
class FileHandle;
class Vuz2DPixmap;

class Pixmap : public Object, public Disposable {
public:
    // Intensity has no native code of its own: it makes an Alpha image.
    enum class Format { Alpha, Intensity, LuminanceAlpha, RGB565, RGBA4444, RGB888, RGBA8888 };
    enum class Blending { None, SourceOver };
    enum class Filter { NearestNeighbour, BiLinear };

    // Hears the outcome of downloadFromUrl. Both calls arrive on the main thread, except downloadFailed for a
    // request that failed before any response came, which arrives on the network thread.
    class DownloadPixmapResponseListener {
    public:
        virtual ~DownloadPixmapResponseListener() = default;
        // The listener owns the pixmap.
        virtual void downloadComplete(const Ref<Pixmap> &pixmap) = 0;
        virtual void downloadFailed(std::exception_ptr error) = 0;
    };
    // Hands a download's response to the main thread; internal to downloadFromUrl.
    class DownloadRequestListener;
    // Decodes a downloaded body on the main thread and tells the listener; internal to downloadFromUrl.
    class DownloadCompleteTask;

    // Construction. A new pixmap starts transparent black.
    Pixmap(int32_t width, int32_t height, Format format);
    // Decodes image file bytes in the file's own channel layout; VuzRuntimeException "Couldn't load pixmap
    // from image data" (caused by the decoder's error) when they do not decode.
    Pixmap(std::span<const int8_t> bytes, int32_t offset, int32_t length);
    Pixmap(const Ref<ByteBuffer> &buffer, int32_t offset, int32_t length);
    // The buffer's remaining bytes from its position.
    explicit Pixmap(const Ref<ByteBuffer> &buffer);
    // Reads and decodes the whole file; VuzRuntimeException "Couldn't load file: " + file, with the cause.
    explicit Pixmap(const Ref<FileHandle> &file);
    // Wraps an existing native image with the default blending, filter and colour.
    explicit Pixmap(Ref<Vuz2DPixmap> pixmap);
    // An RGBA8888 pixmap of the current GL frame buffer's area; its first row is the area's bottom row.
    static Ref<Pixmap> createFromFrameBuffer(int32_t x, int32_t y, int32_t w, int32_t h);
    // Fetches the image at the URL with a GET through the network service and decodes it on the main thread.
    // A response whose status is not a success, a body that does not decode and an error thrown by
    // downloadComplete all reach downloadFailed; a cancelled request tells the listener nothing.
    static void downloadFromUrl(const std::string &url, const Ref<DownloadPixmapResponseListener> &listener);

    // Queries.
    int32_t getPixel(int32_t x, int32_t y) const;
    int32_t getWidth() const;
    int32_t getHeight() const;
    Format getFormat() const;
    int32_t getGLFormat() const;
    int32_t getGLInternalFormat() const;
    int32_t getGLType() const;
    // The pixel memory, valid until dispose; VuzRuntimeException "Pixmap already disposed" afterwards.
    const Ref<ByteBuffer> &getPixels() const;
    Blending getBlending() const { return blending_; }
    Filter getFilter() const { return filter_; }
    int32_t getColor() const { return color_; }
    bool isDisposed() const { return disposed_; }

    // Settings.
    void setBlending(Blending blending);
    void setFilter(Filter filter);
    void setColor(int32_t rgba8888) { color_ = rgba8888; }
    void setColor(float r, float g, float b, float a);
    void setColor(const Color &color);

    // Drawing with the current colour (fill ignores blending).
    void fill();
    void drawLine(int32_t x, int32_t y, int32_t x2, int32_t y2);
    void drawRectangle(int32_t x, int32_t y, int32_t width, int32_t height);
    void fillRectangle(int32_t x, int32_t y, int32_t width, int32_t height);
    void drawCircle(int32_t x, int32_t y, int32_t radius);
    void fillCircle(int32_t x, int32_t y, int32_t radius);
    void fillTriangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3);
    void drawPixel(int32_t x, int32_t y);
    void drawPixel(int32_t x, int32_t y, int32_t color);
    void drawPixmap(const Pixmap &pixmap, int32_t x, int32_t y);
    void drawPixmap(const Pixmap &pixmap, int32_t x, int32_t y, int32_t srcx, int32_t srcy, int32_t srcWidth,
                    int32_t srcHeight);
    // Scaled by this pixmap's filter when the sizes differ.
    void drawPixmap(const Pixmap &pixmap, int32_t srcx, int32_t srcy, int32_t srcWidth, int32_t srcHeight, int32_t dstx,
                    int32_t dsty, int32_t dstWidth, int32_t dstHeight);
    // Copies the pixel buffer's limit in bytes from the buffer's position; an argument or index error when the
    // buffer holds fewer, with nothing copied.
    void setPixels(const Ref<ByteBuffer> &pixels);
    // VuzRuntimeException "Pixmap already disposed!" the second time.
    void dispose() override;

    // Format, blending and filter statics.
    static std::array<Format, 7> formatValues();
    static Format formatValueOf(std::string_view name);
    static std::string_view nameOf(Format format);
    static std::array<Blending, 2> blendingValues() { return {Blending::None, Blending::SourceOver}; }
    static Blending blendingValueOf(std::string_view name);
    static std::string_view nameOf(Blending blending);
    static std::array<Filter, 2> filterValues() { return {Filter::NearestNeighbour, Filter::BiLinear}; }
    static Filter filterValueOf(std::string_view name);
    static std::string_view nameOf(Filter filter);
    // VuzRuntimeException "Unknown Format: " + the format's name ("null" for none).
    static int32_t toVuz2DPixmapFormat(std::optional<Format> format);
    // VuzRuntimeException "Unknown Vuz2DPixmap Format: " + code.
    static Format fromVuz2DPixmapFormat(int32_t format);
    static int32_t toGlFormat(Format format);
    static int32_t toGlType(Format format);

private:
    Vuz2DPixmap &native() const { return *pixmap_; }

    Blending blending_ = Blending::SourceOver;
    Filter filter_ = Filter::BiLinear;
    Ref<Vuz2DPixmap> pixmap_;
    int32_t color_ = 0;
    bool disposed_ = false;
};

} // namespace vuz
