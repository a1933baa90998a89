/*
 * Decodes an image file on the worker and keeps the result in pixmap_ until loadSync hands it
 * over.
 */
#include "vuz/assets/loaders/PixmapLoader.h"

#include "vuz/graphics/Pixmap.h"

namespace vuz {

std::optional<AssetDescriptors> PixmapLoader::getDependencies(const std::string &, const Ref<FileHandle> &,
                                                              const Ref<AssetLoaderParameters> &) {
    return std::nullopt;
}

void PixmapLoader::loadAsync(AssetManager &, const std::string &, const Ref<FileHandle> &file,
                             const Ref<AssetLoaderParameters> &) {
    // Cleared before decoding, so a decode that throws leaves null here and not an earlier load's
    // pixmap.
    pixmap_ = nullptr;
    pixmap_ = make<Pixmap>(file);
}

Ref<Pixmap> PixmapLoader::loadSync(AssetManager &, const std::string &, const Ref<FileHandle> &,
                                   const Ref<AssetLoaderParameters> &) {
    return std::exchange(pixmap_, nullptr);
}

} // namespace vuz
