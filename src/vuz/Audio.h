#pragma once

#include "vuz/utils/Object.h"

namespace vuz {

class AudioDevice;
class AudioRecorder;
class FileHandle;
class Music;
class Sound;

// The audio service: makes sounds, music tracks and raw audio devices. The platform implements it and
// publishes it in Vuz::audio; the asset manager's loaders call newSound and newMusic off the main thread.
class Audio {
public:
    virtual ~Audio() = default;
    // Raw sample output and input.
    virtual Ref<AudioDevice> newAudioDevice(int samplingRate, bool isMono) = 0;
    virtual Ref<AudioRecorder> newAudioRecorder(int samplingRate, bool isMono) = 0;
    // A sound loaded wholly into memory, ready for overlapping plays.
    virtual Ref<Sound> newSound(const Ref<FileHandle> &file) = 0;
    // A track streamed from the file.
    virtual Ref<Music> newMusic(const Ref<FileHandle> &file) = 0;
};

} // namespace vuz
