#pragma once
// What every platform's Application shares: the level filter in front of the logging sink, the queue of tasks
// handed to the main thread, and the list of lifecycle listeners, walked on a copy so that a listener may
// register or unregister (or wait on a thread that does) while it is being called. The platform adds the
// services, the frame loop and the lifecycle calls on the application listener.

#include <atomic>
#include <mutex>
#include <vector>

#include "vuz/Application.h"

namespace vuz {

class AbstractApplication : public Application {
public:
    explicit AbstractApplication(Ref<ApplicationListener> listener, int logLevel = LOG_DEBUG);

    // Services: the listener given at construction and the Vuz slots.
    Ref<ApplicationListener> getApplicationListener() override { return listener_; }
    Graphics *getGraphics() override;
    Audio *getAudio() override;
    Input *getInput() override;
    Files *getFiles() override;
    Net *getNet() override;

    // Logging
    void log(const std::string &tag, const std::string &message) override;
    void log(const std::string &tag, const std::string &message, std::exception_ptr exception) override;
    void error(const std::string &tag, const std::string &message) override;
    void error(const std::string &tag, const std::string &message, std::exception_ptr exception) override;
    void debug(const std::string &tag, const std::string &message) override;
    void debug(const std::string &tag, const std::string &message, std::exception_ptr exception) override;
    void setLogLevel(int level) override { logLevel_ = level; }
    int getLogLevel() override { return logLevel_; }
    void setApplicationLogger(const Ref<ApplicationLogger> &logger) override;
    Ref<ApplicationLogger> getApplicationLogger() override;

    // Hand-over and lifecycle list
    // Appends the task under the queue's lock, then asks the graphics service (when there is one) for a frame.
    void postRunnable(Runnable runnable) override;
    void addLifecycleListener(const Ref<LifecycleListener> &listener) override;
    void removeLifecycleListener(const Ref<LifecycleListener> &listener) override;

    // The frame's update step, on the main thread: runs the tasks posted before it, in posting order; one that
    // throws is reported at error level and the next one runs. Tasks posted meanwhile wait for the next frame.
    // Returns how many ran.
    int processRunnables();
    // Calls every lifecycle listener's pause or resume, in registration order.
    void pauseLifecycleListeners();
    void resumeLifecycleListeners();
    // The registered lifecycle listeners, in registration order.
    std::vector<Ref<LifecycleListener>> getLifecycleListeners();

private:
    const Ref<ApplicationListener> listener_;
    std::atomic<int> logLevel_;
    std::mutex loggerLock_;
    Ref<ApplicationLogger> logger_;
    std::mutex runnablesLock_;
    std::vector<Runnable> runnables_;
    std::mutex lifecycleLock_;
    std::vector<Ref<LifecycleListener>> lifecycleListeners_;
};

} // namespace vuz
