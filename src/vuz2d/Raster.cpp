#include "vuz2d/Raster.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string_view>
#include <vector>

#include "vuz2d/RasterPixels.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO
#define STBI_FAILURE_USERMSG
#define STBI_MAX_DIMENSIONS VUZ2D_MAX_DIMENSION
#include <stb/stb_image.h>

namespace vuz2d {
namespace {

// Per thread, since images are decoded on the asset loader's thread as well as the main thread.
thread_local const char *failureReason = nullptr;

template <size_t N> constexpr std::array<uint8_t, N> expansion() {
    std::array<uint8_t, N> table{};
    for (uint32_t v = 0; v < N; v++)
        table[v] = static_cast<uint8_t>(v * 255 / (N - 1));
    return table;
}
constexpr auto EXPAND4 = expansion<16>();
constexpr auto EXPAND5 = expansion<32>();
constexpr auto EXPAND6 = expansion<64>();

bool hasMagic(const uint8_t *bytes, int32_t length, std::string_view magic) {
    return static_cast<size_t>(length) >= magic.size() && std::memcmp(bytes, magic.data(), magic.size()) == 0;
}

bool isPng(const uint8_t *bytes, int32_t length) {
    return hasMagic(bytes, length, "\x89PNG\r\n\x1A\n");
}

// The decoder reads its start marker after any number of fill bytes (0xFF), as it reads every marker.
bool startsJpeg(const uint8_t *bytes, int32_t length) {
    int32_t at = 0;
    while (at < length && bytes[at] == 0xFF)
        at++;
    return at > 0 && at < length && bytes[at] == 0xD8;
}

// TGA (which has no signature), BMP, PSD and PNM store their pixels as they are or in short runs, so their
// size bounds the image they can hold, and the decoder fills what is missing with zeros unless told.
bool storesPixelsPlainly(const uint8_t *bytes, int32_t length) {
    if (startsJpeg(bytes, length)) return false;
    for (std::string_view compressed : {std::string_view("\x89PNG"), std::string_view("GIF8"), std::string_view("#?"),
                                        std::string_view("\x53\x80\xF6\x34")})
        if (hasMagic(bytes, length, compressed)) return false;
    return true;
}

// Whether the decoder's own test of a format takes the file.
bool passes(int (*test)(stbi__context *), const uint8_t *bytes, int32_t length) {
    stbi__context context;
    stbi__start_mem(&context, bytes, length);
    return test(&context) != 0;
}

// The size a file's header announces, read by the format the decoder will read the file as (tried in the
// decoder's own order, so no other format's reading of the header is trusted), with the most pixels that one
// byte of that format can describe. A header announcing more than its file could hold is refused before the
// decoder spends time and memory on pixels that are not there; no honest file of the format comes near its bound.
struct Announced {
    bool known = false; // some format takes the file
    bool read = false;  // and its header could be read
    int width = 0, height = 0;
    int64_t mostPixelsPerByte = 0;
};

Announced announcedSize(const uint8_t *bytes, int32_t length) {
    struct Format {
        int (*test)(stbi__context *);
        int (*info)(stbi__context *, int *, int *, int *);
        int64_t mostPixelsPerByte;
    };
    static constexpr Format FORMATS[] = {
        // Deflate repeats at most 258 bytes for two bits, and a byte holds eight pixels of one bit.
        {stbi__png_test, stbi__png_info, 8 * 1032},
        {stbi__bmp_test, stbi__bmp_info, 128},
        // A code of at most 12 bits stands for at most 4096 pixels; the screen is held to the bound of the
        // frames that fill it, or a few bytes could announce a screen of a gigabyte.
        {stbi__gif_test, stbi__gif_info, 4096 * 8 / 12 + 1},
        {stbi__psd_test, stbi__psd_info, 128},
        // A run may fill a whole row (at most the side limit) from three bytes.
        {stbi__pic_test, stbi__pic_info, VUZ2D_MAX_DIMENSION / 3 + 1},
        // Each block of 8 x 8 samples takes at least one bit, and however unevenly the components are
        // sampled, their blocks number at least one per 128 pixels.
        {stbi__jpeg_test, stbi__jpeg_info, 1024},
        // PNM, HDR and TGA: runs of at most 128 pixels per byte.
        {stbi__pnm_test, stbi__pnm_info, 128},
        {stbi__hdr_test, stbi__hdr_info, 128},
        {stbi__tga_test, stbi__tga_info, 128},
    };
    Announced announced;
    for (const Format &format : FORMATS) {
        if (!passes(format.test, bytes, length)) continue;
        stbi__context context;
        stbi__start_mem(&context, bytes, length);
        int channels = 0;
        announced.known = true;
        stbi__g_failure_reason = nullptr;
        announced.read = format.info(&context, &announced.width, &announced.height, &channels) != 0;
        announced.mostPixelsPerByte = format.mostPixelsPerByte;
        break;
    }
    return announced;
}

uint32_t bigEndian(const uint8_t *p) {
    return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
}

// Why a JPEG's Huffman tables cannot be handed to the decoder, or null when they can. The decoder trusts a
// table's sixteen counts, which may add up to 4080 codes for arrays of 256. Every position where the decoder
// could meet a table marker is checked, read as it reads a table segment (bytes past the end read as zero), so
// no table escapes however the segments around it are laid out; a file with more such positions than any
// image needs is refused rather than checked at length.
const char *jpegHuffmanFault(const uint8_t *bytes, int32_t length) {
    constexpr int MOST_MARKERS = 64;
    auto size = static_cast<size_t>(length);
    auto at = [&](size_t i) -> uint32_t { return i < size ? bytes[i] : 0; };
    int markers = 0;
    for (size_t marker = 2; marker + 1 < size; marker++) {
        if (bytes[marker - 1] != 0xFF || bytes[marker] != 0xC4) continue;
        if (++markers > MOST_MARKERS) return "Corrupt JPEG: too many Huffman table markers";
        size_t p = marker + 1;
        auto left = static_cast<int64_t>(at(p) << 8 | at(p + 1)) - 2;
        p += 2;
        // Past the end every table is empty: nothing more to check.
        while (left > 0 && p < size) {
            if (at(p) >> 4 > 1 || (at(p) & 15) > 3) break; // refused by the decoder before it builds anything
            uint32_t codes = 0;
            for (size_t i = 1; i <= 16; i++)
                codes += at(p + i);
            if (codes > 256) return "Corrupt JPEG: Huffman table of more than 256 codes";
            p += 17 + codes;
            left -= 17 + static_cast<int64_t>(codes);
        }
    }
    return nullptr;
}

// A PNG data chunk of no bytes carries nothing, but the decoder copies it from a buffer it has not made yet;
// such chunks are left out of a copy. False when there is none (the copy is then not made).
bool dropEmptyDataChunks(const uint8_t *bytes, int32_t length, std::vector<uint8_t> &out) {
    auto size = static_cast<size_t>(length);
    // Its length and type are enough: the decoder copies before it reads the check sum, if the file has one.
    auto isEmptyData = [&](size_t at) {
        return at + 8 <= size && bigEndian(bytes + at) == 0 && std::memcmp(bytes + at + 4, "IDAT", 4) == 0;
    };
    bool found = false;
    for (size_t at = 8; at + 8 <= size; at += 12 + static_cast<size_t>(bigEndian(bytes + at)))
        found = found || isEmptyData(at);
    if (!found) return false;
    out.assign(bytes, bytes + 8);
    size_t at = 8;
    while (at + 8 <= size) {
        size_t chunk = std::min(12 + static_cast<size_t>(bigEndian(bytes + at)), size - at);
        if (!isEmptyData(at)) {
            // Whatever does not form a whole chunk stays, for the decoder to judge.
            if (chunk < 12 + static_cast<size_t>(bigEndian(bytes + at))) break;
            out.insert(out.end(), bytes + at, bytes + at + chunk);
        }
        at += chunk;
    }
    out.insert(out.end(), bytes + at, bytes + size);
    return true;
}

// Whether a data chunk announces more bytes than the file has left. The decoder sizes its buffer by the
// announced lengths before it reads them, so a few bytes could otherwise cost gigabytes.
bool pngDataEndsEarly(const uint8_t *bytes, int32_t length) {
    auto size = static_cast<size_t>(length);
    for (size_t at = 8; at + 8 <= size; at += 12 + static_cast<size_t>(bigEndian(bytes + at))) {
        if (std::memcmp(bytes + at + 4, "IEND", 4) == 0) return false;
        if (std::memcmp(bytes + at + 4, "IDAT", 4) == 0 && bigEndian(bytes + at) > size - at - 8) return true;
    }
    return false;
}

// Whether a PNM header holds a number past the int range: the decoder reads them into an int unchecked.
// White space and comments are skipped as the decoder skips them.
bool pnmNumberOverflows(const uint8_t *bytes, int32_t length) {
    auto size = static_cast<size_t>(length);
    if (size < 2 || bytes[0] != 'P' || (bytes[1] != '5' && bytes[1] != '6')) return false;
    auto isBlank = [](uint8_t c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    size_t at = 2;
    for (int number = 0; number < 3; number++) {
        while (at < size && (isBlank(bytes[at]) || bytes[at] == '#')) {
            if (bytes[at] == '#')
                while (at < size && bytes[at] != '\n' && bytes[at] != '\r')
                    at++;
            else
                at++;
        }
        int64_t value = 0;
        for (; at < size && bytes[at] >= '0' && bytes[at] <= '9'; at++) {
            value = value * 10 + (bytes[at] - '0');
            if (value > std::numeric_limits<int32_t>::max()) return true;
        }
    }
    return false;
}

// Feeds the decoder from memory and notes when it asks for bytes past the end: a refill at the end, or a
// block read cut short (the decoder's own refills ask for its whole buffer).
struct ByteSource {
    const uint8_t *bytes;
    size_t size;
    size_t position = 0;
    bool overrun = false;

    static constexpr int REFILL = 128;
    static int read(void *user, char *data, int count) {
        auto &source = *static_cast<ByteSource *>(user);
        size_t left = source.size - source.position;
        auto n = std::min(left, static_cast<size_t>(std::max(count, 0)));
        if (count > 0 && (left == 0 || (n < static_cast<size_t>(count) && count != REFILL))) source.overrun = true;
        if (n > 0) std::memcpy(data, source.bytes + source.position, n);
        source.position += n;
        return static_cast<int>(n);
    }
    static void skip(void *user, int count) {
        auto &source = *static_cast<ByteSource *>(user);
        source.position += std::min(source.size - source.position, static_cast<size_t>(std::max(count, 0)));
    }
    static int eof(void *user) {
        auto &source = *static_cast<ByteSource *>(user);
        return source.position >= source.size;
    }
    static constexpr stbi_io_callbacks CALLBACKS{&read, &skip, &eof};
};

uint32_t readAlpha(const uint8_t *p) {
    return p[0];
}
uint32_t readLuminanceAlpha(const uint8_t *p) {
    return static_cast<uint32_t>(p[0]) << 8 | p[1];
}
uint32_t readRGB888(const uint8_t *p) {
    return static_cast<uint32_t>(p[0]) << 16 | p[1] << 8 | p[2];
}
uint32_t readRGBA8888(const uint8_t *p) {
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | p[2] << 8 | p[3];
}
uint32_t readShort(const uint8_t *p) {
    uint16_t value;
    std::memcpy(&value, p, 2);
    return value;
}

void writeAlpha(uint8_t *p, uint32_t raw) {
    p[0] = static_cast<uint8_t>(raw);
}
void writeLuminanceAlpha(uint8_t *p, uint32_t raw) {
    p[0] = static_cast<uint8_t>(raw >> 8);
    p[1] = static_cast<uint8_t>(raw);
}
void writeRGB888(uint8_t *p, uint32_t raw) {
    p[0] = static_cast<uint8_t>(raw >> 16);
    p[1] = static_cast<uint8_t>(raw >> 8);
    p[2] = static_cast<uint8_t>(raw);
}
void writeRGBA8888(uint8_t *p, uint32_t raw) {
    p[0] = static_cast<uint8_t>(raw >> 24);
    p[1] = static_cast<uint8_t>(raw >> 16);
    p[2] = static_cast<uint8_t>(raw >> 8);
    p[3] = static_cast<uint8_t>(raw);
}
void writeShort(uint8_t *p, uint32_t raw) {
    uint16_t value = static_cast<uint16_t>(raw);
    std::memcpy(p, &value, 2);
}

} // namespace

PixelReader readerFor(uint32_t format) {
    switch (format) {
    case VUZ2D_FORMAT_ALPHA:
        return readAlpha;
    case VUZ2D_FORMAT_LUMINANCE_ALPHA:
        return readLuminanceAlpha;
    case VUZ2D_FORMAT_RGB888:
        return readRGB888;
    case VUZ2D_FORMAT_RGB565:
    case VUZ2D_FORMAT_RGBA4444:
        return readShort;
    default:
        return readRGBA8888;
    }
}

PixelWriter writerFor(uint32_t format) {
    switch (format) {
    case VUZ2D_FORMAT_ALPHA:
        return writeAlpha;
    case VUZ2D_FORMAT_LUMINANCE_ALPHA:
        return writeLuminanceAlpha;
    case VUZ2D_FORMAT_RGB888:
        return writeRGB888;
    case VUZ2D_FORMAT_RGB565:
    case VUZ2D_FORMAT_RGBA4444:
        return writeShort;
    default:
        return writeRGBA8888;
    }
}

} // namespace vuz2d

using namespace vuz2d;

uint32_t raster_bytes_per_pixel(uint32_t format) {
    switch (format) {
    case VUZ2D_FORMAT_ALPHA:
        return 1;
    case VUZ2D_FORMAT_LUMINANCE_ALPHA:
        return 2;
    case VUZ2D_FORMAT_RGB888:
        return 3;
    case VUZ2D_FORMAT_RGBA8888:
        return 4;
    case VUZ2D_FORMAT_RGB565:
        return 2;
    case VUZ2D_FORMAT_RGBA4444:
        return 2;
    default:
        return 4;
    }
}

uint32_t raster_unpack(uint32_t format, uint32_t raw) {
    switch (format) {
    case VUZ2D_FORMAT_ALPHA:
        return 0xFFFFFF00u | (raw & 0xFF);
    case VUZ2D_FORMAT_LUMINANCE_ALPHA: {
        uint32_t l = (raw >> 8) & 0xFF;
        return l << 24 | l << 16 | l << 8 | (raw & 0xFF);
    }
    case VUZ2D_FORMAT_RGB888:
        return raw << 8 | 0xFF;
    case VUZ2D_FORMAT_RGB565:
        return static_cast<uint32_t>(EXPAND5[(raw >> 11) & 0x1F]) << 24 |
               static_cast<uint32_t>(EXPAND6[(raw >> 5) & 0x3F]) << 16 | EXPAND5[raw & 0x1F] << 8 | 0xFF;
    case VUZ2D_FORMAT_RGBA4444:
        return static_cast<uint32_t>(EXPAND4[(raw >> 12) & 0xF]) << 24 |
               static_cast<uint32_t>(EXPAND4[(raw >> 8) & 0xF]) << 16 | EXPAND4[(raw >> 4) & 0xF] << 8 |
               EXPAND4[raw & 0xF];
    default:
        return raw;
    }
}

uint32_t raster_pack(uint32_t format, uint32_t color) {
    uint32_t r = color >> 24, g = (color >> 16) & 0xFF, b = (color >> 8) & 0xFF, a = color & 0xFF;
    switch (format) {
    case VUZ2D_FORMAT_ALPHA:
        return a;
    case VUZ2D_FORMAT_LUMINANCE_ALPHA: {
        // The red term is a single-precision product, widened before the double sum; truncation toward zero.
        float red = static_cast<float>(r) * 0.2126f;
        double sum = static_cast<double>(red) + g * 0.7152;
        sum = sum + b * 0.0722;
        return (static_cast<uint32_t>(sum) & 0xFF) << 8 | a;
    }
    case VUZ2D_FORMAT_RGB888:
        return color >> 8;
    case VUZ2D_FORMAT_RGB565:
        return (r >> 3) << 11 | (g >> 2) << 5 | (b >> 3);
    case VUZ2D_FORMAT_RGBA4444:
        return (r >> 4) << 12 | (g >> 4) << 8 | (b >> 4) << 4 | (a >> 4);
    default:
        return color;
    }
}

uint32_t raster_blend(uint32_t src, uint32_t dst) {
    uint32_t sa = src & 0xFF;
    if (sa == 0) return dst;
    uint32_t da = dst & 0xFF;
    da -= da * sa / 255;
    uint32_t a = da + sa;
    uint32_t r = ((src >> 24) * sa + (dst >> 24) * da) / a;
    uint32_t g = (((src >> 16) & 0xFF) * sa + ((dst >> 16) & 0xFF) * da) / a;
    uint32_t b = (((src >> 8) & 0xFF) * sa + ((dst >> 8) & 0xFF) * da) / a;
    return r << 24 | g << 16 | b << 8 | a;
}

RasterPixmap *raster_load(const uint8_t *bytes, int32_t length) {
    int width = 0, height = 0, channels = 0;
    if (length < 0) length = 0;
    std::vector<uint8_t> cleaned;
    if (isPng(bytes, length) && pngDataEndsEarly(bytes, length)) {
        failureReason = "Image data ends early";
        return nullptr;
    }
    if (isPng(bytes, length) && dropEmptyDataChunks(bytes, length, cleaned)) {
        bytes = cleaned.data();
        length = static_cast<int32_t>(cleaned.size());
    }
    if (startsJpeg(bytes, length)) {
        if (const char *fault = jpegHuffmanFault(bytes, length)) {
            failureReason = fault;
            return nullptr;
        }
    }
    if (pnmNumberOverflows(bytes, length)) {
        failureReason = "Very large image (corrupt?)";
        return nullptr;
    }
    // The decoder tries a JPEG first and skips fill bytes looking for its start marker; past its first buffer
    // of them it could not go back to the start, and would read a later part of the file as another format's
    // header, unchecked. No other format starts with two of them.
    if (length >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFF && !startsJpeg(bytes, length)) {
        failureReason = "Image not of any known type, or corrupt";
        return nullptr;
    }
    // A header the format's own reader cannot read is refused too: the decoder could still size its image by it.
    if (Announced announced = announcedSize(bytes, length); announced.known) {
        if (!announced.read) {
            failureReason = stbi__g_failure_reason ? stbi__g_failure_reason : "Image not of any known type, or corrupt";
            return nullptr;
        }
        if (announced.width > VUZ2D_MAX_DIMENSION || announced.height > VUZ2D_MAX_DIMENSION) {
            failureReason = "Very large image (corrupt?)";
            return nullptr;
        }
        if (static_cast<int64_t>(announced.width) * announced.height > announced.mostPixelsPerByte * length) {
            failureReason = "Image data ends early";
            return nullptr;
        }
    }
    uint8_t *pixels = nullptr;
    if (storesPixelsPlainly(bytes, length)) {
        ByteSource source{bytes, static_cast<size_t>(length)};
        pixels = stbi_load_from_callbacks(&ByteSource::CALLBACKS, &source, &width, &height, &channels, 0);
        if (pixels && source.overrun) {
            stbi_image_free(pixels);
            failureReason = "Image data ends early";
            return nullptr;
        }
    } else if (passes(stbi__pic_test, bytes, length)) {
        // The decoder converts a picture it failed to read as if it had pixels; asked for the four channels it
        // reads into, it has nothing to convert, and the file's own three are taken from them here.
        pixels = stbi_load_from_memory(bytes, length, &width, &height, &channels, 4);
        if (pixels && channels == 3) {
            for (size_t i = 0, count = static_cast<size_t>(width) * height; i < count; i++)
                std::memmove(pixels + 3 * i, pixels + 4 * i, 3);
        }
    } else {
        pixels = stbi_load_from_memory(bytes, length, &width, &height, &channels, 0);
    }
    if (!pixels) {
        failureReason = stbi_failure_reason();
        return nullptr;
    }
    auto *pixmap = static_cast<RasterPixmap *>(std::malloc(sizeof(RasterPixmap)));
    if (!pixmap) {
        stbi_image_free(pixels);
        return nullptr;
    }
    *pixmap = RasterPixmap{static_cast<uint32_t>(width),
                           static_cast<uint32_t>(height),
                           static_cast<uint32_t>(channels),
                           VUZ2D_BLEND_SRC_OVER,
                           VUZ2D_SCALE_LINEAR,
                           pixels};
    return pixmap;
}

RasterPixmap *raster_new(int32_t width, int32_t height, uint32_t format) {
    // The byte size must fit 32 bits: a wrapped product would allocate a short buffer.
    int64_t size = static_cast<int64_t>(width) * height * raster_bytes_per_pixel(format);
    if (width < 0 || height < 0 || size > INT32_MAX) return nullptr;
    auto *pixmap = static_cast<RasterPixmap *>(std::malloc(sizeof(RasterPixmap)));
    if (!pixmap) return nullptr;
    auto *pixels = static_cast<uint8_t *>(std::malloc(size > 0 ? static_cast<size_t>(size) : 1));
    if (!pixels) {
        std::free(pixmap);
        return nullptr;
    }
    *pixmap = RasterPixmap{static_cast<uint32_t>(width),
                           static_cast<uint32_t>(height),
                           format,
                           VUZ2D_BLEND_SRC_OVER,
                           VUZ2D_SCALE_LINEAR,
                           pixels};
    return pixmap;
}

void raster_free(RasterPixmap *pixmap) {
    // stb_image allocates with malloc, so both kinds of pixel memory go back through free.
    std::free(pixmap->pixels);
    std::free(pixmap);
}

void raster_set_blend(RasterPixmap *pixmap, uint32_t blend) {
    pixmap->blend = blend;
}

void raster_set_scale(RasterPixmap *pixmap, uint32_t scale) {
    pixmap->scale = scale;
}

const char *raster_failure_reason() {
    return failureReason;
}

void raster_clear(RasterPixmap *pixmap, uint32_t color) {
    uint32_t bpp = raster_bytes_per_pixel(pixmap->format);
    size_t count = static_cast<size_t>(pixmap->width) * pixmap->height;
    if (count == 0) return;
    if (bpp == 1) {
        std::memset(pixmap->pixels, static_cast<int>(raster_pack(pixmap->format, color)), count);
        return;
    }
    // Write one pixel, then double the filled run.
    writerFor(pixmap->format)(pixmap->pixels, raster_pack(pixmap->format, color));
    size_t total = count * bpp, filled = bpp;
    while (filled < total) {
        size_t chunk = filled < total - filled ? filled : total - filled;
        std::memcpy(pixmap->pixels + filled, pixmap->pixels, chunk);
        filled += chunk;
    }
}

uint32_t raster_get_pixel(const RasterPixmap *pixmap, int32_t x, int32_t y) {
    if (x < 0 || y < 0 || static_cast<uint32_t>(x) >= pixmap->width || static_cast<uint32_t>(y) >= pixmap->height)
        return 0;
    return raster_unpack(pixmap->format, readerFor(pixmap->format)(pixelAt(pixmap, x, y)));
}

void raster_set_pixel(RasterPixmap *pixmap, int32_t x, int32_t y, uint32_t color) {
    if (x < 0 || y < 0 || static_cast<uint32_t>(x) >= pixmap->width || static_cast<uint32_t>(y) >= pixmap->height)
        return;
    PixelSink(pixmap, color).put(pixelAt(pixmap, x, y));
}
