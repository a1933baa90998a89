// The drawing primitives of the raster library: spans, lines, rectangles, circles and triangles.

#include <algorithm>
#include <cstdlib>

#include "vuz/utils/Numbers.h"
#include "vuz2d/Raster.h"
#include "vuz2d/RasterPixels.h"

using namespace vuz2d;

namespace {

// Spans take 64-bit ends so that callers may pass x + w - 1 without overflow. The last column and row are
// counted signed: an image 0 pixels wide or high has none.
void hline(RasterPixmap *pixmap, const PixelSink &sink, int64_t x1, int64_t x2, int64_t y) {
    if (y < 0 || y >= pixmap->height) return;
    // Both ends are drawn, and they may come in either order. On an image 10 wide, 12 to -3
    // becomes -3 to 12 and is then cut to 0 to 9.
    if (x1 > x2) std::swap(x1, x2);
    if (x2 < 0 || x1 >= pixmap->width) return;
    x1 = std::max<int64_t>(x1, 0);
    x2 = std::min<int64_t>(x2, static_cast<int64_t>(pixmap->width) - 1);
    uint8_t *pixel = pixelAt(pixmap, static_cast<uint32_t>(x1), static_cast<uint32_t>(y));
    for (int64_t x = x1; x <= x2; x++, pixel += sink.bytesPerPixel())
        sink.put(pixel);
}

// The column counterpart of hline, with the same inclusive ends and clipping. It moves down by a
// whole row of bytes, which works because rows are packed without padding.
void vline(RasterPixmap *pixmap, const PixelSink &sink, int64_t y1, int64_t y2, int64_t x) {
    if (x < 0 || x >= pixmap->width) return;
    if (y1 > y2) std::swap(y1, y2);
    if (y2 < 0 || y1 >= pixmap->height) return;
    y1 = std::max<int64_t>(y1, 0);
    y2 = std::min<int64_t>(y2, static_cast<int64_t>(pixmap->height) - 1);
    size_t stride = static_cast<size_t>(pixmap->width) * sink.bytesPerPixel();
    uint8_t *pixel = pixelAt(pixmap, static_cast<uint32_t>(x), static_cast<uint32_t>(y1));
    for (int64_t y = y1; y <= y2; y++, pixel += stride)
        sink.put(pixel);
}

// Clips one pixel at a time, so lines and circles can run their arithmetic past the image. The
// test must precede the narrowing, which would turn -1 into a huge unsigned column.
void plot(RasterPixmap *pixmap, const PixelSink &sink, int64_t x, int64_t y) {
    if (x < 0 || y < 0 || x >= pixmap->width || y >= pixmap->height) return;
    sink.put(pixelAt(pixmap, static_cast<uint32_t>(x), static_cast<uint32_t>(y)));
}

// A triangle side sorted by row: yhi is the larger y, so the lower end on screen. The height
// counts steps, not rows: from row 2 to row 5 it is 3, though four rows are touched.
struct Edge {
    int32_t xhi, yhi, xlo, ylo;
    int32_t height() const { return vuz::wrapSub(yhi, ylo); }
};

Edge edge(int32_t xa, int32_t ya, int32_t xb, int32_t yb) {
    return ya > yb ? Edge{xa, ya, xb, yb} : Edge{xb, yb, xa, ya};
}

// The change in x for each row going up from yhi. From (10, 20) to (4, 8) it is -6 / 12 = -0.5. A
// side of height 0 has no usable slope, so callers must leave it out.
float slope(const Edge &e) {
    return static_cast<float>(vuz::wrapSub(e.xlo, e.xhi)) / static_cast<float>(e.height());
}

int64_t edgeX(float slope, const Edge &e, int64_t y) {
    float x = slope * static_cast<float>(e.yhi - y) + static_cast<float>(e.xhi);
    return vuz::toInt(static_cast<double>(x) + 0.5);
}

// Fills the rows of the short side, both ends included, across to the long side. Either may be on
// the left, since hline sorts its ends. Rows are cut to the image first, so a huge triangle loops
// over visible rows only.
void fillBetween(RasterPixmap *pixmap, const PixelSink &sink, const Edge &longEdge, float longSlope,
                 const Edge &shortEdge) {
    float shortSlope = slope(shortEdge);
    int64_t from = std::max<int64_t>(shortEdge.ylo, 0);
    int64_t to = std::min<int64_t>(shortEdge.yhi, static_cast<int64_t>(pixmap->height) - 1);
    for (int64_t y = from; y <= to; y++)
        hline(pixmap, sink, edgeX(longSlope, longEdge, y), edgeX(shortSlope, shortEdge, y), y);
}

} // namespace

