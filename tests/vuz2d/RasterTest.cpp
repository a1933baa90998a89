#include "vuz2d/Raster.h"

#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

#include "vuz2d/PngBytes.h"
#include "vuz2d/RasterTestImage.h"

using namespace vuz::test;

TEST(RasterTest, PackedFormatsRoundTripAndExpandByTruncation) {
    for (uint32_t raw = 0; raw < 0x10000; raw++) {
        ASSERT_EQ(raw, raster_pack(VUZ2D_FORMAT_RGB565, raster_unpack(VUZ2D_FORMAT_RGB565, raw)));
        ASSERT_EQ(raw, raster_pack(VUZ2D_FORMAT_RGBA4444, raster_unpack(VUZ2D_FORMAT_RGBA4444, raw)));
    }
    EXPECT_EQ(0x18000000u | 0xFF, raster_unpack(VUZ2D_FORMAT_RGB565, 3u << 11));
    EXPECT_EQ(0x00550000u | 0xFF, raster_unpack(VUZ2D_FORMAT_RGB565, 21u << 5));
    EXPECT_EQ(0x112233FFu, raster_unpack(VUZ2D_FORMAT_RGBA4444, 0x123F));
    EXPECT_EQ(0xFFFFFF7Fu, raster_unpack(VUZ2D_FORMAT_ALPHA, 0x7F));
    EXPECT_EQ(0x11223344u, raster_unpack(VUZ2D_FORMAT_RGBA8888, 0x11223344));
    EXPECT_EQ(0x112233FFu, raster_unpack(VUZ2D_FORMAT_RGB888, 0x112233));
}

TEST(RasterTest, LuminanceTruncatesJustBelowTheGreyLevel) {
    EXPECT_EQ(254u << 8 | 0xFF, raster_pack(VUZ2D_FORMAT_LUMINANCE_ALPHA, 0xFFFFFFFF));
    EXPECT_EQ(0x0080u, raster_pack(VUZ2D_FORMAT_LUMINANCE_ALPHA, 0x00000080));
    EXPECT_EQ(99u << 8 | 7, raster_pack(VUZ2D_FORMAT_LUMINANCE_ALPHA, 0x64646407));

    // A transparent colour leaves the destination colour but it is re-packed, losing one grey level.
    auto image = newRaster(1, 1, VUZ2D_FORMAT_LUMINANCE_ALPHA, VUZ2D_BLEND_SRC_OVER);
    image->pixels[0] = 100;
    image->pixels[1] = 200;
    raster_set_pixel(image.get(), 0, 0, 0x12345600);
    EXPECT_EQ(99, image->pixels[0]);
    EXPECT_EQ(200, image->pixels[1]);
}

TEST(RasterTest, BlendSourceOver) {
    struct Case {
        uint32_t src, dst, expected;
    } cases[] = {
        {0xFF0000FF, 0x00FF0080, 0xFF0000FF}, // opaque source wins
        {0xFF0000FF, 0x12345600, 0xFF0000FF},
        {0x10203080, 0xFFFFFF00, 0x10203080}, // onto transparent: the source colour with its alpha
        {0x10203000, 0x40506070, 0x40506070}, // transparent source: destination unchanged
        {0xFF000080, 0x0000FFFF, 0x80007FFF}, // half red over opaque blue
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.src);
        EXPECT_EQ(c.expected, raster_blend(c.src, c.dst));
    }
}

