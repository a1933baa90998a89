#pragma once
// A stand-in application for tests: records every admitted log line, queues posted runnables until the test
// runs them, and keeps lifecycle listeners. While alive it is installed in Vuz::app.

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "vuz/Application.h"

namespace vuz::test {

class RecordingApplication : public Application {
public:
    struct Line {
        std::string kind; // "info", "error" or "debug"
        std::string tag;
        std::string message;
        std::string exception; // the exception's text form, empty when none
    };

    explicit RecordingApplication(int level = LOG_DEBUG);
    ~RecordingApplication() override;

    void log(const std::string &tag, const std::string &message) override;
    void log(const std::string &tag, const std::string &message, std::exception_ptr exception) override;
    void error(const std::string &tag, const std::string &message) override;
    void error(const std::string &tag, const std::string &message, std::exception_ptr exception) override;
    void debug(const std::string &tag, const std::string &message) override;
    void debug(const std::string &tag, const std::string &message, std::exception_ptr exception) override;
    void setLogLevel(int level) override { level_ = level; }
    int getLogLevel() override { return level_; }

    void postRunnable(Runnable runnable) override;
    void addLifecycleListener(const Ref<LifecycleListener> &listener) override;
    void removeLifecycleListener(const Ref<LifecycleListener> &listener) override;

    // Runs every runnable posted so far, as the main thread does at the start of a frame; returns how many.
    int runPending();
    // Waits until at least count runnables have been posted in all, or the timeout passes.
    bool waitForPosted(int count, std::chrono::milliseconds timeout);
    int postedCount();

    void pauseListeners();
    void resumeListeners();
    std::vector<Ref<LifecycleListener>> listeners();

    std::vector<Line> lines();

private:
    void record(const char *kind, int threshold, const std::string &tag, const std::string &message,
                std::exception_ptr exception);

    int level_;
    Application *previous_;
    std::mutex mutex_;
    std::condition_variable posted_;
    std::vector<Line> lines_;
    std::vector<Runnable> runnables_;
    int postedCount_ = 0;
    std::mutex listenerMutex_;
    std::vector<Ref<LifecycleListener>> listeners_;
};

} // namespace vuz::test
