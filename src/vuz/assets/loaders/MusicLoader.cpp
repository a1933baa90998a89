/*
 * Opens a track through the audio service on the worker and keeps it in music_ until the driving
 * thread takes it. Each method that touches the field holds the mutex, so getLoadedMusic can look
 * at it meanwhile.
 */
#include "vuz/assets/loaders/MusicLoader.h"

#include "vuz/Audio.h"
#include "vuz/Music.h"
#include "vuz/Vuz.h"

namespace vuz {

Ref<Music> MusicLoader::getLoadedMusic() const {
    std::lock_guard lock(lock_);
    return music_;
}

std::optional<AssetDescriptors> MusicLoader::getDependencies(const std::string &, const Ref<FileHandle> &,
                                                             const Ref<AssetLoaderParameters> &) {
    return std::nullopt;
}

void MusicLoader::loadAsync(AssetManager &, const std::string &, const Ref<FileHandle> &file,
                            const Ref<AssetLoaderParameters> &) {
    // Made before the lock is taken, so a slow open does not block getLoadedMusic.
    Ref<Music> music = Vuz::audio->newMusic(file);
    std::lock_guard lock(lock_);
    music_ = std::move(music);
}

Ref<Music> MusicLoader::loadSync(AssetManager &, const std::string &, const Ref<FileHandle> &,
                                 const Ref<AssetLoaderParameters> &) {
    std::lock_guard lock(lock_);
    return std::exchange(music_, nullptr);
}

} // namespace vuz
