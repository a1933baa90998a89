#pragma once
// The platform's audio service: the engine's Audio plus the application's lifecycle, which it hears before
// graphics does.

#include "vuz/Audio.h"

namespace vuz {

class IOSAudio : public Audio {
public:
    virtual void didBecomeActive() = 0;
    virtual void willEnterForeground() = 0;
    virtual void willResignActive() = 0;
    virtual void willTerminate() = 0;
};

} // namespace vuz
