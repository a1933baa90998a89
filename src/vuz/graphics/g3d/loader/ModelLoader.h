#pragma once
// The base of the model readers as an asset loader: on the worker it reads the model description and names
// the description's texture files as dependencies; on the driving thread it builds the model with the
// textures the manager loaded, and leaves their release to the manager. loadModel builds a model straight
// from a file, without a manager.

#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "vuz/assets/loaders/AsynchronousAssetLoader.h"
#include "vuz/assets/loaders/TextureLoader.h"
#include "vuz/graphics/g3d/model/Model.h"

namespace vuz {

class ModelData;
class TextureProvider;

class ModelLoader : public AsynchronousAssetLoader<Model, AssetLoaderParameters> {
public:
    class ModelParameters : public AssetLoaderParameters {
    public:
        // How the model's textures load: linear filters and repeating wraps unless changed.
        Ref<TextureLoader::TextureParameter> textureParameter;
        ModelParameters();
    };

    const Ref<ModelParameters> defaultParameters = make<ModelParameters>();

    explicit ModelLoader(Ref<FileHandleResolver> resolver);

    // The description the file holds, or null when it holds no model.
    virtual Ref<ModelData> loadModelData(const Ref<FileHandle> &file, const Ref<ModelParameters> &parameters) = 0;
    Ref<ModelData> loadModelData(const Ref<FileHandle> &file) { return loadModelData(file, nullptr); }
    // A model built from the file's description, or null when there is none; textures from files unless a
    // provider is given.
    Ref<Model> loadModel(const Ref<FileHandle> &file, TextureProvider &textureProvider,
                         const Ref<ModelParameters> &parameters);
    Ref<Model> loadModel(const Ref<FileHandle> &file, const Ref<ModelParameters> &parameters);
    Ref<Model> loadModel(const Ref<FileHandle> &file, TextureProvider &textureProvider);
    Ref<Model> loadModel(const Ref<FileHandle> &file);

    // Asset loader: parameters other than ModelParameters are a CastException.
    std::optional<AssetDescriptors> getDependencies(const std::string &fileName, const Ref<FileHandle> &file,
                                                    const Ref<AssetLoaderParameters> &parameters) override;
    void loadAsync(AssetManager &manager, const std::string &fileName, const Ref<FileHandle> &file,
                   const Ref<AssetLoaderParameters> &parameters) override;
    Ref<Model> loadSync(AssetManager &manager, const std::string &fileName, const Ref<FileHandle> &file,
                        const Ref<AssetLoaderParameters> &parameters) override;

private:
    // Descriptions read on the worker, waiting for the driving thread's step.
    std::mutex itemsLock_;
    std::vector<std::pair<std::string, Ref<ModelData>>> items_;
};

} // namespace vuz
