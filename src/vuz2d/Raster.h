#pragma once
// The native raster library: CPU images in plain native memory, six pixel formats, single-pixel access through
// one canonical RGBA8888 colour, source-over blending, drawing primitives and copies with scaling. Pixmap and
// Vuz2DPixmap sit on it; images decode through stb_image.

#include <cstdint>

// One image. Rows run top to bottom, tightly packed (stride = width * bytes per pixel).
struct RasterPixmap {
    uint32_t width;
    uint32_t height;
    uint32_t format;
    uint32_t blend;
    uint32_t scale;
    uint8_t *pixels;
};

// Format codes, blend and scale modes.
constexpr uint32_t VUZ2D_FORMAT_ALPHA = 1;
constexpr uint32_t VUZ2D_FORMAT_LUMINANCE_ALPHA = 2;
constexpr uint32_t VUZ2D_FORMAT_RGB888 = 3;
constexpr uint32_t VUZ2D_FORMAT_RGBA8888 = 4;
constexpr uint32_t VUZ2D_FORMAT_RGB565 = 5;
constexpr uint32_t VUZ2D_FORMAT_RGBA4444 = 6;
constexpr uint32_t VUZ2D_BLEND_NONE = 0;
constexpr uint32_t VUZ2D_BLEND_SRC_OVER = 1;
constexpr uint32_t VUZ2D_SCALE_NEAREST = 0;
constexpr uint32_t VUZ2D_SCALE_LINEAR = 1;

// The widest and tallest image a file may announce: every texture the engine can upload fits in it, and a
// header claiming more is refused before anything is decoded.
constexpr int32_t VUZ2D_MAX_DIMENSION = 16384;

// Life of a record. load and new answer null on failure; a new image's memory is not cleared. load refuses an
// image larger than the limit, one whose header announces more pixels than its file could describe in its
// format, and a plainly stored one (TGA, BMP, PSD, PNM) whose pixel data ends early.
RasterPixmap *raster_load(const uint8_t *bytes, int32_t length);
RasterPixmap *raster_new(int32_t width, int32_t height, uint32_t format);
void raster_free(RasterPixmap *pixmap);
void raster_set_blend(RasterPixmap *pixmap, uint32_t blend);
void raster_set_scale(RasterPixmap *pixmap, uint32_t scale);
// The reason of this thread's most recent failed decode, or null.
const char *raster_failure_reason();

// Formats and colours.
uint32_t raster_bytes_per_pixel(uint32_t format);
uint32_t raster_unpack(uint32_t format, uint32_t raw);
uint32_t raster_pack(uint32_t format, uint32_t color);
uint32_t raster_blend(uint32_t src, uint32_t dst);

// Pixels; coordinates outside the image read 0 and write nothing.
void raster_clear(RasterPixmap *pixmap, uint32_t color);
uint32_t raster_get_pixel(const RasterPixmap *pixmap, int32_t x, int32_t y);
void raster_set_pixel(RasterPixmap *pixmap, int32_t x, int32_t y, uint32_t color);

// Drawing, clipped to the image; every primitive but the circle outline honours the blend mode.
void raster_hline(RasterPixmap *pixmap, int32_t x1, int32_t x2, int32_t y, uint32_t color);
void raster_vline(RasterPixmap *pixmap, int32_t y1, int32_t y2, int32_t x, uint32_t color);
void raster_draw_line(RasterPixmap *pixmap, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t color);
void raster_draw_rect(RasterPixmap *pixmap, int32_t x, int32_t y, int32_t width, int32_t height, uint32_t color);
void raster_fill_rect(RasterPixmap *pixmap, int32_t x, int32_t y, int32_t width, int32_t height, uint32_t color);
void raster_draw_circle(RasterPixmap *pixmap, int32_t x, int32_t y, int32_t radius, uint32_t color);
void raster_fill_circle(RasterPixmap *pixmap, int32_t x, int32_t y, int32_t radius, uint32_t color);
void raster_fill_triangle(RasterPixmap *pixmap, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3,
                          uint32_t color);

// Copies the source rectangle into the destination rectangle, scaled by the destination's scale mode when the
// sizes differ and blended by its blend mode.
void raster_draw_pixmap(const RasterPixmap *src, RasterPixmap *dst, int32_t sx, int32_t sy, uint32_t sw, uint32_t sh,
                        int32_t dx, int32_t dy, uint32_t dw, uint32_t dh);
