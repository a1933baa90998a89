/*
 * Stands in for the audio service: the constructor puts the object at Vuz::audio and the
 * destructor restores the earlier pointer, so nested instances must end in reverse order. newSound
 * and newMusic note the calling thread's name and keep a shared reference in lists guarded by
 * lock_, which sounds() and tracks() copy out.
 */
#include "support/assets/FakeAudio.h"

#include "vuz/Vuz.h"
#include "vuz/files/FileHandle.h"
#include "vuz/utils/Exceptions.h"
#include "vuz/utils/async/ThreadUtils.h"

namespace vuz::test {

namespace {
void requireFile(const Ref<FileHandle> &file) {
    if (!file->exists()) throw IOException("File not found: " + file->path());
}
} // namespace

FakeAudio::FakeAudio() : previous_(Vuz::audio) {
    Vuz::audio = this;
}
FakeAudio::~FakeAudio() {
    Vuz::audio = previous_;
}

Ref<AudioDevice> FakeAudio::newAudioDevice(int, bool) {
    throw UnsupportedException("No audio devices in tests");
}
Ref<AudioRecorder> FakeAudio::newAudioRecorder(int, bool) {
    throw UnsupportedException("No recorders in tests");
}

Ref<Sound> FakeAudio::newSound(const Ref<FileHandle> &file) {
    // Checked before anything is made, so a missing file throws and adds nothing to the list.
    requireFile(file);
    auto sound = std::make_shared<FakeSound>(file->path(), ThreadUtils::getCurrentThreadName());
    std::lock_guard guard(lock_);
    sounds_.push_back(sound);
    return sound;
}

Ref<Music> FakeAudio::newMusic(const Ref<FileHandle> &file) {
    requireFile(file);
    auto music = std::make_shared<FakeMusic>(file->path(), ThreadUtils::getCurrentThreadName());
    std::lock_guard guard(lock_);
    tracks_.push_back(music);
    return music;
}

std::vector<Ref<FakeSound>> FakeAudio::sounds() {
    std::lock_guard guard(lock_);
    return sounds_;
}

std::vector<Ref<FakeMusic>> FakeAudio::tracks() {
    std::lock_guard guard(lock_);
    return tracks_;
}

} // namespace vuz::test
