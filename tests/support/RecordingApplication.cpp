/*
 * Swaps the application into Vuz::app on construction and puts the previous one back on
 * destruction, so nested instances must end in reverse order. Log lines go through the base class
 * to a recorder with its own lock. Posted runnables go to the base class's queue and are counted
 * under a second lock, which lets a test wait for posts made on other threads.
 */
#include "support/RecordingApplication.h"

#include "vuz/ApplicationLogger.h"
#include "vuz/LifecycleListener.h"
#include "vuz/Vuz.h"
#include "vuz/utils/Exceptions.h"

namespace vuz::test {

// The sink: keeps each admitted line with its kind.
class RecordingApplication::Recorder : public ApplicationLogger {
public:
    void log(const std::string &tag, const std::string &message) override { add("info", tag, message, nullptr); }
    void log(const std::string &tag, const std::string &message, std::exception_ptr exception) override {
        add("info", tag, message, exception);
    }
    void error(const std::string &tag, const std::string &message) override { add("error", tag, message, nullptr); }
    void error(const std::string &tag, const std::string &message, std::exception_ptr exception) override {
        add("error", tag, message, exception);
    }
    void debug(const std::string &tag, const std::string &message) override { add("debug", tag, message, nullptr); }
    void debug(const std::string &tag, const std::string &message, std::exception_ptr exception) override {
        add("debug", tag, message, exception);
    }

    std::vector<Line> lines() {
        std::lock_guard guard(lock);
        return recorded;
    }

private:
    void add(const char *kind, const std::string &tag, const std::string &message, const std::exception_ptr &e) {
        std::lock_guard guard(lock);
        // The exception is turned into text here, so a kept line does not hold on to the exception
        // itself.
        recorded.push_back({kind, tag, message, e ? describeException(e) : ""});
    }

    std::mutex lock;
    std::vector<Line> recorded;
};

RecordingApplication::RecordingApplication(int level, Ref<ApplicationListener> listener)
    : AbstractApplication(std::move(listener), level), previous_(Vuz::app), recorder_(std::make_shared<Recorder>()) {
    setApplicationLogger(recorder_);
    Vuz::app = this;
}

RecordingApplication::~RecordingApplication() {
    // Disposal comes before Vuz::app is restored, so a listener that looks up the application as
    // it ends still finds this one.
    for (const Ref<LifecycleListener> &listener : getLifecycleListeners())
        listener->dispose();
    Vuz::app = previous_;
}

Ref<Preferences> RecordingApplication::getPreferences(const std::string &) {
    throw UnsupportedException("No preferences in tests");
}

void RecordingApplication::postRunnable(Runnable runnable) {
    // Queued before it is counted, so a test woken by waitForPosted can run what was counted.
    AbstractApplication::postRunnable(std::move(runnable));
    {
        std::lock_guard lock(postedLock_);
        postedCount_++;
    }
    posted_.notify_all();
}

bool RecordingApplication::waitForPosted(int count, std::chrono::milliseconds timeout) {
    std::unique_lock lock(postedLock_);
    // Running the queue does not lower the count: after three posts and a run, waiting for 3
    // returns at once and waiting for 4 needs another post.
    return posted_.wait_for(lock, timeout, [&] { return postedCount_ >= count; });
}

int RecordingApplication::postedCount() {
    std::lock_guard lock(postedLock_);
    return postedCount_;
}

std::vector<RecordingApplication::Line> RecordingApplication::lines() {
    return recorder_->lines();
}

} // namespace vuz::test
