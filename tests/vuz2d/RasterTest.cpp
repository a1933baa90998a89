#include "vuz2d/Raster.h"

#include <cstring>
#include <thread>

#include <gtest/gtest.h>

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
