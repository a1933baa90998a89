#pragma once
// The application service: levelled logging, the hand-over of work to the main thread and the lifecycle
// listeners. The platform layer implements it and publishes it in Vuz::app.

#include <exception>
#include <functional>
#include <string>

#include "vuz/utils/Object.h"

namespace vuz {

class LifecycleListener;

using Runnable = std::function<void()>;

class Application {
public:
    static constexpr int LOG_NONE = 0;
    static constexpr int LOG_DEBUG = 3;
    static constexpr int LOG_INFO = 2;
    static constexpr int LOG_ERROR = 1;

    virtual ~Application() = default;

    // Information, error and debug lines, admitted at levels 2, 1 and 3 or above; the exception's trace follows.
    virtual void log(const std::string &tag, const std::string &message) = 0;
    virtual void log(const std::string &tag, const std::string &message, std::exception_ptr exception) = 0;
    virtual void error(const std::string &tag, const std::string &message) = 0;
    virtual void error(const std::string &tag, const std::string &message, std::exception_ptr exception) = 0;
    virtual void debug(const std::string &tag, const std::string &message) = 0;
    virtual void debug(const std::string &tag, const std::string &message, std::exception_ptr exception) = 0;
    virtual void setLogLevel(int level) = 0;
    virtual int getLogLevel() = 0;

    // Queues the runnable for the main thread's next frame; callable from any thread.
    virtual void postRunnable(Runnable runnable) = 0;
    virtual void addLifecycleListener(const Ref<LifecycleListener> &listener) = 0;
    virtual void removeLifecycleListener(const Ref<LifecycleListener> &listener) = 0;
};

} // namespace vuz
