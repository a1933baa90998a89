/*
 * Checks copying regions between images: plain copies, clipping, nearest and bilinear scaling, and
 * format conversion. Sources carry their coordinates in their colours, so the pixels read back
 * from the destination reveal where each came from. The copy call takes source x, y, width and
 * height, then the same four for the destination. The scale mode is set on the destination before
 * drawing.
 */
#include "vuz2d/Raster.h"

#include <gtest/gtest.h>

#include "vuz2d/RasterTestImage.h"

using namespace vuz::test;

namespace {

// A source whose pixel (x, y) is 0xXY0000FF, so every copied pixel says where it came from.
RasterImage numbered(int32_t width, int32_t height) {
    // Each coordinate gets four bits, so sides up to 16 stay distinct: pixel (2, 1) becomes
    // 0x210000FF. The alpha of 0xFF keeps even pixel (0, 0) different from an untouched zero.
    auto image = newRaster(width, height, VUZ2D_FORMAT_RGBA8888);
    for (int32_t y = 0; y < height; y++)
        for (int32_t x = 0; x < width; x++)
            raster_set_pixel(image.get(), x, y, static_cast<uint32_t>(x << 28 | y << 24 | 0xFF));
    return image;
}

// Reads one whole row through the pixel getter, so the result does not depend on the image's
// storage format.
std::vector<uint32_t> row(const RasterPixmap *pixmap, int32_t y) {
    std::vector<uint32_t> pixels;
    for (uint32_t x = 0; x < pixmap->width; x++)
        pixels.push_back(raster_get_pixel(pixmap, static_cast<int32_t>(x), y));
    return pixels;
}

} // namespace

TEST(RasterCopyTest, SameSizeCopiesPixelForPixelWhateverTheScaleMode) {
    auto src = numbered(3, 3);
    auto dst = newRaster(3, 3, VUZ2D_FORMAT_RGBA8888);
    // Mode 7 is no known scale mode; a copy of equal size must not consult it.
    raster_set_scale(dst.get(), 7);
    raster_draw_pixmap(src.get(), dst.get(), 0, 0, 3, 3, 0, 0, 3, 3);
    for (int32_t y = 0; y < 3; y++)
        EXPECT_EQ(row(src.get(), y), row(dst.get(), y));

    // Scaled copies in an unknown mode draw nothing.
    auto untouched = newRaster(2, 2, VUZ2D_FORMAT_RGBA8888);
    raster_set_scale(untouched.get(), 7);
    raster_draw_pixmap(src.get(), untouched.get(), 0, 0, 3, 3, 0, 0, 2, 2);
    EXPECT_EQ("..\n..\n", mask(untouched.get()));
}

TEST(RasterCopyTest, NegativeOffsetsClip) {
    auto src = numbered(3, 3);
    auto dst = newRaster(3, 3, VUZ2D_FORMAT_RGBA8888);
    // With the destination at (-1, -2), destination pixel (0, 0) receives source pixel (1, 2),
    // hence 0x12 in front. One row of two pixels remains inside the image.
    raster_draw_pixmap(src.get(), dst.get(), 0, 0, 3, 3, -1, -2, 3, 3);
    EXPECT_EQ((std::vector<uint32_t>{0x120000FF, 0x220000FF, 0}), row(dst.get(), 0));
    EXPECT_EQ("##.\n...\n...\n", mask(dst.get()));

    auto shifted = newRaster(3, 3, VUZ2D_FORMAT_RGBA8888);
    // Here the source region starts outside its image: nothing is written for its missing first
    // row and column, and source (0, 0) lands on (1, 1).
    raster_draw_pixmap(src.get(), shifted.get(), -1, -1, 3, 3, 0, 0, 3, 3);
    EXPECT_EQ("...\n.##\n.##\n", mask(shifted.get()));
    EXPECT_EQ(0x000000FFu, raster_get_pixel(shifted.get(), 1, 1));
}

TEST(RasterCopyTest, NearestRepeatsEachSourcePixel) {
    auto src = numbered(2, 2);
    auto dst = newRaster(4, 4, VUZ2D_FORMAT_RGBA8888);
    raster_set_scale(dst.get(), VUZ2D_SCALE_NEAREST);
    raster_draw_pixmap(src.get(), dst.get(), 0, 0, 2, 2, 0, 0, 4, 4);
    // Doubling the size makes columns 0 and 1 show source column 0, and columns 2 and 3 show
    // source column 1; rows behave the same way.
    std::vector<uint32_t> top = {0x000000FF, 0x000000FF, 0x100000FF, 0x100000FF};
    std::vector<uint32_t> bottom = {0x010000FF, 0x010000FF, 0x110000FF, 0x110000FF};
    EXPECT_EQ(top, row(dst.get(), 0));
    EXPECT_EQ(top, row(dst.get(), 1));
    EXPECT_EQ(bottom, row(dst.get(), 2));
    EXPECT_EQ(bottom, row(dst.get(), 3));
}

TEST(RasterCopyTest, BilinearInterpolatesBetweenNeighbours) {
    auto src = newRaster(2, 1, VUZ2D_FORMAT_RGBA8888);
    raster_set_pixel(src.get(), 0, 0, 0x000000FF);
    raster_set_pixel(src.get(), 1, 0, 0xFFFFFFFF);
    auto dst = newRaster(4, 1, VUZ2D_FORMAT_RGBA8888);
    raster_draw_pixmap(src.get(), dst.get(), 0, 0, 2, 1, 0, 0, 4, 1);
    // The source position advances by (2 - 1) / 4 per column, giving weights 0, 0.25, 0.5 and
    // 0.75. For example 0.25 * 255 = 63.75 is cut to 0x3F, and full white is not reached.
    EXPECT_EQ((std::vector<uint32_t>{0x000000FF, 0x3F3F3FFF, 0x7F7F7FFF, 0xBFBFBFFF}), row(dst.get(), 0));

    // A region ending inside the image never samples past the region or the image.
    auto edge = numbered(2, 2);
    auto big = newRaster(5, 5, VUZ2D_FORMAT_RGBA8888);
    // The region is the single corner pixel (1, 1), so interpolation has no neighbour to mix in
    // and the last row must repeat that pixel.
    raster_draw_pixmap(edge.get(), big.get(), 1, 1, 1, 1, 0, 0, 5, 5);
    EXPECT_EQ(std::vector<uint32_t>(5, 0x110000FF), row(big.get(), 4));
}

TEST(RasterCopyTest, ConvertsFormatsWithoutBlending) {
    auto src = newRaster(1, 1, VUZ2D_FORMAT_RGBA8888, VUZ2D_BLEND_NONE, 0xFFFFFF10);
    auto dst = newRaster(1, 1, VUZ2D_FORMAT_RGB565, VUZ2D_BLEND_NONE);
    raster_draw_pixmap(src.get(), dst.get(), 0, 0, 1, 1, 0, 0, 1, 1);
    // White fills all 16 bits of the packed pixel. The source's low alpha of 0x10 is dropped and
    // does not dim the colour.
    EXPECT_EQ(0xFF, dst->pixels[0]);
    EXPECT_EQ(0xFF, dst->pixels[1]);
}
