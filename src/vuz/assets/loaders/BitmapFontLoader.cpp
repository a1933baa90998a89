/*
 * Builds a bitmap font in two steps that share data_. getDependencies reads the font description
 * early, because that is what names the page images to load first; loadSync later builds the font
 * over the loaded atlas region or page textures, and loadAsync has nothing left to do.
 * getDependencies must therefore run before loadSync for the same asset, with no other load on
 * this loader in between.
 */
#include "vuz/assets/loaders/BitmapFontLoader.h"

#include "vuz/assets/AssetDescriptor.h"
#include "vuz/assets/AssetManager.h"
#include "vuz/assets/loaders/TextureLoader.h"
#include "vuz/files/FileHandle.h"
#include "vuz/graphics/g2d/TextureAtlas.h"
#include "vuz/graphics/g2d/TextureRegion.h"
#include "vuz/utils/Array.h"
#include "vuz/utils/VuzRuntimeException.h"

namespace vuz {

std::optional<AssetDescriptors> BitmapFontLoader::getDependencies(const std::string &, const Ref<FileHandle> &file,
                                                                  const Ref<AssetLoaderParameters> &parameter) {
    auto own = parametersAs<BitmapFontParameter>(parameter);
    AssetDescriptors dependencies;
    if (own && own->bitmapFontData) {
        data_ = own->bitmapFontData;
        return dependencies;
    }
    // The flip setting is needed already here, where the data is made from the file; without
    // parameters it is false.
    data_ = make<BitmapFont::BitmapFontData>(file, own && own->flip);
    if (own && own->atlasName) {
        dependencies.push_back(make<AssetDescriptor>(*own->atlasName, Class::of<TextureAtlas>()));
        return dependencies;
    }
    // Without an atlas, each page image becomes one texture dependency, its path passed through
    // the loader's resolver. Without parameters the texture parameters keep their own defaults.
    for (const std::string &path : data_->getImagePaths()) {
        Ref<FileHandle> resolved = resolve(path);
        auto params = make<TextureLoader::TextureParameter>();
        if (own) {
            params->genMipMaps = own->genMipMaps;
            params->minFilter = own->minFilter;
            params->magFilter = own->magFilter;
        }
        dependencies.push_back(make<AssetDescriptor>(resolved, Class::of<Texture>(), params));
    }
    return dependencies;
}

void BitmapFontLoader::loadAsync(AssetManager &, const std::string &, const Ref<FileHandle> &,
                                 const Ref<AssetLoaderParameters> &) {}

Ref<BitmapFont> BitmapFontLoader::loadSync(AssetManager &manager, const std::string &, const Ref<FileHandle> &file,
                                           const Ref<AssetLoaderParameters> &parameter) {
    auto own = parametersAs<BitmapFontParameter>(parameter);
    if (own && own->atlasName) {
        auto atlas = manager.get<TextureAtlas>(*own->atlasName);
        // The region is looked up by the first page's bare file name: a page image "menu.png"
        // gives "menu".
        std::string name = file->sibling(data_->getImagePath(0))->nameWithoutExtension();
        Ref<TextureRegion> region = atlas->findRegion(name);
        if (!region) throw VuzRuntimeException("Could not find font region " + name + " in atlas " + *own->atlasName);
        return make<BitmapFont>(file, region);
    }
    // Regions are added in the order of the data's image paths, one for each page image.
    auto regions = make<Array<Ref<TextureRegion>>>();
    for (const std::string &path : data_->getImagePaths())
        regions->add(make<TextureRegion>(manager.get<Texture>(path)));
    return make<BitmapFont>(data_, regions, true);
}

} // namespace vuz
