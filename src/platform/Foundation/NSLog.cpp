#include "platform/Foundation/NSLog.h"

#include <cstdio>
#include <mutex>

namespace platform {

namespace {
std::mutex &lock() {
    static std::mutex mutex;
    return mutex;
}
NSLogSink &sink() {
    static NSLogSink current;
    return current;
}
} // namespace

void NSLog(const std::string &line) {
    std::lock_guard guard(lock());
    if (sink()) {
        sink()(line);
        return;
    }
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
}

NSLogSink setNSLogSink(NSLogSink replacement) {
    std::lock_guard guard(lock());
    NSLogSink previous = std::move(sink());
    sink() = std::move(replacement);
    return previous;
}

} // namespace platform