TEST(RasterTest, PixelsKeepTheTableByteOrder) {
    struct Case {
        uint32_t format;
        uint32_t color;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {VUZ2D_FORMAT_ALPHA, 0x11223344, {0x44}},
        {VUZ2D_FORMAT_LUMINANCE_ALPHA, 0x00000044, {0x00, 0x44}},
        {VUZ2D_FORMAT_RGB888, 0x11223344, {0x11, 0x22, 0x33}},
        {VUZ2D_FORMAT_RGBA8888, 0x11223344, {0x11, 0x22, 0x33, 0x44}},
        {VUZ2D_FORMAT_RGB565, 0xFF0000FF, {0x00, 0xF8}},
        {VUZ2D_FORMAT_RGBA4444, 0x11223344, {0x34, 0x12}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.format);
        auto set = newRaster(3, 2, c.format);
        raster_set_pixel(set.get(), 2, 1, c.color);
        uint8_t *pixel = set->pixels + 5 * c.bytes.size();
        EXPECT_EQ(c.bytes, std::vector<uint8_t>(pixel, pixel + c.bytes.size()));
        auto cleared = newRaster(3, 2, c.format, VUZ2D_BLEND_NONE, c.color);
        EXPECT_EQ(0, std::memcmp(pixel, cleared->pixels + 5 * c.bytes.size(), c.bytes.size()));
        EXPECT_EQ(0, std::memcmp(cleared->pixels, pixel, c.bytes.size()));
        EXPECT_EQ(raster_get_pixel(cleared.get(), 0, 0), raster_get_pixel(set.get(), 2, 1));
    }
}

TEST(RasterTest, OutsideTheImageReadsZeroAndWritesNothing) {
    auto image = newRaster(2, 2, VUZ2D_FORMAT_RGBA8888, VUZ2D_BLEND_NONE, 0x01020304);
    for (auto [x, y] : {std::pair{-1, 0}, {0, -1}, {2, 0}, {0, 2}, {INT32_MIN, INT32_MAX}}) {
        raster_set_pixel(image.get(), x, y, 0xFFFFFFFF);
        EXPECT_EQ(0u, raster_get_pixel(image.get(), x, y));
    }
    EXPECT_EQ("..\n..\n", mask(image.get(), 0x01020304));
}

TEST(RasterTest, NewRefusesSizesWhoseBytesDoNotFit32Bits) {
    EXPECT_EQ(nullptr, raster_new(65536, 65536, VUZ2D_FORMAT_RGBA8888));
    EXPECT_EQ(nullptr, raster_new(-1, 4, VUZ2D_FORMAT_ALPHA));
    RasterImage empty(raster_new(0, 0, VUZ2D_FORMAT_RGBA8888));
    ASSERT_NE(nullptr, empty);
    raster_clear(empty.get(), 0xFFFFFFFF);
    EXPECT_EQ(VUZ2D_BLEND_SRC_OVER, empty->blend);
    EXPECT_EQ(VUZ2D_SCALE_LINEAR, empty->scale);
}

TEST(RasterTest, LoadTakesTheFilesChannelCountAsFormat) {
    struct Case {
        uint8_t colourType;
        int channels;
        uint32_t format;
        std::vector<uint8_t> pixels;
        uint32_t first;
    } cases[] = {
        {0, 1, VUZ2D_FORMAT_ALPHA, {0x40, 0x80}, 0xFFFFFF40},
        {4, 2, VUZ2D_FORMAT_LUMINANCE_ALPHA, {0x40, 0x10, 0x80, 0x20}, 0x40404010},
        {2, 3, VUZ2D_FORMAT_RGB888, {1, 2, 3, 4, 5, 6}, 0x010203FF},
        {6, 4, VUZ2D_FORMAT_RGBA8888, {1, 2, 3, 4, 5, 6, 7, 8}, 0x01020304},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.format);
        auto png = pngBytes(1, 2, c.colourType, c.channels, c.pixels);
        RasterImage image(raster_load(png.data(), static_cast<int32_t>(png.size())));
        ASSERT_NE(nullptr, image);
        EXPECT_EQ(c.format, image->format);
        EXPECT_EQ(1u, image->width);
        EXPECT_EQ(2u, image->height);
        EXPECT_EQ(c.first, raster_get_pixel(image.get(), 0, 0));
        EXPECT_EQ(0, std::memcmp(c.pixels.data(), image->pixels, c.pixels.size()));
    }
}

