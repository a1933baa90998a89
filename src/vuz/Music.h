#pragma once

#include "vuz/utils/Disposable.h"
#include "vuz/utils/Object.h"

namespace vuz {

// One music track streamed from its file. A track that cannot be started is reported through
// Application::error and stays stopped.
class Music : public Disposable {
public:
    // Told, through Application::postRunnable and so on the main thread, when a track that does not loop
    // reaches its end.
    class OnCompletionListener {
    public:
        virtual ~OnCompletionListener() = default;
        virtual void onCompletion(const Ref<Music> &music) = 0;
    };

    // Starts, or continues after pause.
    virtual void play() = 0;
    // Keeps the position.
    virtual void pause() = 0;
    // The next play starts from the beginning.
    virtual void stop() = 0;
    virtual bool isPlaying() = 0;
    virtual void setLooping(bool isLooping) = 0;
    virtual bool isLooping() = 0;
    // 0 to 1.
    virtual void setVolume(float volume) = 0;
    virtual float getVolume() = 0;
    // Pan as for Sound, and the volume.
    virtual void setPan(float pan, float volume) = 0;
    // Seconds.
    virtual void setPosition(float position) = 0;
    virtual float getPosition() = 0;
    void dispose() override = 0;
    // Null removes the listener.
    virtual void setOnCompletionListener(const Ref<OnCompletionListener> &listener) = 0;
};

} // namespace vuz
