/*
 * Makes the sound in the worker half and hands it over in the driving half through one slot
 * guarded by a mutex.
 */
#include "vuz/assets/loaders/SoundLoader.h"

#include "vuz/Audio.h"
#include "vuz/Sound.h"
#include "vuz/Vuz.h"

namespace vuz {

Ref<Sound> SoundLoader::getLoadedSound() const {
    std::lock_guard lock(lock_);
    return sound_;
}

std::optional<AssetDescriptors> SoundLoader::getDependencies(const std::string &, const Ref<FileHandle> &,
                                                             const Ref<AssetLoaderParameters> &) {
    return std::nullopt;
}

void SoundLoader::loadAsync(AssetManager &, const std::string &, const Ref<FileHandle> &file,
                            const Ref<AssetLoaderParameters> &) {
    Ref<Sound> sound = Vuz::audio->newSound(file);
    // Locked only after the sound is made, so a slow decode does not block getLoadedSound.
    std::lock_guard lock(lock_);
    sound_ = std::move(sound);
}

Ref<Sound> SoundLoader::loadSync(AssetManager &, const std::string &, const Ref<FileHandle> &,
                                 const Ref<AssetLoaderParameters> &) {
    std::lock_guard lock(lock_);
    // Empties the slot, so the loader keeps no reference to a sound it has handed over.
    return std::exchange(sound_, nullptr);
}

} // namespace vuz
