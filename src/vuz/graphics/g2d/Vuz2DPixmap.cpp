/*
 * Wraps a native raster image: decodes it from encoded bytes or allocates it blank, draws on it
 * through the raster functions and names the matching OpenGL format and type. Each constructor
 * ends up in adopt(), which takes over the raster and caches its size, format and a buffer over
 * its pixels. The decoding constructors then convert to the requested format if it differs. One
 * object owns one raster, and a basePtr_ of 0 means it owns none, so drawing calls must come
 * before dispose().
 */
#include "vuz/graphics/g2d/Vuz2DPixmap.h"

#include "vuz/utils/ByteBuffer.h"
#include "vuz/utils/Exceptions.h"
#include "vuz/utils/StreamUtils.h"
#include "vuz/utils/Text.h"
#include "vuz/utils/VuzRuntimeException.h"
#include "vuz2d/Raster.h"

namespace vuz {
namespace {

// These are the standard OpenGL values. They are handed out as plain integers, so they must stay
// equal to those in the GL headers.
constexpr int32_t GL_UNSIGNED_BYTE = 0x1401;
constexpr int32_t GL_ALPHA = 0x1906;
constexpr int32_t GL_RGB = 0x1907;
constexpr int32_t GL_RGBA = 0x1908;
constexpr int32_t GL_LUMINANCE_ALPHA = 0x190A;
constexpr int32_t GL_UNSIGNED_SHORT_4_4_4_4 = 0x8033;
constexpr int32_t GL_UNSIGNED_SHORT_5_6_5 = 0x8363;

// The sum is formed in 64 bits, so an offset and length that came from 32-bit arguments cannot
// overflow it and slip under the size.
void checkRange(int64_t offset, int64_t length, int64_t size) {
    if (offset < 0 || length < 0 || offset + length > size)
        throw IndexException("Range [" + toText(offset) + ", " + toText(offset) + " + " + toText(length) +
                             ") out of bounds for length " + toText(size));
}

// The native image owns its pixels; buffers over them free nothing.
void keepPixels(uint8_t *, int64_t) {}

// The failure text is fetched right after the failed load. The IOException thrown here is what
// newPixmap for streams turns into null.
RasterPixmap *decode(const uint8_t *bytes, int32_t length) {
    RasterPixmap *raster = raster_load(bytes, length);
    if (!raster) throw IOException("Error loading pixmap: " + Vuz2DPixmap::getFailureReason());
    return raster;
}

} // namespace

Vuz2DPixmap::Vuz2DPixmap(std::span<const int8_t> bytes, int32_t offset, int32_t length, int32_t requestedFormat) {
    checkRange(offset, length, static_cast<int64_t>(bytes.size()));
    adopt(decode(reinterpret_cast<const uint8_t *>(bytes.data()) + offset, length));
    // A requested format of 0 keeps the format the image was decoded to. The comparison needs
    // format_, so adopt() has to run first.
    if (requestedFormat != 0 && requestedFormat != format_) convert(requestedFormat);
}

Vuz2DPixmap::Vuz2DPixmap(const Ref<ByteBuffer> &buffer, int32_t offset, int32_t length, int32_t requestedFormat) {
    if (!buffer) throw IOException("Error loading pixmap: " + getFailureReason());
    checkRange(offset, length, buffer->capacity());
    adopt(decode(buffer->address() + offset, length));
    if (requestedFormat != 0 && requestedFormat != format_) convert(requestedFormat);
}

Vuz2DPixmap::Vuz2DPixmap(InputStream &input, int32_t requestedFormat) {
    // The whole stream is read into memory before decoding, and it is not closed here.
    std::vector<int8_t> bytes = StreamUtils::copyStreamToByteArray(input, 1024);
    adopt(decode(reinterpret_cast<const uint8_t *>(bytes.data()), static_cast<int32_t>(bytes.size())));
    if (requestedFormat != 0 && requestedFormat != format_) convert(requestedFormat);
}

Vuz2DPixmap::Vuz2DPixmap(int32_t width, int32_t height, int32_t format) {
    RasterPixmap *raster = raster_new(width, height, static_cast<uint32_t>(format));
    if (!raster)
        throw VuzRuntimeException("Unable to allocate memory for pixmap: " + toText(width) + "x" + toText(height) +
                                  ", " + getFormatString(format));
    adopt(raster);
}

Vuz2DPixmap::~Vuz2DPixmap() {
    // An image nobody disposed still goes back to the allocator.
    if (basePtr_) raster_free(raster());
}

Ref<Vuz2DPixmap> Vuz2DPixmap::newPixmap(InputStream &input, int32_t requestedFormat) {
    try {
        // Only an IOException becomes null; other errors reach the caller.
        return make<Vuz2DPixmap>(input, requestedFormat);
    } catch (const IOException &) {
        return nullptr;
    }
}

Ref<Vuz2DPixmap> Vuz2DPixmap::newPixmap(int32_t width, int32_t height, int32_t format) {
    try {
        return make<Vuz2DPixmap>(width, height, format);
    } catch (const ArgumentException &) {
        return nullptr;
    }
}

// Overwrites basePtr_ without freeing what it held, so an object that already owns a raster must
// free that one first, as convert() does.
void Vuz2DPixmap::adopt(RasterPixmap *raster) {
    basePtr_ = reinterpret_cast<int64_t>(raster);
    width_ = static_cast<int32_t>(raster->width);
    height_ = static_cast<int32_t>(raster->height);
    format_ = static_cast<int32_t>(raster->format);
    nativeData_ = {basePtr_, width_, height_, format_};
    int32_t size = width_ * height_ * static_cast<int32_t>(raster_bytes_per_pixel(raster->format));
    // The buffer shares the raster's memory instead of copying it, so drawing shows up in it at
    // once and its contents end with the raster.
    pixelPtr_ = make<ByteBuffer>(std::make_shared<Buffer::Memory>(raster->pixels, size, keepPixels), size,
                                 Buffer::nativeOrder());
}

int32_t Vuz2DPixmap::getPixel(int32_t x, int32_t y) const {
    return static_cast<int32_t>(raster_get_pixel(raster(), x, y));
}

void Vuz2DPixmap::convert(int32_t format) {
    // This constructor allocates without converting, so there is no recursion. Blending is
    // switched off so that source pixels, translucent ones included, replace the new image's
    // pixels instead of mixing with them.
    Vuz2DPixmap converted(width_, height_, format);
    converted.setBlend(VUZ2D_BLEND_NONE);
    converted.drawPixmap(*this, 0, 0, 0, 0, width_, height_);
    raster_free(raster());
    adopt(converted.raster());
    // The raster now belongs to this object. Without the reset, the temporary's destructor would
    // free it a second time.
    converted.basePtr_ = 0;
}

void Vuz2DPixmap::clear(int32_t color) {
    // The cast keeps all 32 bits, so a colour with its top bit set, negative as an int32_t,
    // arrives unchanged. The other drawing methods rely on the same.
    raster_clear(raster(), static_cast<uint32_t>(color));
}

void Vuz2DPixmap::setPixel(int32_t x, int32_t y, int32_t color) {
    raster_set_pixel(raster(), x, y, static_cast<uint32_t>(color));
}

void Vuz2DPixmap::drawLine(int32_t x, int32_t y, int32_t x2, int32_t y2, int32_t color) {
    raster_draw_line(raster(), x, y, x2, y2, static_cast<uint32_t>(color));
}

void Vuz2DPixmap::drawRect(int32_t x, int32_t y, int32_t width, int32_t height, int32_t color) {
    raster_draw_rect(raster(), x, y, width, height, static_cast<uint32_t>(color));
}

void Vuz2DPixmap::drawCircle(int32_t x, int32_t y, int32_t radius, int32_t color) {
    raster_draw_circle(raster(), x, y, radius, static_cast<uint32_t>(color));
}

void Vuz2DPixmap::fillRect(int32_t x, int32_t y, int32_t width, int32_t height, int32_t color) {
    raster_fill_rect(raster(), x, y, width, height, static_cast<uint32_t>(color));
}

void Vuz2DPixmap::fillCircle(int32_t x, int32_t y, int32_t radius, int32_t color) {
    raster_fill_circle(raster(), x, y, radius, static_cast<uint32_t>(color));
}

void Vuz2DPixmap::fillTriangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3, int32_t color) {
    raster_fill_triangle(raster(), x1, y1, x2, y2, x3, y3, static_cast<uint32_t>(color));
}

