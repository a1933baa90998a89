#pragma once
// The engine's audio service on the phone: it sets up the system's sound service once at launch, hands out
// sound effects and music tracks that play through it, and ends audio-session interruptions when the
// application comes back. It has no raw sample output or recording (those give null).

#include "backends/ios/IOSAudio.h"
#include "vuz/utils/Object.h"

namespace vuz {

class IOSApplicationConfiguration;

class IOSAudioService : public Object, public IOSAudio {
public:
    explicit IOSAudioService(Ref<IOSApplicationConfiguration> config);

    Ref<AudioDevice> newAudioDevice(int samplingRate, bool isMono) override;
    Ref<AudioRecorder> newAudioRecorder(int samplingRate, bool isMono) override;
    // From any thread (the asset manager's loaders).
    Ref<Sound> newSound(const Ref<FileHandle> &file) override;
    // The file is opened only by the first play.
    Ref<Music> newMusic(const Ref<FileHandle> &file) override;
    void didBecomeActive() override;
    void willEnterForeground() override;
    void willResignActive() override {}
    void willTerminate() override {}

private:
    void forceEndInterruption();

    Ref<IOSApplicationConfiguration> config_;
};

} // namespace vuz
