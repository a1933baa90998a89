// Copies between raster images: same-size, nearest-neighbour and bilinear.

#include <algorithm>

#include "vuz/utils/Numbers.h"
#include "vuz2d/Raster.h"
#include "vuz2d/RasterPixels.h"

using namespace vuz2d;

namespace {

// Reads source pixels and writes destination pixels, each format's functions chosen once per copy.
class Copier {
public:
    Copier(const RasterPixmap *src, RasterPixmap *dst)
        : src_(src), dst_(dst), read_(readerFor(src->format)), readDst_(readerFor(dst->format)),
          write_(writerFor(dst->format)) {}

    // Answers a source pixel as canonical RGBA, whatever the source format. The coordinates are
    // narrowed to unsigned without a test here, so walk's bounds checks, or the neighbour tests of
    // the linear mode, must come first.
    uint32_t source(int64_t x, int64_t y) const {
        return raster_unpack(src_->format, read_(pixelAt(src_, static_cast<uint32_t>(x), static_cast<uint32_t>(y))));
    }
    void put(int64_t x, int64_t y, uint32_t color) const {
        uint8_t *pixel = pixelAt(dst_, static_cast<uint32_t>(x), static_cast<uint32_t>(y));
        // A blend mode other than 0 reads the destination pixel back and mixes in RGBA before
        // packing, so the two images may differ in format.
        if (dst_->blend) color = raster_blend(color, raster_unpack(dst_->format, readDst_(pixel)));
        write_(pixel, raster_pack(dst_->format, color));
    }

    // Walks the destination rectangle with the clipping rules shared by every mode: rows or columns before 0
    // are skipped, the first past the end stops the row (column) or the copy. pixel(i, j) gives the source
    // position of destination row i, column j.
    template <class RowY, class ColX, class Pixel>
    void walk(int64_t dx, int64_t dy, uint32_t dw, uint32_t dh, RowY rowY, ColX colX, Pixel pixel) const {
        for (uint32_t i = 0; i < dh; i++) {
            int64_t ys = rowY(i), yd = dy + i;
            // A row before 0 is skipped, not final, since a later one may enter the image: with dy
            // = -2, rows 0 and 1 are passed over and row 2 lands on destination row 0. The breaks
            // at the far end rely on rowY and colX not falling as their index grows.
            if (ys < 0 || yd < 0) continue;
            if (ys >= src_->height || yd >= dst_->height) break;
            for (uint32_t j = 0; j < dw; j++) {
                int64_t xs = colX(j), xd = dx + j;
                if (xs < 0 || xd < 0) continue;
                if (xs >= src_->width || xd >= dst_->width) break;
                // The callback gets the destination indexes along with the checked source
                // position, and answers a colour.
                put(xd, yd, pixel(i, j, xs, ys));
            }
        }
    }

    const RasterPixmap *src_;
    RasterPixmap *dst_;

private:
    PixelReader read_;
    PixelReader readDst_;
    PixelWriter write_;
};

uint32_t rasterChannel(uint32_t color, int shift) {
    return (color >> shift) & 0xFF;
}

} // namespace

void raster_draw_pixmap(const RasterPixmap *src, RasterPixmap *dst, int32_t sx, int32_t sy, uint32_t sw, uint32_t sh,
                        int32_t dx, int32_t dy, uint32_t dw, uint32_t dh) {
    Copier copier(src, dst);
    auto same = [&](uint32_t, uint32_t, int64_t xs, int64_t ys) { return copier.source(xs, ys); };
    // Equal sizes bypass the scale mode. If just one side differs, both axes go through the
    // scaler.
    if (sw == dw && sh == dh) {
        copier.walk(
            dx, dy, dw, dh, [&](uint32_t i) { return static_cast<int64_t>(sy) + i; },
            [&](uint32_t j) { return static_cast<int64_t>(sx) + j; }, same);
        return;
    }
    // Both sizes are divisors below.
    if (dw == 0 || dh == 0) return;
    if (dst->scale == VUZ2D_SCALE_NEAREST) {
        // The ratios are 16.16 fixed point. The added 1 makes up for the truncating division: for
        // 2 columns onto 6, 131072 / 6 gives 21845, and column 3 would reach 65535 and still read
        // source column 0; with 21846 it reaches 65538 and reads column 1.
        uint32_t xr = (sw << 16) / dw + 1, yr = (sh << 16) / dh + 1;
        copier.walk(
            dx, dy, dw, dh, [&](uint32_t i) { return static_cast<int64_t>(sy) + ((i * yr) >> 16); },
            [&](uint32_t j) { return static_cast<int64_t>(sx) + ((j * xr) >> 16); }, same);
    } else if (dst->scale == VUZ2D_SCALE_LINEAR) {
        // Spreads sw - 1 steps over dw columns: 4 columns onto 8 step by 0.375, so the last one,
        // 7, samples at 2.625, between source columns 2 and 3.
        float xr = (static_cast<float>(sw) - 1) / static_cast<float>(dw);
        float yr = (static_cast<float>(sh) - 1) / static_cast<float>(dh);
        auto rowY = [&](uint32_t i) { return static_cast<int64_t>(vuz::toInt(yr * i)) + sy; };
        auto colX = [&](uint32_t j) { return static_cast<int64_t>(vuz::toInt(xr * j)) + sx; };
        // Neighbours past the region's end or the image's edge fall back to the pixel itself, so nothing
        // outside the source is ever read.
        int64_t xEnd = std::min<int64_t>(static_cast<int64_t>(sx) + sw, src->width);
        int64_t yEnd = std::min<int64_t>(static_cast<int64_t>(sy) + sh, src->height);
        copier.walk(dx, dy, dw, dh, rowY, colX, [&](uint32_t i, uint32_t j, int64_t xs, int64_t ys) {
            float fy = yr * i, fx = xr * j;
            // The distance of the sample past its pixel sets the weights: at 2.625 in x and no
            // offset in y, c1 weighs 0.375 and c2 0.625. The four weights add up to 1, apart from
            // rounding.
            float ydiff = (fy + static_cast<float>(sy)) - static_cast<float>(ys);
            float xdiff = (fx + static_cast<float>(sx)) - static_cast<float>(xs);
            bool right = xs + 1 < xEnd, below = ys + 1 < yEnd;
            uint32_t c1 = copier.source(xs, ys);
            uint32_t c2 = right ? copier.source(xs + 1, ys) : c1;
            uint32_t c3 = below ? copier.source(xs, ys + 1) : c1;
            uint32_t c4 = right && below ? copier.source(xs + 1, ys + 1) : c1;
            float w1 = (1 - ydiff) * (1 - xdiff), w2 = (1 - ydiff) * xdiff, w3 = ydiff * (1 - xdiff),
                  w4 = ydiff * xdiff;
            uint32_t result = 0;
            for (int shift = 24; shift >= 0; shift -= 8) {
                float value =
                    ((w1 * rasterChannel(c1, shift) + w2 * rasterChannel(c2, shift)) + w3 * rasterChannel(c3, shift)) +
                    w4 * rasterChannel(c4, shift);
                // The comparison also turns NaN into 0, so the conversion to unsigned sees
                // positive values alone.
                uint32_t v = value > 0 ? static_cast<uint32_t>(vuz::toLong(value)) : 0;
                result |= (v & 0xFF) << shift;
            }
            return result;
        });
    }
}
