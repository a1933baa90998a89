#pragma once
// Told when a music track stops at its end (or on a decoding error, with successfully false). The sound
// service calls it on its own streaming thread.

namespace platform {

class MusicTrack;

class AVAudioPlayerDelegate {
public:
    virtual ~AVAudioPlayerDelegate() = default;
    virtual void audioPlayerDidFinishPlaying(MusicTrack &player, bool successfully) = 0;
};

} // namespace platform
