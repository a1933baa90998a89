#pragma once
// The asset manager's loader of 3D particle effects: the worker thread parses the document and declares its
// assets as dependencies; the main thread hands the loaded assets to the effect's components and to the
// batches of the load parameter, and gives the effect those batches. It also writes effect files.
//
//     manager.load("fire.json", Class::of<particles::ParticleEffect>(), make<ParticleEffectLoadParameter>(batches));
//     loader->save(effect, make<ParticleEffectSaveParameter>(file, manager, batches));

#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "vuz/assets/AssetLoaderParameters.h"
#include "vuz/assets/loaders/AsynchronousAssetLoader.h"
#include "vuz/graphics/g3d/particles/ParticleEffect.h"
#include "vuz/graphics/g3d/particles/ResourceData.h"
#include "vuz/graphics/g3d/particles/batches/ParticleBatch.h"

namespace vuz::particles {

class ParticleEffectLoader : public AsynchronousAssetLoader<ParticleEffect, AssetLoaderParameters> {
public:
    class ParticleEffectLoadParameter : public AssetLoaderParameters {
    public:
        Ref<Array<Ref<ParticleBatch>>> batches;
        explicit ParticleEffectLoadParameter(Ref<Array<Ref<ParticleBatch>>> batches) : batches(std::move(batches)) {}
    };
    class ParticleEffectSaveParameter : public AssetLoaderParameters {
    public:
        Ref<Array<Ref<ParticleBatch>>> batches;
        Ref<FileHandle> file;
        AssetManager *manager;
        ParticleEffectSaveParameter(Ref<FileHandle> file, AssetManager &manager, Ref<Array<Ref<ParticleBatch>>> batches)
            : batches(std::move(batches)), file(std::move(file)), manager(&manager) {}
    };

    using AsynchronousAssetLoader::AsynchronousAssetLoader;

    // Parses the document (every failure is "Error reading file: <file>" with its cause) and lists its assets;
    // an asset the resolver cannot find is looked for beside the effect file.
    std::optional<AssetDescriptors> getDependencies(const std::string &fileName, const Ref<FileHandle> &file,
                                                    const Ref<AssetLoaderParameters> &parameter) override;
    void loadAsync(AssetManager &, const std::string &, const Ref<FileHandle> &,
                   const Ref<AssetLoaderParameters> &) override {}
    Ref<ParticleEffect> loadSync(AssetManager &manager, const std::string &fileName, const Ref<FileHandle> &file,
                                 const Ref<AssetLoaderParameters> &parameter) override;
    // Writes the effect and the resources of every batch some renderer of the effect accepts.
    virtual void save(const Ref<ParticleEffect> &effect, const ParticleEffectSaveParameter &parameter);
    // The first element that is a T (or derives from it), or null.
    template <class T, class E> static Ref<T> find(const Array<Ref<E>> &array) {
        for (const Ref<E> &item : array)
            if (auto found = std::dynamic_pointer_cast<T>(item)) return found;
        return nullptr;
    }

private:
    std::mutex lock_;
    std::vector<std::pair<std::string, Ref<ResourceData>>> items_;
};

} // namespace vuz::particles