void raster_hline(RasterPixmap *pixmap, int32_t x1, int32_t x2, int32_t y, uint32_t color) {
    hline(pixmap, PixelSink(pixmap, color), x1, x2, y);
}

void raster_vline(RasterPixmap *pixmap, int32_t y1, int32_t y2, int32_t x, uint32_t color) {
    vline(pixmap, PixelSink(pixmap, color), y1, y2, x);
}

void raster_draw_line(RasterPixmap *pixmap, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t color) {
    PixelSink sink(pixmap, color);
    int64_t x = x0, y = y0;
    // Doubled distances keep the error term whole, and 64 bits hold them for any pair of int ends.
    int64_t dx2 = 2 * std::abs(static_cast<int64_t>(x1) - x0), dy2 = 2 * std::abs(static_cast<int64_t>(y1) - y0);
    int64_t stepx = x1 < x0 ? -1 : 1, stepy = y1 < y0 ? -1 : 1;
    plot(pixmap, sink, x, y);
    if (dx2 > dy2) {
        // The error decides when y follows x. From (0, 0) to (4, 2) it starts at 4 - 4 = 0, so y
        // steps at once: (1, 1), (2, 1), (3, 2), (4, 2).
        int64_t fraction = dy2 - (dx2 >> 1);
        while (x != x1) {
            if (fraction >= 0) {
                y += stepy;
                fraction -= dx2;
            }
            x += stepx;
            fraction += dy2;
            plot(pixmap, sink, x, y);
        }
    } else {
        // The same walk with the axes exchanged. Exact diagonals come here too, as does a line of
        // one point, whose loop never runs.
        int64_t fraction = dx2 - (dy2 >> 1);
        while (y != y1) {
            if (fraction >= 0) {
                x += stepx;
                fraction -= dy2;
            }
            y += stepy;
            fraction += dx2;
            plot(pixmap, sink, x, y);
        }
    }
}

void raster_draw_rect(RasterPixmap *pixmap, int32_t x, int32_t y, int32_t width, int32_t height, uint32_t color) {
    // Empty sizes draw nothing; the spans would otherwise run backwards over neighbouring pixels.
    if (width < 1 || height < 1) return;
    PixelSink sink(pixmap, color);
    int64_t right = static_cast<int64_t>(x) + width - 1, bottom = static_cast<int64_t>(y) + height - 1;
    hline(pixmap, sink, x, right, y);
    hline(pixmap, sink, x, right, bottom);
    vline(pixmap, sink, y, bottom, x);
    vline(pixmap, sink, y, bottom, right);
}

void raster_fill_rect(RasterPixmap *pixmap, int32_t x, int32_t y, int32_t width, int32_t height, uint32_t color) {
    if (width < 1 || height < 1) return;
    int64_t right = static_cast<int64_t>(x) + width - 1, bottom = static_cast<int64_t>(y) + height - 1;
    // Needed before the clamping below: on an image 10 wide, a rectangle starting at column 12
    // would become the span 12 to 9, which hline would swap and paint in column 9.
    if (x >= static_cast<int64_t>(pixmap->width) || right < 0 || bottom < 0 ||
        y >= static_cast<int64_t>(pixmap->height))
        return;
    PixelSink sink(pixmap, color);
    int64_t x1 = std::max<int64_t>(x, 0), x2 = std::min<int64_t>(right, static_cast<int64_t>(pixmap->width) - 1);
    int64_t end = std::min<int64_t>(bottom + 1, pixmap->height);
    for (int64_t row = std::max<int64_t>(y, 0); row < end; row++)
        hline(pixmap, sink, x1, x2, row);
}

