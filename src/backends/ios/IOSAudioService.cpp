/*
 * Copies the audio settings into the shared sound service at construction and later wraps files as
 * sounds or music tracks. The shared service and the audio session are asked for at each use and
 * may be null, in which case the lifecycle calls skip that step. The configuration is kept because
 * activation reads it again.
 */
#include "backends/ios/IOSAudioService.h"

#include <algorithm>

#include "backends/ios/IOSApplicationConfiguration.h"
#include "backends/ios/IOSMusic.h"
#include "backends/ios/IOSSound.h"
#include "platform/SoundService/MusicTrack.h"
#include "platform/SoundService/SoundService.h"
#include "vuz/Application.h"
#include "vuz/Vuz.h"
#include "vuz/files/FileHandle.h"
#include "vuz/utils/VuzRuntimeException.h"

namespace vuz {

// With useAudio off the sound service is not even asked for. A missing service is reported through
// Vuz::app, which must therefore be set before this runs, and construction still succeeds.
IOSAudioService::IOSAudioService(Ref<IOSApplicationConfiguration> config) : config_(std::move(config)) {
    if (!config_->useAudio) return;
    std::shared_ptr<platform::SoundService> audio = platform::SoundService::sharedInstance();
    if (audio == nullptr) {
        Vuz::app->error("IOSAudio", "No shared sound playback instance available; audio will not be available");
        return;
    }
    audio->allowIpod = config_->allowIpod;
    // The two flags are opposites: overriding the ringer switch means not honouring it.
    audio->honorSilentSwitch = !config_->overrideRingerSwitch;
}

Ref<AudioDevice> IOSAudioService::newAudioDevice(int, bool) {
    return nullptr;
}

Ref<AudioRecorder> IOSAudioService::newAudioRecorder(int, bool) {
    return nullptr;
}

Ref<Sound> IOSAudioService::newSound(const Ref<FileHandle> &file) {
    return make<IOSSound>(file);
}

Ref<Music> IOSAudioService::newMusic(const Ref<FileHandle> &file) {
    // The path has its root already joined, and backslashes become slashes, so "music\a.mp3" ends
    // in "music/a.mp3".
    std::string path = file->file().getPath();
    std::replace(path.begin(), path.end(), '\\', '/');
    std::shared_ptr<platform::MusicTrack> track = platform::MusicTrack::track();
    if (track == nullptr) throw VuzRuntimeException("Error creating music audio track");
    return make<IOSMusic>(std::move(track), path);
}

void IOSAudioService::forceEndInterruption() {
    if (platform::AudioSession *session = platform::AudioSession::sharedInstance()) session->forceEndInterruption();
}

void IOSAudioService::didBecomeActive() {
    forceEndInterruption();
    if (!config_->allowIpod) return;
    if (std::shared_ptr<platform::SoundService> audio = platform::SoundService::sharedInstance())
        audio->useHardwareIfAvailable = false;
}

void IOSAudioService::willEnterForeground() {
    forceEndInterruption();
}

} // namespace vuz