TEST(RasterTest, FailureReasonBelongsToTheFailingThread) {
    const uint8_t junk[] = {1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_EQ(nullptr, raster_load(junk, sizeof junk));
    EXPECT_STREQ("Image not of any known type, or corrupt", raster_failure_reason());

    auto png = pngBytes(2, 2, 6, 4, std::vector<uint8_t>(16, 9));
    png.erase(png.end() - 20, png.end()); // cut into the image data
    const char *otherReason = nullptr;
    std::thread([&] {
        EXPECT_EQ(nullptr, raster_failure_reason());
        EXPECT_EQ(nullptr, raster_load(png.data(), static_cast<int32_t>(png.size())));
        otherReason = raster_failure_reason();
    }).join();
    EXPECT_NE(nullptr, otherReason);
    EXPECT_STREQ("Image not of any known type, or corrupt", raster_failure_reason());
}

namespace {

void putLittleEndian(std::vector<uint8_t> &out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; i++)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// Uncompressed 24-bit files of the plainly stored kinds, every pixel one grey level; each format's header and
// then exactly the bytes its pixels take.
std::vector<uint8_t> tgaBytes(uint32_t width, uint32_t height, bool withPixels = true) {
    std::vector<uint8_t> out = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    putLittleEndian(out, width, 2);
    putLittleEndian(out, height, 2);
    out.insert(out.end(), {24, 0x20});
    if (withPixels) out.resize(out.size() + width * height * 3, 0x55);
    return out;
}

std::vector<uint8_t> bmpBytes(uint32_t width, uint32_t height, bool withPixels = true) {
    std::vector<uint8_t> out = {'B', 'M'};
    putLittleEndian(out, 54 + width * height * 3, 4);
    putLittleEndian(out, 0, 4);
    putLittleEndian(out, 54, 4);
    putLittleEndian(out, 40, 4);
    putLittleEndian(out, width, 4);
    putLittleEndian(out, height, 4);
    putLittleEndian(out, 1, 2);
    putLittleEndian(out, 24, 2);
    out.resize(54, 0);
    if (withPixels) out.resize(out.size() + width * height * 3, 0x55); // width 4: rows need no padding
    return out;
}

std::vector<uint8_t> pnmBytes(uint32_t width, uint32_t height, bool withPixels = true) {
    std::string header = "P6\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
    std::vector<uint8_t> out(header.begin(), header.end());
    if (withPixels) out.resize(out.size() + width * height * 3, 0x55);
    return out;
}

std::vector<uint8_t> psdBytes(uint32_t width, uint32_t height, bool withPixels = true) {
    std::vector<uint8_t> out = {'8', 'B', 'P', 'S', 0, 1, 0, 0, 0, 0, 0, 0, 0, 3};
    putBigEndian(out, height);
    putBigEndian(out, width);
    out.insert(out.end(), {0, 8, 0, 3});
    for (int section = 0; section < 3; section++) // colour mode data, resources, layers: all empty
        putBigEndian(out, 0);
    out.insert(out.end(), {0, 0}); // raw channel planes
    if (withPixels) out.resize(out.size() + width * height * 3, 0x55);
    return out;
}

using ImageBuilder = std::vector<uint8_t> (*)(uint32_t, uint32_t, bool);
struct PlainFormat {
    const char *name;
    ImageBuilder build;
};
constexpr PlainFormat PLAIN_FORMATS[] = {{"TGA", tgaBytes}, {"BMP", bmpBytes}, {"PNM", pnmBytes}, {"PSD", psdBytes}};

} // namespace

TEST(RasterTest, PlainlyStoredImagesLoadWholeAndAreRefusedWhenTheirPixelsEndEarly) {
    for (const PlainFormat &format : PLAIN_FORMATS) {
        SCOPED_TRACE(format.name);
        std::vector<uint8_t> whole = format.build(4, 3, true);
        RasterImage image(raster_load(whole.data(), static_cast<int32_t>(whole.size())));
        ASSERT_NE(nullptr, image) << raster_failure_reason();
        EXPECT_EQ(4u, image->width);
        EXPECT_EQ(3u, image->height);
        EXPECT_EQ(0x555555FFu, raster_get_pixel(image.get(), 3, 2));

        // One byte short: the decoder would fill the rest with zeros (or leave it unset) and call it an image.
        std::vector<uint8_t> cut(whole.begin(), whole.end() - 1);
        EXPECT_EQ(nullptr, raster_load(cut.data(), static_cast<int32_t>(cut.size())));
        EXPECT_STREQ("Image data ends early", raster_failure_reason());
    }
}

TEST(RasterTest, APnmHeaderNumberPastTheIntRangeIsRefused) {
    for (std::string header : {"P6 9494699469 9 255\n", "P5\n# note\n1 2147483648 255\n", "P6 1 1 99999999999\n"}) {
        SCOPED_TRACE(header);
        header += std::string(16, '\0');
        EXPECT_EQ(nullptr,
                  raster_load(reinterpret_cast<const uint8_t *>(header.data()), static_cast<int32_t>(header.size())));
        EXPECT_STREQ("Very large image (corrupt?)", raster_failure_reason());
    }
    // The largest number an int holds is read as usual (and refused as an image that large).
    std::string largest = "P5 2147483647 1 255\n";
    EXPECT_EQ(nullptr,
              raster_load(reinterpret_cast<const uint8_t *>(largest.data()), static_cast<int32_t>(largest.size())));
}

TEST(RasterTest, AHeaderBehindFillBytesIsNotReadAsAnImage) {
    // Past the decoder's first buffer of fill bytes, a header that the size check never saw.
    for (const PlainFormat &format : PLAIN_FORMATS) {
        SCOPED_TRACE(format.name);
        std::vector<uint8_t> file(128, 0xFF);
        std::vector<uint8_t> header = format.build(VUZ2D_MAX_DIMENSION, VUZ2D_MAX_DIMENSION, false);
        file.insert(file.end(), header.begin(), header.end());
        EXPECT_EQ(nullptr, raster_load(file.data(), static_cast<int32_t>(file.size())));
        EXPECT_STREQ("Image not of any known type, or corrupt", raster_failure_reason());
    }
}

TEST(RasterTest, AHeaderAnnouncingMoreThanItsFileHoldsIsRefusedAtOnce) {
    struct Case {
        uint32_t side;
        const char *reason;
    };
    for (const PlainFormat &format : PLAIN_FORMATS) {
        for (Case c :
             {Case{23170, "Very large image (corrupt?)"}, Case{VUZ2D_MAX_DIMENSION, "Image data ends early"}}) {
            SCOPED_TRACE(std::string(format.name) + " " + std::to_string(c.side));
            std::vector<uint8_t> header = format.build(c.side, c.side, false);
            auto start = std::chrono::steady_clock::now();
            EXPECT_EQ(nullptr, raster_load(header.data(), static_cast<int32_t>(header.size())));
            EXPECT_STREQ(c.reason, raster_failure_reason());
            // Refused from the header, not after decoding gigabytes of pixels the file never held.
            EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
        }
    }
    // A compressed format is bounded by the side limit alone.
    auto png = pngBytes(23170, 1, 0, 1, std::vector<uint8_t>(23170, 1));
    EXPECT_EQ(nullptr, raster_load(png.data(), static_cast<int32_t>(png.size())));
    EXPECT_STREQ("Very large image (corrupt?)", raster_failure_reason());
}

TEST(RasterTest, APngDataChunkOfNoBytesIsSkipped) {
    // An empty data chunk first, before the decoder has made its buffer, then the real one, then another empty.
    auto png = pngBytes(1, 2, 2, 3, {1, 2, 3, 4, 5, 6});
    std::vector<uint8_t> empty;
    putChunk(empty, "IDAT", {});
    const size_t afterHeader = 8 + 25;
    png.insert(png.begin() + afterHeader, empty.begin(), empty.end());
    png.insert(png.end() - 12, empty.begin(), empty.end());
    RasterImage image(raster_load(png.data(), static_cast<int32_t>(png.size())));
    ASSERT_NE(nullptr, image) << raster_failure_reason();
    EXPECT_EQ(0x040506FFu, raster_get_pixel(image.get(), 0, 1));

    // With nothing but empty data chunks it is refused, without touching a missing buffer.
    auto bare = pngBytes(1, 1, 0, 1, {7});
    size_t dataAt = afterHeader;
    size_t dataLength =
        12 + (uint32_t{bare[dataAt]} << 24 | bare[dataAt + 1] << 16 | bare[dataAt + 2] << 8 | bare[dataAt + 3]);
    bare.erase(bare.begin() + dataAt, bare.begin() + dataAt + dataLength);
    bare.insert(bare.begin() + dataAt, empty.begin(), empty.end());
    EXPECT_EQ(nullptr, raster_load(bare.data(), static_cast<int32_t>(bare.size())));
    // Cut off right after the empty chunk's type, before its check sum: refused all the same.
    std::vector<uint8_t> cut(bare.begin(), bare.begin() + static_cast<long>(dataAt + 8));
    cut.insert(cut.end(), {0x78, 0x9C, 0x62});
    EXPECT_EQ(nullptr, raster_load(cut.data(), static_cast<int32_t>(cut.size())));
}

TEST(RasterTest, APngDataChunkLongerThanItsFileIsRefused) {
    // A data chunk announcing 2 GB in a file of a few dozen bytes: refused before a buffer of that size is made.
    auto png = pngBytes(2, 1, 6, 4, {1, 2, 3, 4, 5, 6, 7, 8});
    const size_t dataAt = 8 + 25;
    for (uint32_t announced : {0x7FFFFFF0u, 0xFFFFFFF0u}) {
        auto hostile = png;
        for (int i = 0; i < 4; i++)
            hostile[dataAt + i] = static_cast<uint8_t>(announced >> (24 - 8 * i));
        EXPECT_EQ(nullptr, raster_load(hostile.data(), static_cast<int32_t>(hostile.size())));
        EXPECT_STREQ("Image data ends early", raster_failure_reason());
    }
    // Bytes after the end chunk are not data: the image still loads.
    png.insert(png.end(), {0, 0, 0, 0x40, 'I', 'D', 'A', 'T'});
    RasterImage image(raster_load(png.data(), static_cast<int32_t>(png.size())));
    ASSERT_NE(nullptr, image) << raster_failure_reason();
    EXPECT_EQ(0x05060708u, raster_get_pixel(image.get(), 1, 0));
}

namespace {
// A baseline JPEG of a grey square, as an encoder writes it (Huffman tables 0 and 1 only).
std::vector<uint8_t> jpegBytes(int side) {
    std::vector<uint8_t> out;
    std::vector<uint8_t> grey(static_cast<size_t>(side * side * 3), 0x80);
    stbi_write_jpg_to_func(
        [](void *context, void *data, int size) {
            auto *bytes = static_cast<uint8_t *>(data);
            static_cast<std::vector<uint8_t> *>(context)->insert(static_cast<std::vector<uint8_t> *>(context)->end(),
                                                                 bytes, bytes + size);
        },
        &out, side, side, 3, grey.data(), 90);
    return out;
}
} // namespace

// The decoder builds a Huffman table from sixteen counts that may add up to 4080 codes, in arrays of 256.
TEST(RasterTest, AJpegHuffmanTableOfMoreThan256CodesIsRefused) {
    std::vector<uint8_t> jpeg = jpegBytes(8);
    RasterImage fine(raster_load(jpeg.data(), static_cast<int32_t>(jpeg.size())));
    ASSERT_NE(nullptr, fine) << raster_failure_reason();
    EXPECT_EQ(8u, fine->width);

    // The start marker may follow fill bytes, as every marker may, more than the decoder reads at once too.
    for (auto [perLength, fill] : {std::pair{uint8_t{17}, 0}, std::pair{uint8_t{255}, 0}, std::pair{uint8_t{17}, 3},
                                   std::pair{uint8_t{17}, 200}}) {
        SCOPED_TRACE(testing::Message() << int(perLength) << " codes per length, " << fill << " fill bytes");
        // An extra table segment right after the start marker, in a slot the image does not use.
        size_t codes = 16u * perLength, length = 2 + 17 + codes;
        std::vector<uint8_t> table{0xFF, 0xC4, static_cast<uint8_t>(length >> 8), static_cast<uint8_t>(length), 0x13};
        table.insert(table.end(), 16, perLength);
        table.insert(table.end(), codes, 0);
        std::vector<uint8_t> hostile = jpeg;
        hostile.insert(hostile.begin() + 2, table.begin(), table.end());
        hostile.insert(hostile.begin(), static_cast<size_t>(fill), 0xFF);
        EXPECT_EQ(nullptr, raster_load(hostile.data(), static_cast<int32_t>(hostile.size())));
        EXPECT_STREQ("Corrupt JPEG: Huffman table of more than 256 codes", raster_failure_reason());
    }

    // Checking every place a table could start costs a pass per place: a file made of such places is refused.
    std::vector<uint8_t> markers = jpeg;
    for (int i = 0; i < 100000; i++)
        markers.insert(markers.end(), {0xFF, 0xC4, 0xFF, 0xFF});
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(nullptr, raster_load(markers.data(), static_cast<int32_t>(markers.size())));
    EXPECT_STREQ("Corrupt JPEG: too many Huffman table markers", raster_failure_reason());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
}

namespace {

// A GIF of the given screen holding one white pixel at its corner: 35 bytes whatever the screen's size.
std::vector<uint8_t> gifBytes(uint32_t width, uint32_t height) {
    std::vector<uint8_t> out = {'G', 'I', 'F', '8', '9', 'a'};
    putLittleEndian(out, width, 2);
    putLittleEndian(out, height, 2);
    out.insert(out.end(), {0x80, 0, 0, 0, 0, 0, 255, 255, 255}); // two colours: black, white
    out.insert(out.end(), {0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0});    // a frame of 1 x 1 at (0, 0)
    out.insert(out.end(), {2, 2, 0x4C, 0x01, 0, 0x3B});          // codes of 3 bits: clear, colour 1, end
    return out;
}

std::vector<uint8_t> hdrBytes(uint32_t width, uint32_t height) {
    std::string header =
        "#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y " + std::to_string(height) + " +X " + std::to_string(width) + "\n";
    std::vector<uint8_t> out(header.begin(), header.end());
    out.resize(out.size() + 4 * width, 0x80); // the first row, stored flat
    return out;
}

// A Softimage picture with one uncompressed RGB packet and the first row of pixels.
std::vector<uint8_t> picBytes(uint32_t width, uint32_t height) {
    std::vector<uint8_t> out = {0x53, 0x80, 0xF6, 0x34};
    out.resize(88, 0);
    out.insert(out.end(), {'P', 'I', 'C', 'T', static_cast<uint8_t>(width >> 8), static_cast<uint8_t>(width),
                           static_cast<uint8_t>(height >> 8), static_cast<uint8_t>(height)});
    out.resize(out.size() + 8, 0);          // ratio, fields, padding
    out.insert(out.end(), {0, 8, 0, 0xE0}); // not chained, 8 bits, uncompressed, red green blue
    out.resize(out.size() + 3 * width, 0x55);
    return out;
}

// A small valid file of the format whose header is then made to announce the given size.
std::vector<uint8_t> pngAnnouncing(uint32_t width, uint32_t height) {
    auto png = pngBytes(1, 1, 0, 1, {7});
    for (int i = 0; i < 4; i++) {
        png[16 + i] = static_cast<uint8_t>(width >> (24 - 8 * i));
        png[20 + i] = static_cast<uint8_t>(height >> (24 - 8 * i));
    }
    return png;
}

std::vector<uint8_t> jpegAnnouncing(uint32_t width, uint32_t height) {
    auto jpeg = jpegBytes(8);
    for (size_t at = 2; at + 9 < jpeg.size(); at++) {
        if (jpeg[at] != 0xFF || jpeg[at + 1] != 0xC0) continue;
        jpeg[at + 5] = static_cast<uint8_t>(height >> 8);
        jpeg[at + 6] = static_cast<uint8_t>(height);
        jpeg[at + 7] = static_cast<uint8_t>(width >> 8);
        jpeg[at + 8] = static_cast<uint8_t>(width);
        break;
    }
    return jpeg;
}

} // namespace

TEST(RasterTest, EveryFormatRefusesAHeaderAnnouncingMoreThanItsFileCanDescribe) {
    struct Format {
        const char *name;
        std::vector<uint8_t> (*build)(uint32_t, uint32_t);
    };
    // A picture's header and packets, with one byte of pixels.
    auto picHeader = [](uint32_t width, uint32_t height) {
        std::vector<uint8_t> file = picBytes(width, height);
        file.resize(109);
        return file;
    };
    for (const Format &format : {Format{"GIF", gifBytes}, Format{"PNG", pngAnnouncing}, Format{"JPEG", jpegAnnouncing},
                                 Format{"HDR", hdrBytes}, Format{"PIC", picHeader}}) {
        for (uint32_t side : {4096u, static_cast<uint32_t>(VUZ2D_MAX_DIMENSION)}) {
            SCOPED_TRACE(std::string(format.name) + " " + std::to_string(side));
            std::vector<uint8_t> file = format.build(side, side);
            EXPECT_EQ(nullptr, raster_load(file.data(), static_cast<int32_t>(file.size())));
            EXPECT_STREQ("Image data ends early", raster_failure_reason());
        }
    }
}

TEST(RasterTest, APictureThatEndsEarlyIsRefused) {
    // Only the first of three rows: the decoder went on to convert the pixels it had just thrown away.
    std::vector<uint8_t> cut = picBytes(2, 3);
    EXPECT_EQ(nullptr, raster_load(cut.data(), static_cast<int32_t>(cut.size())));
    EXPECT_STREQ("PIC file too short", raster_failure_reason());

    // Cut right after its packets, its header cannot be read, though the decoder would size its image by it.
    std::vector<uint8_t> header = picBytes(VUZ2D_MAX_DIMENSION, VUZ2D_MAX_DIMENSION);
    header.resize(108);
    EXPECT_EQ(nullptr, raster_load(header.data(), static_cast<int32_t>(header.size())));
    EXPECT_STREQ("Image not of any known type, or corrupt", raster_failure_reason());
}

TEST(RasterTest, SmallFilesOfEveryFormatStillLoad) {
    struct Case {
        const char *name;
        std::vector<uint8_t> file;
        uint32_t width, height, format, first;
    } cases[] = {
        {"GIF", gifBytes(4, 3), 4, 3, VUZ2D_FORMAT_RGBA8888, 0xFFFFFFFF},
        {"HDR", hdrBytes(2, 1), 2, 1, VUZ2D_FORMAT_RGB888, 0},
        {"PIC", picBytes(2, 1), 2, 1, VUZ2D_FORMAT_RGB888, 0x555555FF},
        // Deflate packs this far tighter than runs could: over 900 pixels a byte.
        {"PNG", pngBytes(1024, 1024, 0, 1, std::vector<uint8_t>(1024 * 1024, 0)), 1024, 1024, VUZ2D_FORMAT_ALPHA,
         0xFFFFFF00},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RasterImage image(raster_load(c.file.data(), static_cast<int32_t>(c.file.size())));
        ASSERT_NE(nullptr, image) << raster_failure_reason();
        EXPECT_EQ(c.width, image->width);
        EXPECT_EQ(c.height, image->height);
        EXPECT_EQ(c.format, image->format);
        if (c.first != 0) {
            EXPECT_EQ(c.first, raster_get_pixel(image.get(), 0, 0));
        }
    }
}