void raster_draw_circle(RasterPixmap *pixmap, int32_t x, int32_t y, int32_t radius, uint32_t color) {
    // The outline overwrites whatever the blend mode: the colour is packed once and stored directly.
    RasterPixmap unblended = *pixmap;
    // The copied record shares the pixel memory, so drawing reaches the caller's image while its
    // own blend mode stays as set.
    unblended.blend = VUZ2D_BLEND_NONE;
    PixelSink sink(&unblended, color);
    int64_t cx = x, cy = y, r = radius;
    int64_t p = (5 - 4 * r) / 4;
    // The loop starts at px = 1, so the four points on the axes are plotted here.
    plot(pixmap, sink, cx, cy + r);
    plot(pixmap, sink, cx, cy - r);
    plot(pixmap, sink, cx + r, cy);
    plot(pixmap, sink, cx - r, cy);
    if (r < 1) return;
    int64_t px = 0, py = r;
    // Walks one eighth of the circle and mirrors it. For radius 3, p starts at -1: the first step
    // gives offsets (1, 3) and (3, 1), the second (2, 2), where the loop ends.
    while (px < py) {
        px++;
        if (p < 0) {
            p += 2 * px + 1;
        } else {
            py--;
            p += 2 * (px - py) + 1;
        }
        // On the diagonal the eight mirror images fall together into four. Once px has passed py,
        // nothing is left to plot.
        if (px == py) {
            plot(pixmap, sink, cx + px, cy + py);
            plot(pixmap, sink, cx - px, cy + py);
            plot(pixmap, sink, cx + px, cy - py);
            plot(pixmap, sink, cx - px, cy - py);
        } else if (px < py) {
            plot(pixmap, sink, cx + px, cy + py);
            plot(pixmap, sink, cx - px, cy + py);
            plot(pixmap, sink, cx + px, cy - py);
            plot(pixmap, sink, cx - px, cy - py);
            plot(pixmap, sink, cx + py, cy + px);
            plot(pixmap, sink, cx - py, cy + px);
            plot(pixmap, sink, cx + py, cy - px);
            plot(pixmap, sink, cx - py, cy - px);
        }
    }
}

void raster_fill_circle(RasterPixmap *pixmap, int32_t x, int32_t y, int32_t radius, uint32_t color) {
    PixelSink sink(pixmap, color);
    int64_t cx = x, cy = y, r = radius;
    hline(pixmap, sink, cx, cx, cy + r);
    hline(pixmap, sink, cx, cx, cy - r);
    hline(pixmap, sink, cx - r, cx + r, cy);
    if (r < 1) return;
    // ddx and ddy carry the growth of the error term f, so each step needs additions only. For
    // radius 3, the first pass fills rows 3 and 1 either side of the centre, 3 and 7 pixels wide,
    // and the second fills row 2, 5 wide.
    int64_t f = 1 - r, ddx = 1, ddy = -2 * r, px = 0, py = r;
    while (px < py) {
        if (f >= 0) {
            py--;
            ddy += 2;
            f += ddy;
        }
        px++;
        ddx += 2;
        f += ddx;
        hline(pixmap, sink, cx - px, cx + px, cy + py);
        hline(pixmap, sink, cx - px, cx + px, cy - py);
        hline(pixmap, sink, cx - py, cx + py, cy + px);
        hline(pixmap, sink, cx - py, cx + py, cy - px);
    }
}

void raster_fill_triangle(RasterPixmap *pixmap, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3,
                          uint32_t color) {
    using vuz::wrapMul;
    using vuz::wrapSub;
    // Equal products mean the corners lie on one line or coincide, as with (0, 0), (2, 2), (4, 4),
    // where 2 * 4 equals 4 * 2; nothing is drawn.
    if (wrapMul(wrapSub(x2, x1), wrapSub(y3, y1)) == wrapMul(wrapSub(x3, x1), wrapSub(y2, y1))) return;
    Edge a = edge(x1, y1, x2, y2), b = edge(x1, y1, x3, y3), c = edge(x2, y2, x3, y3);
    int64_t ha = a.height(), hb = b.height(), hc = c.height();
    Edge longEdge, first, second;
    // The tallest side spans the rows of the other two, so it bounds both halves of the fill.
    if (hb >= ha && hb >= hc) {
        longEdge = b, first = a, second = c;
    } else if (hc >= ha && hc >= hb) {
        longEdge = c, first = b, second = a;
    } else {
        longEdge = a, first = b, second = c;
    }
    // Puts a flat side second, where the height test below skips it before its slope divides by 0.
    // With (0, 0), (4, 0), (0, 4), the top side has height 0 and its row is already covered by the
    // other short side.
    if (second.height() > first.height()) std::swap(first, second);
    PixelSink sink(pixmap, color);
    float longSlope = slope(longEdge);
    fillBetween(pixmap, sink, longEdge, longSlope, first);
    if (second.height() >= 1) fillBetween(pixmap, sink, longEdge, longSlope, second);
}
