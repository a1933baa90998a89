#pragma once
// The shared accelerometer: it sends samples (in units of gravity) to its delegate at its update interval. A
// desktop has no such sensor, so samples come only from the system's side (a test).

#include <memory>

namespace platform {

class UIAccelerometer;

struct UIAcceleration {
    double x = 0, y = 0, z = 0;
    double timestamp = 0;
};

class UIAccelerometerDelegate {
public:
    virtual ~UIAccelerometerDelegate() = default;
    virtual void didAccelerate(UIAccelerometer &accelerometer, const UIAcceleration &acceleration) = 0;
};

class UIAccelerometer {
public:
    static UIAccelerometer &sharedAccelerometer();
    // Kept for as long as it is the delegate.
    void setDelegate(std::shared_ptr<UIAccelerometerDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::shared_ptr<UIAccelerometerDelegate> &delegate() const { return delegate_; }
    double updateInterval = 0;

    // The system's side: a sample arrives.
    void deliver(const UIAcceleration &acceleration);

private:
    std::shared_ptr<UIAccelerometerDelegate> delegate_;
};

} // namespace platform
