/*
 * Keeps the whole name in a thread-local string, so reading it needs no lock, and gives the system
 * a shortened copy.
 */
#include "vuz/utils/async/ThreadUtils.h"

#include <pthread.h>
#include <thread>

namespace vuz {

namespace {
thread_local std::string currentName = "main";
}

void ThreadUtils::yield() {
    std::this_thread::yield();
}

void ThreadUtils::setCurrentThreadName(const std::string &name) {
    currentName = name;
    // Linux refuses a longer name with ERANGE instead of cutting it.
    pthread_setname_np(pthread_self(), name.substr(0, 15).c_str());
}

const std::string &ThreadUtils::getCurrentThreadName() {
    return currentName;
}

} // namespace vuz
