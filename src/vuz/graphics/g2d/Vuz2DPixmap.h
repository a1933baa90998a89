#pragma once
// The managed face of one native raster image: owns its handle, exposes its pixel memory as a direct byte
// buffer (no copy), maps its format code to GL format and type, and forwards every drawing call. Pixmap is the
// engine's image built on it.

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "vuz/utils/Disposable.h"
#include "vuz/utils/Object.h"

struct RasterPixmap;

namespace vuz {

class ByteBuffer;
class InputStream;

class Vuz2DPixmap : public Object, public Disposable {
public:
    // Format codes, scale and blend modes of the native library.
    static constexpr int32_t VUZ2D_FORMAT_ALPHA = 1;
    static constexpr int32_t VUZ2D_FORMAT_LUMINANCE_ALPHA = 2;
    static constexpr int32_t VUZ2D_FORMAT_RGB888 = 3;
    static constexpr int32_t VUZ2D_FORMAT_RGBA8888 = 4;
    static constexpr int32_t VUZ2D_FORMAT_RGB565 = 5;
    static constexpr int32_t VUZ2D_FORMAT_RGBA4444 = 6;
    static constexpr int32_t VUZ2D_SCALE_NEAREST = 0;
    static constexpr int32_t VUZ2D_SCALE_LINEAR = 1;
    static constexpr int32_t VUZ2D_BLEND_NONE = 0;
    static constexpr int32_t VUZ2D_BLEND_SRC_OVER = 1;

    // Construction. The decoding forms raise IOException "Error loading pixmap: " + the decoder's reason and
    // convert to requestedFormat unless it is 0 or already the decoded format; a range outside the bytes is an
    // index error.
    Vuz2DPixmap(std::span<const int8_t> bytes, int32_t offset, int32_t length, int32_t requestedFormat);
    Vuz2DPixmap(const Ref<ByteBuffer> &buffer, int32_t offset, int32_t length, int32_t requestedFormat);
    Vuz2DPixmap(InputStream &input, int32_t requestedFormat);
    // A blank image (memory not cleared); VuzRuntimeException when it cannot be allocated.
    Vuz2DPixmap(int32_t width, int32_t height, int32_t format);
    ~Vuz2DPixmap() override;
    // Null instead of an I/O error (first) or an argument error (second).
    static Ref<Vuz2DPixmap> newPixmap(InputStream &input, int32_t requestedFormat);
    static Ref<Vuz2DPixmap> newPixmap(int32_t width, int32_t height, int32_t format);

    // Queries.
    const Ref<ByteBuffer> &getPixels() const { return pixelPtr_; }
    int32_t getWidth() const { return width_; }
    int32_t getHeight() const { return height_; }
    int32_t getFormat() const { return format_; }
    int32_t getGLInternalFormat() const { return toGlFormat(format_); }
    int32_t getGLFormat() const { return toGlFormat(format_); }
    int32_t getGLType() const { return toGlType(format_); }
    std::string getFormatString() const { return getFormatString(format_); }
    int32_t getPixel(int32_t x, int32_t y) const;

    // Changes, all forwarded to the native image.
    // Replaces the native image by a copy in the given format, drawn without blending.
    void convert(int32_t format);
    void clear(int32_t color);
    void setPixel(int32_t x, int32_t y, int32_t color);
    void drawLine(int32_t x, int32_t y, int32_t x2, int32_t y2, int32_t color);
    void drawRect(int32_t x, int32_t y, int32_t width, int32_t height, int32_t color);
    void drawCircle(int32_t x, int32_t y, int32_t radius, int32_t color);
    void fillRect(int32_t x, int32_t y, int32_t width, int32_t height, int32_t color);
    void fillCircle(int32_t x, int32_t y, int32_t radius, int32_t color);
    void fillTriangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3, int32_t color);
    void drawPixmap(const Vuz2DPixmap &src, int32_t srcX, int32_t srcY, int32_t dstX, int32_t dstY, int32_t width,
                    int32_t height);
    void drawPixmap(const Vuz2DPixmap &src, int32_t srcX, int32_t srcY, int32_t srcWidth, int32_t srcHeight,
                    int32_t dstX, int32_t dstY, int32_t dstWidth, int32_t dstHeight);
    void setBlend(int32_t blend);
    void setScale(int32_t scale);
    // Frees the native image; the pixel buffer is invalid afterwards.
    void dispose() override;

    // Statics. toGlFormat and toGlType raise VuzRuntimeException "unknown format: " + code for codes
    // outside 1-6.
    static int32_t toGlFormat(int32_t format);
    static int32_t toGlType(int32_t format);
    static std::string getFormatString(int32_t format);
    // The decoder's most recent failure text on this thread, empty when none.
    static std::string getFailureReason();

private:
    void adopt(RasterPixmap *raster);
    RasterPixmap *raster() const { return reinterpret_cast<RasterPixmap *>(basePtr_); }

    int64_t basePtr_ = 0;
    int32_t width_ = 0;
    int32_t height_ = 0;
    int32_t format_ = 0;
    Ref<ByteBuffer> pixelPtr_;
    std::array<int64_t, 4> nativeData_{};
};

} // namespace vuz
