#pragma once
// Small raster images for the raster library's tests: owned records and their pixels drawn as text masks.

#include <memory>
#include <string>

#include "vuz2d/Raster.h"

namespace vuz::test {

struct RasterDeleter {
    void operator()(RasterPixmap *pixmap) const { raster_free(pixmap); }
};
using RasterImage = std::unique_ptr<RasterPixmap, RasterDeleter>;

// A cleared image of the format with the given blend mode.
inline RasterImage newRaster(int32_t width, int32_t height, uint32_t format, uint32_t blend = VUZ2D_BLEND_NONE,
                             uint32_t clearColor = 0) {
    RasterImage image(raster_new(width, height, format));
    raster_clear(image.get(), clearColor);
    raster_set_blend(image.get(), blend);
    return image;
}

// One line per row: '#' where the pixel differs from the background, '.' elsewhere.
inline std::string mask(const RasterPixmap *pixmap, uint32_t background = 0) {
    std::string text;
    for (uint32_t y = 0; y < pixmap->height; y++) {
        for (uint32_t x = 0; x < pixmap->width; x++)
            text +=
                raster_get_pixel(pixmap, static_cast<int32_t>(x), static_cast<int32_t>(y)) == background ? '.' : '#';
        text += '\n';
    }
    return text;
}

} // namespace vuz::test
