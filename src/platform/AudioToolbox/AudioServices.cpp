/*
 * Passes each sound request to the one installed sink, which the mutex guards against being
 * swapped while it is read.
 */
#include "platform/AudioToolbox/AudioServices.h"

#include <mutex>
#include <utility>

namespace platform {

namespace {

std::mutex lock;
std::function<void(SystemSoundID)> &sink() {
    static std::function<void(SystemSoundID)> installed;
    return installed;
}

} // namespace

void AudioServicesPlaySystemSound(SystemSoundID sound) {
    std::function<void(SystemSoundID)> current;
    {
        std::lock_guard guard(lock);
        current = sink();
    }
    // Called on the copy after the lock is released, so a sink may itself play a sound or install
    // another sink without a deadlock.
    if (current) current(sound);
}

std::function<void(SystemSoundID)> setSystemSoundSink(std::function<void(SystemSoundID)> next) {
    std::lock_guard guard(lock);
    return std::exchange(sink(), std::move(next));
}

} // namespace platform
