/*
 * Builds a Model from the ModelData that loadModelData delivers, either at once through loadModel
 * or in stages for an AssetManager. In stages, getDependencies parses the file, keeps the data in
 * items_ under the file name and lists the textures it needs; loadSync later removes that data and
 * builds the Model with the manager's textures. getDependencies must therefore run first for the
 * same name, and itemsLock_ guards items_ in both.
 */
#include "vuz/graphics/g3d/loader/ModelLoader.h"

#include "vuz/assets/AssetDescriptor.h"
#include "vuz/assets/AssetManager.h"
#include "vuz/graphics/Texture.h"
#include "vuz/graphics/g3d/model/data/ModelData.h"
#include "vuz/graphics/g3d/utils/TextureProvider.h"

namespace vuz {

ModelLoader::ModelParameters::ModelParameters() : textureParameter(make<TextureLoader::TextureParameter>()) {
    // Repeat lets texture coordinates outside 0 to 1 tile the image.
    textureParameter->minFilter = textureParameter->magFilter = Texture::TextureFilter::Linear;
    textureParameter->wrapU = textureParameter->wrapV = Texture::TextureWrap::Repeat;
}

ModelLoader::ModelLoader(Ref<FileHandleResolver> resolver) : AsynchronousAssetLoader(std::move(resolver)) {}

Ref<Model> ModelLoader::loadModel(const Ref<FileHandle> &file, TextureProvider &textureProvider,
                                  const Ref<ModelParameters> &parameters) {
    Ref<ModelData> data = loadModelData(file, parameters);
    return data ? make<Model>(*data, textureProvider) : nullptr;
}

Ref<Model> ModelLoader::loadModel(const Ref<FileHandle> &file, const Ref<ModelParameters> &parameters) {
    TextureProvider::FileTextureProvider provider;
    return loadModel(file, provider, parameters);
}

Ref<Model> ModelLoader::loadModel(const Ref<FileHandle> &file, TextureProvider &textureProvider) {
    return loadModel(file, textureProvider, nullptr);
}

Ref<Model> ModelLoader::loadModel(const Ref<FileHandle> &file) {
    return loadModel(file, Ref<ModelParameters>());
}

std::optional<AssetDescriptors> ModelLoader::getDependencies(const std::string &fileName, const Ref<FileHandle> &file,
                                                             const Ref<AssetLoaderParameters> &parameters) {
    auto own = parametersAs<ModelParameters>(parameters);
    AssetDescriptors deps;
    Ref<ModelData> data = loadModelData(file, own);
    // Nothing is stored in this case, so a later loadSync for the name returns null.
    if (!data) return deps;
    {
        // Held only for the insertion; parsing is already done, so a slow file does not block
        // other users of the list.
        std::lock_guard lock(itemsLock_);
        items_.emplace_back(fileName, data);
    }
    const auto &textureParameter = own ? own->textureParameter : defaultParameters->textureParameter;
    for (const auto &material : data->materials)
        for (const auto &texture : material->textures)
            deps.push_back(make<AssetDescriptor>(texture->fileName, Class::of<Texture>(), textureParameter));
    return deps;
}

// Nothing is left to do here: the file was parsed in getDependencies, and the Model is made in
// loadSync.
void ModelLoader::loadAsync(AssetManager &, const std::string &, const Ref<FileHandle> &,
                            const Ref<AssetLoaderParameters> &) {}

Ref<Model> ModelLoader::loadSync(AssetManager &manager, const std::string &fileName, const Ref<FileHandle> &,
                                 const Ref<AssetLoaderParameters> &) {
    Ref<ModelData> data;
    {
        std::lock_guard lock(itemsLock_);
        // Removes every entry with this name and keeps the data of the last, the newest. After an
        // erase the next entry moves into position i, so i advances only when nothing was removed.
        for (size_t i = 0; i < items_.size();) {
            if (items_[i].first == fileName) {
                data = items_[i].second;
                items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(i));
            } else {
                i++;
            }
        }
    }
    if (!data) return nullptr;
    TextureProvider::AssetTextureProvider provider(manager);
    auto result = make<Model>(*data, provider);
    // The manager owns the textures and releases them when the model's dependencies are unloaded.
    std::erase_if(result->getManagedDisposables(), [](const std::shared_ptr<Disposable> &disposable) {
        // The cast gives null for anything but a Texture, so other resources stay in the model's
        // list.
        return dynamic_cast<Texture *>(disposable.get()) != nullptr;
    });
    return result;
}

} // namespace vuz
