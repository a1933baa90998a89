#include "support/RecordingApplication.h"

#include <algorithm>

#include "vuz/LifecycleListener.h"
#include "vuz/Vuz.h"
#include "vuz/utils/Exceptions.h"

namespace vuz::test {

RecordingApplication::RecordingApplication(int level) : level_(level), previous_(Vuz::app) { Vuz::app = this; }

RecordingApplication::~RecordingApplication() { Vuz::app = previous_; }

void RecordingApplication::record(const char *kind, int threshold, const std::string &tag, const std::string &message,
                                  std::exception_ptr exception) {
    if (level_ < threshold) return;
    std::lock_guard lock(mutex_);
    lines_.push_back({kind, tag, message, exception ? describeException(exception) : ""});
}

void RecordingApplication::log(const std::string &tag, const std::string &message) {
    record("info", LOG_INFO, tag, message, nullptr);
}
void RecordingApplication::log(const std::string &tag, const std::string &message, std::exception_ptr exception) {
    record("info", LOG_INFO, tag, message, exception);
}
void RecordingApplication::error(const std::string &tag, const std::string &message) {
    record("error", LOG_ERROR, tag, message, nullptr);
}
void RecordingApplication::error(const std::string &tag, const std::string &message, std::exception_ptr exception) {
    record("error", LOG_ERROR, tag, message, exception);
}
void RecordingApplication::debug(const std::string &tag, const std::string &message) {
    record("debug", LOG_DEBUG, tag, message, nullptr);
}
void RecordingApplication::debug(const std::string &tag, const std::string &message, std::exception_ptr exception) {
    record("debug", LOG_DEBUG, tag, message, exception);
}

void RecordingApplication::postRunnable(Runnable runnable) {
    {
        std::lock_guard lock(mutex_);
        runnables_.push_back(std::move(runnable));
        postedCount_++;
    }
    posted_.notify_all();
}

int RecordingApplication::runPending() {
    std::vector<Runnable> batch;
    {
        std::lock_guard lock(mutex_);
        batch.swap(runnables_);
    }
    for (auto &r : batch) {
        try {
            r();
        } catch (...) {
            error("RecordingApplication", "runnable failed", std::current_exception());
        }
    }
    return static_cast<int>(batch.size());
}

bool RecordingApplication::waitForPosted(int count, std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    return posted_.wait_for(lock, timeout, [&] { return postedCount_ >= count; });
}

int RecordingApplication::postedCount() {
    std::lock_guard lock(mutex_);
    return postedCount_;
}

void RecordingApplication::addLifecycleListener(const Ref<LifecycleListener> &listener) {
    std::lock_guard lock(listenerMutex_);
    listeners_.push_back(listener);
}

void RecordingApplication::removeLifecycleListener(const Ref<LifecycleListener> &listener) {
    std::lock_guard lock(listenerMutex_);
    auto it = std::find(listeners_.begin(), listeners_.end(), listener);
    if (it != listeners_.end()) listeners_.erase(it);
}

std::vector<Ref<LifecycleListener>> RecordingApplication::listeners() {
    std::lock_guard lock(listenerMutex_);
    return listeners_;
}

void RecordingApplication::pauseListeners() {
    for (auto &l : listeners()) l->pause();
}

void RecordingApplication::resumeListeners() {
    for (auto &l : listeners()) l->resume();
}

std::vector<RecordingApplication::Line> RecordingApplication::lines() {
    std::lock_guard lock(mutex_);
    return lines_;
}

} // namespace vuz::test
