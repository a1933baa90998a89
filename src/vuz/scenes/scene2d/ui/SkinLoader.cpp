/*
 * Gets a skin's atlas loaded first, then builds the skin on it. getDependencies names the atlas
 * for the manager, and loadSync later fetches it by the same path, since both ask atlasPath. No
 * state is kept between the two calls.
 */
#include "vuz/scenes/scene2d/ui/SkinLoader.h"

#include "vuz/assets/AssetDescriptor.h"
#include "vuz/assets/AssetManager.h"
#include "vuz/files/FileHandle.h"
#include "vuz/graphics/g2d/TextureAtlas.h"

namespace vuz {

namespace {
// Every asset manager made after start-up loads skins.
const bool registered = [] {
    AssetManager::addDefaultLoader(Class::of<Skin>(), "", [](const Ref<FileHandleResolver> &resolver) {
        return std::static_pointer_cast<AssetLoader>(make<SkinLoader>(resolver));
    });
    return true;
}();
} // namespace

// A null parameter or one of another type casts to null and takes the default: "ui/main.json"
// gives "ui/main.atlas".
std::string SkinLoader::atlasPath(const Ref<FileHandle> &file, const Ref<AssetLoaderParameters> &parameter) {
    auto own = std::dynamic_pointer_cast<SkinParameter>(parameter);
    if (own && own->textureAtlasPath) return *own->textureAtlasPath;
    return file->pathWithoutExtension() + ".atlas";
}

std::optional<AssetDescriptors> SkinLoader::getDependencies(const std::string &, const Ref<FileHandle> &file,
                                                            const Ref<AssetLoaderParameters> &parameter) {
    return AssetDescriptors{make<AssetDescriptor>(atlasPath(file, parameter), Class::of<TextureAtlas>())};
}

Ref<Skin> SkinLoader::loadSync(AssetManager &manager, const std::string &, const Ref<FileHandle> &file,
                               const Ref<AssetLoaderParameters> &parameter) {
    auto own = std::dynamic_pointer_cast<SkinParameter>(parameter);
    Ref<Skin> skin = newSkin(manager.get<TextureAtlas>(atlasPath(file, parameter)));
    // Comes before load so that the file can name these resources, as a tinted drawable names a
    // registered one.
    if (own && own->resources) {
        for (const auto &entry : *own->resources)
            skin->add(entry.key, entry.value);
    }
    skin->load(file);
    return skin;
}

// An override can return a Skin subclass; loadSync still adds the resources and reads the file
// into it.
Ref<Skin> SkinLoader::newSkin(const Ref<TextureAtlas> &atlas) {
    return make<Skin>(atlas);
}

} // namespace vuz
