/*
 * Wraps an existing pixmap that is ready from the start, so preparing and self-upload are refused
 * with exceptions.
 */
#include "vuz/graphics/glutils/PixmapTextureData.h"

#include "vuz/utils/VuzRuntimeException.h"

namespace vuz {

// The pixmap must not be null even when a format is given, because value_or evaluates its argument
// either way; it reads pixmap_, as the parameter is already moved from.
PixmapTextureData::PixmapTextureData(Ref<Pixmap> pixmap, std::optional<Pixmap::Format> format, bool useMipMaps,
                                     bool disposePixmap, bool managed)
    : pixmap_(std::move(pixmap)), format_(format.value_or(pixmap_->getFormat())), useMipMaps_(useMipMaps),
      disposePixmap_(disposePixmap), managed_(managed) {}

void PixmapTextureData::prepare() {
    throw VuzRuntimeException(
        "prepare() must not be called on a PixmapTextureData instance as it is already prepared.");
}

void PixmapTextureData::consumeCustomData(int32_t) {
    throw VuzRuntimeException("This TextureData implementation does not upload data itself");
}

} // namespace vuz
