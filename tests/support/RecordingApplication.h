#pragma once
// A stand-in application for tests: records every admitted log line, queues posted runnables until the test
// runs them, and keeps lifecycle listeners. While alive it is installed in Vuz::app; when it ends it disposes
// the lifecycle listeners still registered (the timer thread among them), so none outlives it.

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "vuz/AbstractApplication.h"
#include "vuz/utils/Clipboard.h"

namespace vuz::test {

class RecordingApplication : public AbstractApplication {
public:
    struct Line {
        std::string kind; // "info", "error" or "debug"
        std::string tag;
        std::string message;
        std::string exception; // the exception's text form, empty when none
    };

    explicit RecordingApplication(int level = LOG_DEBUG, Ref<ApplicationListener> listener = nullptr);
    ~RecordingApplication() override;

    ApplicationType getType() override { return ApplicationType::HeadlessDesktop; }
    int getVersion() override { return 0; }
    int64_t getManagedHeap() override { return 0; }
    int64_t getNativeHeap() override { return 0; }
    // No stores in tests: an unsupported-operation error.
    Ref<Preferences> getPreferences(const std::string &name) override;
    Clipboard *getClipboard() override { return &clipboard_; }
    void exit() override { exitRequested_ = true; }
    void postRunnable(Runnable runnable) override;

    // Runs every runnable posted so far, as the main thread does at the start of a frame; returns how many.
    int runPending() { return processRunnables(); }
    // Waits until at least count runnables have been posted in all, or the timeout passes.
    bool waitForPosted(int count, std::chrono::milliseconds timeout);
    int postedCount();

    void pauseListeners() { pauseLifecycleListeners(); }
    void resumeListeners() { resumeLifecycleListeners(); }
    std::vector<Ref<LifecycleListener>> listeners() { return getLifecycleListeners(); }

    std::vector<Line> lines();
    bool exitRequested() const { return exitRequested_; }

private:
    class Recorder;
    class MemoryClipboard : public Clipboard {
    public:
        bool hasContents() override { return !contents.empty(); }
        std::string getContents() override { return contents; }
        void setContents(const std::string &content) override { contents = content; }
        std::string contents;
    };

    Application *previous_;
    Ref<Recorder> recorder_;
    MemoryClipboard clipboard_;
    bool exitRequested_ = false;
    std::mutex postedLock_;
    std::condition_variable posted_;
    int postedCount_ = 0;
};

} // namespace vuz::test
