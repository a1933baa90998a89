#pragma once
// Thread helpers: the scheduling hint the loaders use, and the names the engine gives its own threads (kept
// whole here, since the system's thread names are cut to 15 characters).

#include <string>

namespace vuz {

class ThreadUtils {
public:
    ThreadUtils() = delete;

    // Lets the scheduler run another thread; returns at once.
    static void yield();
    // Names the calling thread ("main" until a name is given).
    static void setCurrentThreadName(const std::string &name);
    static const std::string &getCurrentThreadName();
};

} // namespace vuz
