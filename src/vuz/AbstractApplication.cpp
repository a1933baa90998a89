/*
 * Implements the parts of an application that several threads may touch: logging, posted tasks and
 * lifecycle listeners. The logger, the task queue and the listener list each have their own mutex,
 * held only while that member is read or changed. Loggers, tasks and listeners are called after it
 * is released, so they may call back into the application. The service getters read the shared
 * slots anew on each call.
 */
#include "vuz/AbstractApplication.h"

#include <algorithm>

#include "vuz/ApplicationLogger.h"
#include "vuz/Graphics.h"
#include "vuz/LifecycleListener.h"
#include "vuz/Vuz.h"

namespace vuz {

AbstractApplication::AbstractApplication(Ref<ApplicationListener> listener, int logLevel)
    : listener_(std::move(listener)), logLevel_(logLevel) {}

Graphics *AbstractApplication::getGraphics() {
    return Vuz::graphics;
}
Audio *AbstractApplication::getAudio() {
    return Vuz::audio;
}
Input *AbstractApplication::getInput() {
    return Vuz::input;
}
Files *AbstractApplication::getFiles() {
    return Vuz::files;
}
Net *AbstractApplication::getNet() {
    return Vuz::net;
}

namespace {

// Passes a message on to the sink when the level reaches the kind's threshold.
template <class Write> void admit(AbstractApplication &app, int threshold, Write write) {
    // Checked first, so a filtered message never takes the logger's lock.
    if (app.getLogLevel() < threshold) return;
    // The local reference is what gets called, even if another thread sets a different logger
    // meanwhile. Without a logger the message is dropped.
    if (Ref<ApplicationLogger> logger = app.getApplicationLogger()) write(*logger);
}

} // namespace

void AbstractApplication::log(const std::string &tag, const std::string &message) {
    admit(*this, LOG_INFO, [&](ApplicationLogger &logger) { logger.log(tag, message); });
}
void AbstractApplication::log(const std::string &tag, const std::string &message, std::exception_ptr exception) {
    admit(*this, LOG_INFO, [&](ApplicationLogger &logger) { logger.log(tag, message, exception); });
}
void AbstractApplication::error(const std::string &tag, const std::string &message) {
    admit(*this, LOG_ERROR, [&](ApplicationLogger &logger) { logger.error(tag, message); });
}
void AbstractApplication::error(const std::string &tag, const std::string &message, std::exception_ptr exception) {
    admit(*this, LOG_ERROR, [&](ApplicationLogger &logger) { logger.error(tag, message, exception); });
}
void AbstractApplication::debug(const std::string &tag, const std::string &message) {
    admit(*this, LOG_DEBUG, [&](ApplicationLogger &logger) { logger.debug(tag, message); });
}
void AbstractApplication::debug(const std::string &tag, const std::string &message, std::exception_ptr exception) {
    admit(*this, LOG_DEBUG, [&](ApplicationLogger &logger) { logger.debug(tag, message, exception); });
}

void AbstractApplication::setApplicationLogger(const Ref<ApplicationLogger> &logger) {
    std::lock_guard lock(loggerLock_);
    logger_ = logger;
}

Ref<ApplicationLogger> AbstractApplication::getApplicationLogger() {
    std::lock_guard lock(loggerLock_);
    return logger_;
}

void AbstractApplication::postRunnable(Runnable runnable) {
    {
        std::lock_guard lock(runnablesLock_);
        runnables_.push_back(std::move(runnable));
    }
    // Asked for only after the task is queued, so that the requested frame can find it.
    if (Vuz::graphics) Vuz::graphics->requestRendering();
}

int AbstractApplication::processRunnables() {
    std::vector<Runnable> due;
    {
        std::lock_guard lock(runnablesLock_);
        // Swapping empties the queue in one step and lets the tasks run unlocked. A task that
        // posts another would otherwise lock a mutex its own thread holds. If three tasks are due
        // and one posts a fourth, this call runs three and the fourth stays queued.
        due.swap(runnables_);
    }
    for (Runnable &task : due) {
        try {
            task();
        } catch (...) {
            // Caught for each task, so one failure does not lose the rest of the batch, which has
            // already left the queue. The report passes the level filter like any other message.
            error("Application", "A posted task failed", std::current_exception());
        }
    }
    // Tasks that threw are counted too.
    return static_cast<int>(due.size());
}

void AbstractApplication::addLifecycleListener(const Ref<LifecycleListener> &listener) {
    std::lock_guard lock(lifecycleLock_);
    lifecycleListeners_.push_back(listener);
}

void AbstractApplication::removeLifecycleListener(const Ref<LifecycleListener> &listener) {
    std::lock_guard lock(lifecycleLock_);
    // Only the first match is removed: a listener added twice stays registered once, and an
    // unknown one changes nothing.
    auto found = std::find(lifecycleListeners_.begin(), lifecycleListeners_.end(), listener);
    if (found != lifecycleListeners_.end()) lifecycleListeners_.erase(found);
}

std::vector<Ref<LifecycleListener>> AbstractApplication::getLifecycleListeners() {
    std::lock_guard lock(lifecycleLock_);
    return lifecycleListeners_;
}

void AbstractApplication::pauseLifecycleListeners() {
    // The walk uses a copy, so a listener removed by an earlier one during it is still called this
    // time, and one added during it is not.
    for (const Ref<LifecycleListener> &listener : getLifecycleListeners())
        listener->pause();
}

void AbstractApplication::resumeLifecycleListeners() {
    for (const Ref<LifecycleListener> &listener : getLifecycleListeners())
        listener->resume();
}

} // namespace vuz
