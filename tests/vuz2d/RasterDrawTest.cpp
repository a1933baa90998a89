/*
 * Checks lines, rectangles, circles, spans and triangles by drawing them into small images. Shapes
 * are first compared as text masks, one character per pixel and one line per row. Then a
 * half-transparent colour is used as a counter, since the alpha left behind tells how often a
 * pixel was drawn. The last cases cover the blend switch, which takes effect on later drawing, and
 * images without any pixels.
 */
#include "vuz2d/Raster.h"

#include <functional>

#include <gtest/gtest.h>

#include "vuz2d/RasterTestImage.h"

using namespace vuz::test;

namespace {

// Opaque white, which differs in every channel from the zero pixels that the masks show as dots.
constexpr uint32_t INK = 0xFFFFFFFF;

// One row of the table: a label for the failure trace, the drawing call and the picture it must
// leave, five lines of six characters.
struct MaskCase {
    const char *name;
    std::function<void(RasterPixmap *)> draw;
    const char *expected;
};

// Every case starts on a new 6 by 5 image, so the cases cannot influence each other and may be
// reordered.
std::string drawn(const MaskCase &c) {
    auto image = newRaster(6, 5, VUZ2D_FORMAT_RGBA8888);
    c.draw(image.get());
    return mask(image.get());
}

} // namespace

TEST(RasterDrawTest, PrimitivesMatchTheirMasks) {
    // The masks fix the edge rules. Span ends are inclusive and may come in either order: 3 to 1
    // fills columns 1, 2 and 3. Rectangles take a size, so x 1 with width 4 covers columns 1 to 4,
    // and x -1 with width 3 leaves columns 0 and 1 after clipping. The shallow line rounds y = 2x
    // / 5 to rows 0, 0, 1, 1, 2, 2. The filled circle is wider at the top than its outline, three
    // pixels against one.
    const MaskCase cases[] = {
        {"point line", [](RasterPixmap *p) { raster_draw_line(p, 2, 2, 2, 2, INK); },
         "......\n......\n..#...\n......\n......\n"},
        {"shallow line", [](RasterPixmap *p) { raster_draw_line(p, 0, 0, 5, 2, INK); },
         "##....\n..##..\n....##\n......\n......\n"},
        {"diagonal, right to left", [](RasterPixmap *p) { raster_draw_line(p, 4, 0, 0, 4, INK); },
         "....#.\n...#..\n..#...\n.#....\n#.....\n"},
        {"line leaving the image", [](RasterPixmap *p) { raster_draw_line(p, -2, 1, 9, 1, INK); },
         "......\n######\n......\n......\n......\n"},
        {"rectangle outline", [](RasterPixmap *p) { raster_draw_rect(p, 1, 1, 4, 3, INK); },
         "......\n.####.\n.#..#.\n.####.\n......\n"},
        {"rectangle of width 0", [](RasterPixmap *p) { raster_draw_rect(p, 1, 1, 0, 3, INK); },
         "......\n......\n......\n......\n......\n"},
        {"filled rectangle clipped", [](RasterPixmap *p) { raster_fill_rect(p, -1, 3, 3, 9, INK); },
         "......\n......\n......\n##....\n##....\n"},
        {"filled rectangle of height 0", [](RasterPixmap *p) { raster_fill_rect(p, 1, 1, 3, 0, INK); },
         "......\n......\n......\n......\n......\n"},
        {"circle r=2", [](RasterPixmap *p) { raster_draw_circle(p, 2, 2, 2, INK); },
         "..#...\n.#.#..\n#...#.\n.#.#..\n..#...\n"},
        {"circle r=0", [](RasterPixmap *p) { raster_draw_circle(p, 5, 4, 0, INK); },
         "......\n......\n......\n......\n.....#\n"},
        {"filled circle r=2", [](RasterPixmap *p) { raster_fill_circle(p, 2, 2, 2, INK); },
         ".###..\n#####.\n#####.\n#####.\n.###..\n"},
        {"span right to left", [](RasterPixmap *p) { raster_hline(p, 3, 1, 0, INK); },
         ".###..\n......\n......\n......\n......\n"},
        {"span left of the image", [](RasterPixmap *p) { raster_hline(p, -5, -1, 0, INK); },
         "......\n......\n......\n......\n......\n"},
        {"span on a row outside", [](RasterPixmap *p) { raster_hline(p, 0, 5, 5, INK); },
         "......\n......\n......\n......\n......\n"},
        {"vertical span clipped", [](RasterPixmap *p) { raster_vline(p, 9, 3, 0, INK); },
         "......\n......\n......\n#.....\n#.....\n"},
        {"triangle", [](RasterPixmap *p) { raster_fill_triangle(p, 0, 0, 4, 0, 0, 4, INK); },
         "#####.\n####..\n###...\n##....\n#.....\n"},
        {"collinear triangle", [](RasterPixmap *p) { raster_fill_triangle(p, 0, 0, 2, 2, 4, 4, INK); },
         "......\n......\n......\n......\n......\n"},
        {"triangle above the image", [](RasterPixmap *p) { raster_fill_triangle(p, 0, -9, 5, -9, 2, -1, INK); },
         "......\n......\n......\n......\n......\n"},
    };
    for (const MaskCase &c : cases) {
        // Adds the label to any failure below, as the table's cases share a single expectation.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.expected, drawn(c));
    }
}

