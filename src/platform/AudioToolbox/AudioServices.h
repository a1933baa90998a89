#pragma once
// System sounds by number (4095 vibrates a phone). A desktop neither vibrates nor has the system's sounds:
// the stand-in hands each request to a sink, which tests install to see them, and otherwise drops it.

#include <cstdint>
#include <functional>

namespace platform {

using SystemSoundID = uint32_t;
constexpr SystemSoundID kSystemSoundID_Vibrate = 4095;

void AudioServicesPlaySystemSound(SystemSoundID sound);
// Installs a sink (empty: none) and returns the one it replaces.
std::function<void(SystemSoundID)> setSystemSoundSink(std::function<void(SystemSoundID)> sink);

} // namespace platform
