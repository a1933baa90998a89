/*
 * Drives one sound-service track for one music file and turns the track's end into a posted
 * listener call. The first play, or a preload before it, gives the track its file; initialized_
 * records whether that worked, and later plays just start the track again. The listener is shared
 * with the completion delegate under listenerLock_.
 */
#include "backends/ios/IOSMusic.h"

#include "platform/SoundService/MusicTrack.h"
#include "vuz/Application.h"
#include "vuz/Vuz.h"

namespace vuz {

void IOSMusic::CompletionDelegate::audioPlayerDidFinishPlaying(platform::MusicTrack &, bool) {
    Ref<IOSMusic> music = music_.lock();
    if (music == nullptr) return;
    Ref<OnCompletionListener> listener;
    {
        std::lock_guard guard(music->listenerLock_);
        listener = music->onCompletionListener_;
    }
    if (listener == nullptr || Vuz::app == nullptr) return;
    // The captured references keep the music and its listener alive until the posted call has run.
    Vuz::app->postRunnable([listener, music] { listener->onCompletion(music); });
}

IOSMusic::IOSMusic(std::shared_ptr<platform::MusicTrack> track, std::string filePath)
    : track_(std::move(track)), filePath_(std::move(filePath)) {}

// shared_from_this cannot be used inside the constructor, so the delegate is attached here.
void IOSMusic::constructed() {
    Object::constructed();
    track_->setDelegate(std::make_shared<CompletionDelegate>(std::static_pointer_cast<IOSMusic>(shared_from_this())));
}

void IOSMusic::play() {
    // Tested before playing(), because a paused track may still report that it plays; the other
    // order would return without resuming it.
    if (track_->paused()) {
        track_->setPaused(false);
        return;
    }
    if (track_->playing()) return;
    if (initialized_) {
        track_->play();
        return;
    }
    // A loop count of -1 repeats without end. A failed load leaves initialized_ false, so the next
    // play tries the file again.
    initialized_ = looping_ ? track_->playFile(filePath_, -1) : track_->playFile(filePath_);
    if (!initialized_ && Vuz::app != nullptr) Vuz::app->error("IOSMusic", "Unable to initialize music " + filePath_);
}

void IOSMusic::pause() {
    if (track_->playing()) track_->setPaused(true);
}

void IOSMusic::stop() {
    track_->stop();
}

bool IOSMusic::isPlaying() {
    return track_->playing() && !track_->paused();
}

void IOSMusic::setLooping(bool isLooping) {
    track_->setNumberOfLoops(isLooping ? -1 : 0);
    looping_ = isLooping;
}

bool IOSMusic::isLooping() {
    return track_->numberOfLoops() == -1;
}

void IOSMusic::setVolume(float volume) {
    track_->setVolume(volume);
}

float IOSMusic::getVolume() {
    return track_->volume();
}

void IOSMusic::setPan(float pan, float volume) {
    track_->setPan(pan);
    track_->setVolume(volume);
}

void IOSMusic::setPosition(float position) {
    track_->setCurrentTime(static_cast<double>(position));
}

float IOSMusic::getPosition() {
    return static_cast<float>(track_->currentTime());
}

void IOSMusic::dispose() {
    track_->clear();
}

void IOSMusic::setOnCompletionListener(const Ref<OnCompletionListener> &listener) {
    std::lock_guard guard(listenerLock_);
    onCompletionListener_ = listener;
}

void IOSMusic::preload() {
    initialized_ = track_->preloadFile(filePath_);
}

} // namespace vuz