TEST(RasterDrawTest, RepeatedPixelsAreBlendedEachTime) {
    // With alpha 128 over transparent black, one blend gives alpha 128 and a second 192.
    constexpr uint32_t HALF = 0xFFFFFF80;
    auto rect = newRaster(3, 3, VUZ2D_FORMAT_RGBA8888, VUZ2D_BLEND_SRC_OVER);
    // The corners belong to two sides and are drawn twice: 128 + 128 * 127 / 255 is about 192, or
    // 0xC0. Pixels between corners are drawn once and stay at 0x80.
    raster_draw_rect(rect.get(), 0, 0, 3, 3, HALF);
    EXPECT_EQ(0xC0u, raster_get_pixel(rect.get(), 0, 0) & 0xFF);
    EXPECT_EQ(0x80u, raster_get_pixel(rect.get(), 1, 0) & 0xFF);

    auto dot = newRaster(1, 1, VUZ2D_FORMAT_RGBA8888, VUZ2D_BLEND_SRC_OVER);
    // With radius 0 the filled circle meets its one pixel three times, so alpha goes 128, 192,
    // 224, which is 0xE0.
    raster_fill_circle(dot.get(), 0, 0, 0, HALF);
    EXPECT_EQ(0xE0u, raster_get_pixel(dot.get(), 0, 0) & 0xFF);

    auto outline = newRaster(3, 3, VUZ2D_FORMAT_RGBA8888, VUZ2D_BLEND_SRC_OVER, 0x000000FF);
    raster_draw_circle(outline.get(), 1, 1, 1, HALF);
    // The outline stores its colour unblended even in this mode: blending over the opaque black
    // background would have left an alpha of 0xFF, not 0x80.
    EXPECT_EQ(HALF, raster_get_pixel(outline.get(), 1, 0));

    // No edge horizontal: the middle vertex's row is drawn by both short edges.
    auto triangle = newRaster(5, 5, VUZ2D_FORMAT_RGBA8888, VUZ2D_BLEND_SRC_OVER);
    // The vertices lie on rows 0, 2 and 4. Row 2, where the two short edges meet, is filled twice
    // and reaches 0xC0, while row 1 is filled once.
    raster_fill_triangle(triangle.get(), 2, 0, 4, 2, 0, 4, HALF);
    EXPECT_EQ(0xC0u, raster_get_pixel(triangle.get(), 2, 2) & 0xFF);
    EXPECT_EQ(0x80u, raster_get_pixel(triangle.get(), 2, 1) & 0xFF);
}

TEST(RasterDrawTest, BlendingOffStoresTheColourAsGiven) {
    auto image = newRaster(2, 1, VUZ2D_FORMAT_RGBA8888, VUZ2D_BLEND_NONE, 0x0000FFFF);
    // Without blending, the colour replaces the opaque blue entirely, its alpha of 0x80 included.
    raster_fill_rect(image.get(), 0, 0, 1, 1, 0xFF000080);
    EXPECT_EQ(0xFF000080u, raster_get_pixel(image.get(), 0, 0));
    raster_set_blend(image.get(), VUZ2D_BLEND_SRC_OVER);
    raster_fill_rect(image.get(), 1, 0, 1, 1, 0xFF000080);
    // Over opaque blue, red contributes 255 * 128 / 255 = 128 (0x80) and blue keeps 255 * 127 /
    // 255 = 127 (0x7F), while alpha stays full.
    EXPECT_EQ(0x80007FFFu, raster_get_pixel(image.get(), 1, 0));
}

// An image 0 pixels wide or high (a decoder may make one) has nowhere to draw: shapes that cross it draw nothing.
TEST(RasterDrawTest, AnImageWithoutColumnsOrRowsTakesNothing) {
    // Covers both ways of being empty, since a shape may still span valid rows when there are no
    // columns, and the reverse.
    for (auto [width, height] : {std::pair{0, 6}, std::pair{6, 0}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        auto image = newRaster(width, height, VUZ2D_FORMAT_RGB888);
        // The coordinates reach past the image on opposite sides, so these shapes cannot be
        // dismissed as lying wholly to one side. There is no pixel to read back; the test asks
        // just that each call returns normally.
        raster_fill_triangle(image.get(), -3, -2, 8, 1, 1, 11, INK);
        raster_fill_rect(image.get(), -2, -2, 9, 9, INK);
        raster_draw_rect(image.get(), -2, -2, 9, 9, INK);
        raster_hline(image.get(), -5, 5, 1, INK);
        raster_vline(image.get(), -5, 5, 1, INK);
        raster_draw_circle(image.get(), 0, 0, 4, INK);
    }
}
