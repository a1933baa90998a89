#pragma once

namespace vuz {

// Told when the application pauses, resumes and is disposed.
class LifecycleListener {
public:
    virtual ~LifecycleListener() = default;
    virtual void pause() = 0;
    virtual void resume() = 0;
    virtual void dispose() = 0;
};

} // namespace vuz
