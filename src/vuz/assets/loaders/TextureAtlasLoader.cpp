/*
 * Parses the atlas file while answering the dependency query and keeps the result in data_ for
 * load, so the two calls must come in that order, with no query for another atlas between them.
 * Each page becomes a Texture dependency with its own settings. Load then fetches those textures
 * by name, attaches them to the pages and builds the atlas from the parsed data.
 */
#include "vuz/assets/loaders/TextureAtlasLoader.h"

#include <algorithm>

#include "vuz/assets/AssetDescriptor.h"
#include "vuz/assets/AssetManager.h"
#include "vuz/assets/loaders/TextureLoader.h"
#include "vuz/files/FileHandle.h"
#include "vuz/files/InFolder.h"

namespace vuz {

std::optional<AssetDescriptors> TextureAtlasLoader::getDependencies(const std::string &,
                                                                    const Ref<FileHandle> &atlasFile,
                                                                    const Ref<AssetLoaderParameters> &parameter) {
    auto own = parametersAs<TextureAtlasParameter>(parameter);
    // Without parameters the atlas is not flipped.
    data_ = make<TextureAtlas::TextureAtlasData>(atlasFile, folderOf(*atlasFile), own && own->flip);
    AssetDescriptors dependencies;
    const Array<Ref<TextureAtlas::TextureAtlasData::Page>> &pages = data_->getPages();
    for (int32_t i = 0; i < pages.size; i++) {
        const Ref<TextureAtlas::TextureAtlasData::Page> &page = pages.items[i];
        auto params = make<TextureLoader::TextureParameter>();
        params->format = page->format;
        params->genMipMaps = page->useMipMaps;
        params->minFilter = page->minFilter;
        params->magFilter = page->magFilter;
        dependencies.push_back(make<AssetDescriptor>(page->textureFile, Class::of<Texture>(), params));
    }
    return dependencies;
}

Ref<TextureAtlas> TextureAtlasLoader::load(AssetManager &manager, const std::string &, const Ref<FileHandle> &,
                                           const Ref<AssetLoaderParameters> &) {
    // Takes the parsed data out of the loader, so each load needs a getDependencies call of its
    // own before it.
    Ref<TextureAtlas::TextureAtlasData> data = std::exchange(data_, nullptr);
    const Array<Ref<TextureAtlas::TextureAtlasData::Page>> &pages = data->getPages();
    for (int32_t i = 0; i < pages.size; i++) {
        const Ref<TextureAtlas::TextureAtlasData::Page> &page = pages.items[i];
        std::string name = page->textureFile->path();
        std::replace(name.begin(), name.end(), '\\', '/');
        // Relies on the page textures having been loaded as dependencies by now.
        page->texture = manager.get<Texture>(name);
    }
    return make<TextureAtlas>(*data);
}

} // namespace vuz
