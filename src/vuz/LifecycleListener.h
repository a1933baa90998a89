#pragma once

namespace vuz {

// Told when the application pauses and resumes (and, at termination, pauses once more); engine parts such as
// the timer thread use it to stand still while the application is inactive.
class LifecycleListener {
public:
    virtual ~LifecycleListener() = default;
    virtual void pause() = 0;
    virtual void resume() = 0;
    virtual void dispose() = 0;
};

} // namespace vuz
