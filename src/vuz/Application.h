#pragma once
// The application service, root of the services the platform layer offers: it owns the application listener,
// levelled logging through a replaceable sink, the hand-over of work to the main thread, the preference
// stores and the lifecycle listeners. The platform implements it and publishes it in Vuz::app.

#include <array>
#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <string_view>

#include "vuz/utils/EnumNames.h"
#include "vuz/utils/Object.h"

namespace vuz {

class ApplicationListener;
class ApplicationLogger;
class Audio;
class Clipboard;
class Files;
class Graphics;
class Input;
class LifecycleListener;
class Net;
class Preferences;

using Runnable = std::function<void()>;

class Application {
public:
    // Log levels: a level admits every kind of message whose threshold it reaches (errors 1, information 2,
    // debug 3).
    static constexpr int LOG_NONE = 0;
    static constexpr int LOG_DEBUG = 3;
    static constexpr int LOG_INFO = 2;
    static constexpr int LOG_ERROR = 1;

    enum class ApplicationType { Android, Desktop, HeadlessDesktop, Embedded, WebGL, iOS };

    virtual ~Application() = default;

    // The services; each is the same object as the matching Vuz slot.
    virtual Ref<ApplicationListener> getApplicationListener() = 0;
    virtual Graphics *getGraphics() = 0;
    virtual Audio *getAudio() = 0;
    virtual Input *getInput() = 0;
    virtual Files *getFiles() = 0;
    virtual Net *getNet() = 0;

    // Information, error and debug lines, admitted at levels 2, 1 and 3 or above; the exception's trace follows.
    virtual void log(const std::string &tag, const std::string &message) = 0;
    virtual void log(const std::string &tag, const std::string &message, std::exception_ptr exception) = 0;
    virtual void error(const std::string &tag, const std::string &message) = 0;
    virtual void error(const std::string &tag, const std::string &message, std::exception_ptr exception) = 0;
    virtual void debug(const std::string &tag, const std::string &message) = 0;
    virtual void debug(const std::string &tag, const std::string &message, std::exception_ptr exception) = 0;
    // Takes effect from the next call.
    virtual void setLogLevel(int level) = 0;
    virtual int getLogLevel() = 0;
    // The sink of admitted messages; it does not filter by itself.
    virtual void setApplicationLogger(const Ref<ApplicationLogger> &logger) = 0;
    virtual Ref<ApplicationLogger> getApplicationLogger() = 0;

    // The platform.
    virtual ApplicationType getType() = 0;
    virtual int getVersion() = 0;
    // Bytes in use on the object heap and by native allocations.
    virtual int64_t getManagedHeap() = 0;
    virtual int64_t getNativeHeap() = 0;
    // The same name always addresses the same stored data.
    virtual Ref<Preferences> getPreferences(const std::string &name) = 0;
    virtual Clipboard *getClipboard() = 0;

    // Queues the runnable for the main thread's next frame; callable from any thread.
    virtual void postRunnable(Runnable runnable) = 0;
    // Ends the application process.
    virtual void exit() = 0;
    // Callable from any thread; removal is by identity.
    virtual void addLifecycleListener(const Ref<LifecycleListener> &listener) = 0;
    virtual void removeLifecycleListener(const Ref<LifecycleListener> &listener) = 0;
};

template <> struct EnumNames<Application::ApplicationType> {
    static constexpr std::string_view type = "vuz::Application::ApplicationType";
    static constexpr std::array<std::string_view, 6> names{"Android",  "Desktop", "HeadlessDesktop",
                                                           "Embedded", "WebGL",   "iOS"};
};

} // namespace vuz
