#pragma once
// Internal to the raster library: per-format pixel readers and writers chosen once per call, and the
// blending writer the primitives share.

#include <cstring>

#include "vuz2d/Raster.h"

namespace vuz2d {

using PixelReader = uint32_t (*)(const uint8_t *pixel);
using PixelWriter = void (*)(uint8_t *pixel, uint32_t raw);

PixelReader readerFor(uint32_t format);
PixelWriter writerFor(uint32_t format);

// Writes colours into one image, blending when its mode says so; the colour is packed at most once for an
// unblended run.
class PixelSink {
public:
    PixelSink(RasterPixmap *pixmap, uint32_t color)
        : format_(pixmap->format), bpp_(raster_bytes_per_pixel(pixmap->format)), blend_(pixmap->blend != 0),
          color_(color), packed_(raster_pack(pixmap->format, color)), read_(readerFor(pixmap->format)),
          write_(writerFor(pixmap->format)) {}
    uint32_t bytesPerPixel() const { return bpp_; }
    void put(uint8_t *pixel) const {
        if (blend_)
            write_(pixel, raster_pack(format_, raster_blend(color_, raster_unpack(format_, read_(pixel)))));
        else
            write_(pixel, packed_);
    }

private:
    uint32_t format_;
    uint32_t bpp_;
    bool blend_;
    uint32_t color_;
    uint32_t packed_;
    PixelReader read_;
    PixelWriter write_;
};

inline uint8_t *pixelAt(const RasterPixmap *pixmap, uint32_t x, uint32_t y) {
    return pixmap->pixels +
           (static_cast<size_t>(x) + static_cast<size_t>(y) * pixmap->width) * raster_bytes_per_pixel(pixmap->format);
}

} // namespace vuz2d
