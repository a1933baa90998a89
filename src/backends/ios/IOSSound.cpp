/*
 * Plays one preloaded effect and steers its plays through the ids of the sources that carry them.
 * The constructor loads the buffer, play starts a source and records its id, and the other
 * operations look the source up again by id on each call, holding no source pointer in between. An
 * id that no longer matches a source is ignored.
 */
#include "backends/ios/IOSSound.h"

#include <algorithm>

#include "platform/SoundService/SoundService.h"
#include "vuz/files/FileHandle.h"

namespace vuz {

IOSSound::IOSSound(const Ref<FileHandle> &file) : streamIds_(true, 8) {
    soundPath_ = file->file().getPath();
    // Backslashes become slashes, so "sfx\hit.wav" is loaded as "sfx/hit.wav". The same converted
    // path is used in dispose, so the unload names what was preloaded.
    std::replace(soundPath_.begin(), soundPath_.end(), '\\', '/');
    audio_ = platform::SoundService::sharedInstance();
    if (audio_ != nullptr) soundBuffer_ = audio_->preloadEffect(soundPath_);
}

int64_t IOSSound::play(float volume, float pitch, float pan, bool loop) {
    // The oldest id goes before the play is tried, so a failed play forgets it too.
    if (streamIds_.size == 8) streamIds_.pop();
    if (audio_ == nullptr) return -1;
    platform::EffectSource *source = audio_->playEffect(soundBuffer_, volume, pitch, pan, loop);
    if (source == nullptr) return -1;
    int32_t id = source->sourceId();
    if (id == -1) return -1;
    // Newest at the front, so the pop above drops the oldest: with plays 1 to 8 listed, a ninth
    // removes 1 and leaves 9, 8, down to 2.
    streamIds_.insert(0, id);
    return id;
}

// A linear search of the whole source pool; null means no device or no source with that id, and
// callers then do nothing.
platform::EffectSource *IOSSound::getSoundSource(int64_t soundId) {
    if (audio_ == nullptr) return nullptr;
    for (platform::EffectSource *source : audio_->channelSource().sourcePool())
        if (static_cast<int64_t>(source->sourceId()) == soundId) return source;
    return nullptr;
}

// The ids stay in the list after a stop, and leave it just when newer plays push them out.
void IOSSound::stop() {
    for (int32_t i = 0; i < streamIds_.size; i++)
        if (platform::EffectSource *source = getSoundSource(streamIds_.items[i])) source->stop();
}

void IOSSound::pause() {
    for (int32_t i = 0; i < streamIds_.size; i++)
        if (platform::EffectSource *source = getSoundSource(streamIds_.items[i])) source->setPaused(true);
}

void IOSSound::resume() {
    for (int32_t i = 0; i < streamIds_.size; i++)
        if (platform::EffectSource *source = getSoundSource(streamIds_.items[i])) source->setPaused(false);
}

// The sources are stopped before the effect they play is unloaded, and this object's own hold on
// the buffer goes last.
void IOSSound::dispose() {
    stop();
    if (audio_ != nullptr) audio_->unloadEffect(soundPath_);
    soundBuffer_.reset();
}

void IOSSound::stop(int64_t soundId) {
    if (platform::EffectSource *source = getSoundSource(soundId)) source->stop();
}

void IOSSound::pause(int64_t soundId) {
    if (platform::EffectSource *source = getSoundSource(soundId)) source->setPaused(true);
}

void IOSSound::resume(int64_t soundId) {
    if (platform::EffectSource *source = getSoundSource(soundId)) source->setPaused(false);
}

void IOSSound::setLooping(int64_t soundId, bool looping) {
    if (platform::EffectSource *source = getSoundSource(soundId)) source->setLooping(looping);
}

void IOSSound::setPitch(int64_t soundId, float pitch) {
    if (platform::EffectSource *source = getSoundSource(soundId)) source->setPitch(pitch);
}

void IOSSound::setVolume(int64_t soundId, float volume) {
    if (platform::EffectSource *source = getSoundSource(soundId)) source->setVolume(volume);
}

// Sets both values, so a caller who wants to change the pan alone must pass the current volume
// again.
void IOSSound::setPan(int64_t soundId, float pan, float volume) {
    if (platform::EffectSource *source = getSoundSource(soundId)) {
        source->setPan(pan);
        source->setVolume(volume);
    }
}

} // namespace vuz