void Vuz2DPixmap::drawPixmap(const Vuz2DPixmap &src, int32_t srcX, int32_t srcY, int32_t dstX, int32_t dstY,
                             int32_t width, int32_t height) {
    // Passing the same size for source and destination copies without scaling. The longer overload
    // places the source size before the destination position, so the argument orders differ.
    drawPixmap(src, srcX, srcY, width, height, dstX, dstY, width, height);
}

void Vuz2DPixmap::drawPixmap(const Vuz2DPixmap &src, int32_t srcX, int32_t srcY, int32_t srcWidth, int32_t srcHeight,
                             int32_t dstX, int32_t dstY, int32_t dstWidth, int32_t dstHeight) {
    raster_draw_pixmap(src.raster(), raster(), srcX, srcY, static_cast<uint32_t>(srcWidth),
                       static_cast<uint32_t>(srcHeight), dstX, dstY, static_cast<uint32_t>(dstWidth),
                       static_cast<uint32_t>(dstHeight));
}

void Vuz2DPixmap::setBlend(int32_t blend) {
    raster_set_blend(raster(), static_cast<uint32_t>(blend));
}

void Vuz2DPixmap::setScale(int32_t scale) {
    raster_set_scale(raster(), static_cast<uint32_t>(scale));
}

void Vuz2DPixmap::dispose() {
    // Makes a second call harmless; the reset below likewise keeps the destructor from freeing the
    // raster again.
    if (!basePtr_) return;
    raster_free(raster());
    basePtr_ = 0;
}

