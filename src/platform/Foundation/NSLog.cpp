/*
 * Writes log lines to the installed sink, or to standard error when there is none, one at a time
 * under a single mutex.
 */
#include "platform/Foundation/NSLog.h"

#include <cstdio>
#include <mutex>

namespace platform {

namespace {
std::mutex &logLock() {
    static std::mutex mutex;
    return mutex;
}
NSLogSink &logSink() {
    static NSLogSink current;
    return current;
}
} // namespace

void NSLog(const std::string &line) {
    std::lock_guard guard(logLock());
    if (logSink()) {
        // Runs with the lock held, so a sink must not call NSLog or setNSLogSink itself: the mutex
        // is not recursive.
        logSink()(line);
        return;
    }
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
}

NSLogSink setNSLogSink(NSLogSink replacement) {
    std::lock_guard guard(logLock());
    NSLogSink previous = std::move(logSink());
    logSink() = std::move(replacement);
    return previous;
}

} // namespace platform
