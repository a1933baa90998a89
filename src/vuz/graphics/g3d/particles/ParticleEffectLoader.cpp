/*
 * Loads an effect in two steps joined by a list of parsed documents, each stored under its file
 * name. The dependency step parses a document, stores it and names the assets it needs; the
 * synchronous step takes it out again and connects the effect and batches to those assets. A lock
 * guards the list because the steps run on different threads. Saving goes the other way: effect
 * and batches fill one document, which is then written.
 */
#include "vuz/graphics/g3d/particles/ParticleEffectLoader.h"

#include "vuz/assets/AssetDescriptor.h"
#include "vuz/assets/AssetManager.h"
#include "vuz/files/FileHandle.h"
#include "vuz/utils/Json.h"
#include "vuz/utils/SerializationException.h"

namespace vuz::particles {
namespace {

// The constant exists for its initialiser, which registers the loader during static
// initialisation.
const bool loaderRegistered = [] {
    AssetManager::addDefaultLoader(Class::of<ParticleEffect>(), "", [](const Ref<FileHandleResolver> &resolver) {
        return make<ParticleEffectLoader>(resolver);
    });
    return true;
}();

} // namespace

std::optional<AssetDescriptors> ParticleEffectLoader::getDependencies(const std::string &fileName,
                                                                      const Ref<FileHandle> &file,
                                                                      const Ref<AssetLoaderParameters> &parameter) {
    Json json;
    auto data = unbox<Ref<ResourceData>>(json.fromJson(Class::of<ResourceData>(), *file));
    std::vector<Ref<ResourceData::AssetData>> assets;
    {
        std::lock_guard guard(lock_);
        items_.emplace_back(fileName, data);
        // Only references are copied, so a filename corrected below also changes in the stored
        // document, where loadSync will use it. The end is taken from size, as the backing storage
        // may be longer than the array.
        assets.assign(data->getAssets().items.begin(), data->getAssets().items.begin() + data->getAssets().size);
    }
    AssetDescriptors descriptors;
    for (const Ref<ResourceData::AssetData> &asset : assets) {
        // Only the last part of the name is kept for the fallback. If "textures/a.png" is not
        // found for "effects/fire.json", the path becomes "effects/a.png".
        if (!resolve(asset->filename)->exists())
            asset->filename = file->parent()->child(make<FileHandle>(asset->filename)->name())->path();
        // A nested effect is loaded with the same parameter, so it receives the same batches as
        // this one.
        if (asset->type == Class::of<ParticleEffect>())
            descriptors.push_back(make<AssetDescriptor>(asset->filename, asset->type, parameter));
        else
            descriptors.push_back(make<AssetDescriptor>(asset->filename, asset->type));
    }
    return descriptors;
}

Ref<ParticleEffect> ParticleEffectLoader::loadSync(AssetManager &manager, const std::string &fileName,
                                                   const Ref<FileHandle> &,
                                                   const Ref<AssetLoaderParameters> &parameter) {
    Ref<ResourceData> data;
    {
        std::lock_guard guard(lock_);
        for (auto it = items_.begin(); it != items_.end(); ++it)
            if (it->first == fileName) {
                data = it->second;
                // Taking the entry out means each parsed document serves one load; loading the
                // file again needs a new parse.
                items_.erase(it);
                break;
            }
    }
    // Reached when getDependencies has not stored this file name, or an earlier call already took
    // its entry.
    if (!data) throw StateException("No document was read for " + fileName);
    auto effect = std::dynamic_pointer_cast<ParticleEffect>(data->resource);
    if (!effect) throw SerializationException("The document of " + fileName + " holds no particle effect");
    // The effect loads before the batches, the same order in which save lets them store their
    // resources.
    effect->load(manager, *data);
    auto load = std::dynamic_pointer_cast<ParticleEffectLoadParameter>(parameter);
    if (load && load->batches) {
        for (const Ref<ParticleBatch> &batch : *load->batches)
            batch->load(manager, *data);
        effect->setBatch(*load->batches);
    }
    return effect;
}

// The parameter must carry a file, as it is dereferenced; its batches may be null, and then only
// the effect's own resources are stored.
void ParticleEffectLoader::save(const Ref<ParticleEffect> &effect, const ParticleEffectSaveParameter &parameter) {
    auto data = make<ResourceData>(effect);
    effect->save(*parameter.manager, *data);
    if (parameter.batches) {
        for (const Ref<ParticleBatch> &batch : *parameter.batches) {
            bool used = false;
            // Once one renderer accepts the batch, the rest are not asked. A batch shared by
            // several controllers is therefore saved once.
            for (const Ref<ParticleController> &controller : effect->getControllers())
                used = used || controller->renderer->isCompatible(batch.get());
            if (used) batch->save(*parameter.manager, *data);
        }
    }
    // Writing comes last because the save calls above are still filling the document.
    Json json;
    json.toJson(Value(data), Class::of<ResourceData>(), nullptr, *parameter.file);
}

} // namespace vuz::particles