// Formats of different depth share a result here, so the value is complete only together with
// toGlType for the same format: RGB565 gives GL_RGB with GL_UNSIGNED_SHORT_5_6_5, RGB888 gives
// GL_RGB with GL_UNSIGNED_BYTE.
int32_t Vuz2DPixmap::toGlFormat(int32_t format) {
    switch (format) {
    case VUZ2D_FORMAT_ALPHA:
        return GL_ALPHA;
    case VUZ2D_FORMAT_LUMINANCE_ALPHA:
        return GL_LUMINANCE_ALPHA;
    case VUZ2D_FORMAT_RGB888:
    case VUZ2D_FORMAT_RGB565:
        return GL_RGB;
    case VUZ2D_FORMAT_RGBA8888:
    case VUZ2D_FORMAT_RGBA4444:
        return GL_RGBA;
    default:
        throw VuzRuntimeException("unknown format: " + toText(format));
    }
}

int32_t Vuz2DPixmap::toGlType(int32_t format) {
    switch (format) {
    case VUZ2D_FORMAT_ALPHA:
    case VUZ2D_FORMAT_LUMINANCE_ALPHA:
    case VUZ2D_FORMAT_RGB888:
    case VUZ2D_FORMAT_RGBA8888:
        return GL_UNSIGNED_BYTE;
    case VUZ2D_FORMAT_RGB565:
        return GL_UNSIGNED_SHORT_5_6_5;
    case VUZ2D_FORMAT_RGBA4444:
        return GL_UNSIGNED_SHORT_4_4_4_4;
    default:
        throw VuzRuntimeException("unknown format: " + toText(format));
    }
}

// An unknown format gets a name instead of an exception because the allocation error message is
// built with this; throwing would hide that error.
std::string Vuz2DPixmap::getFormatString(int32_t format) {
    switch (format) {
    case VUZ2D_FORMAT_ALPHA:
        return "alpha";
    case VUZ2D_FORMAT_LUMINANCE_ALPHA:
        return "luminance alpha";
    case VUZ2D_FORMAT_RGB888:
        return "rgb888";
    case VUZ2D_FORMAT_RGBA8888:
        return "rgba8888";
    case VUZ2D_FORMAT_RGB565:
        return "rgb565";
    case VUZ2D_FORMAT_RGBA4444:
        return "rgba4444";
    default:
        return "unknown";
    }
}

std::string Vuz2DPixmap::getFailureReason() {
    const char *reason = raster_failure_reason();
    // Building a std::string from a null pointer is undefined, so a missing reason becomes empty
    // text.
    return reason ? reason : "";
}

} // namespace vuz
