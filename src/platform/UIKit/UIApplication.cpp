#include "platform/UIKit/UIApplication.h"

#include <SDL.h>
#include <SDL_syswm.h>
// Xlib names a macro None, which the text fields' settings use as an enumerator.
#undef None
#include <poll.h>
#include <spawn.h>
#include <sys/eventfd.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cerrno>
#include <cstring>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/Foundation/NSLog.h"
#include "platform/GLKit/GLKViewController.h"
#include "platform/MessageUI/MFMailComposeViewController.h"
#include "platform/UIKit/SimulatedDevice.h"
#include "platform/UIKit/SystemViewController.h"
#include "platform/UIKit/UIApplicationDelegate.h"
#include "platform/UIKit/UIApplicationInput.h"
#include "platform/UIKit/UIWindow.h"

namespace platform {

namespace {

UIApplication *shared = nullptr;

// Other threads wake the main loop through a counter of its own, which its wait watches beside the display's
// connection. SDL's own wake-up of a waiting SDL_WaitEventTimeout (an event pushed from another thread) sends a
// message to one of the application's windows on a connection of its own, and a window the main thread destroys
// while that message is on its way ends the process in Xlib's error handler.
int wakeCounter() {
    static int counter = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    return counter;
}

// From any thread.
void wakeMainLoop() {
    uint64_t one = 1;
    // A counter at its limit already wakes the loop.
    (void)!write(wakeCounter(), &one, sizeof one);
}

// The connection the desktop's events come in on, or -1 (off-screen, or before the window opens).
int displayConnection(const std::shared_ptr<UIWindow> &window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || window->nativeWindow() == nullptr || !SDL_GetWindowWMInfo(window->nativeWindow(), &info) ||
        info.subsystem != SDL_SYSWM_X11)
        return -1;
    return ConnectionNumber(info.info.x11.display);
}

// Waits up to the timeout for a desktop event or a wake; true with an event.
bool waitEvent(SDL_Event &event, const std::shared_ptr<UIWindow> &window, int timeoutMillis) {
    // Polling reads what the connection holds and sends what waits to go, so the connection is idle until the
    // server writes again.
    if (SDL_PollEvent(&event) != 0) return true;
    pollfd watched[2] = {{wakeCounter(), POLLIN, 0}, {displayConnection(window), POLLIN, 0}};
    poll(watched, watched[1].fd >= 0 ? 2 : 1, timeoutMillis);
    uint64_t count = 0;
    (void)!read(wakeCounter(), &count, sizeof count);
    return SDL_PollEvent(&event) != 0;
}

// The mailto: addresses that no desktop program took, from the openers' threads to the main thread.
struct UnopenedMail {
    std::mutex lock;
    std::vector<std::string> addresses;
};

UnopenedMail &unopenedMail() {
    static UnopenedMail mail;
    return mail;
}

std::string schemeOf(const std::string &url) {
    std::string scheme = url.substr(0, url.find(':'));
    for (char &c : scheme)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return scheme;
}

// One line for an address that no desktop program opened; from any thread.
void logUnopened(const std::string &url, const std::string &reason) {
    NSLog("openURL failed: " + reason + " for " + url);
}

GLKViewController *frameController(const std::shared_ptr<UIWindow> &window) {
    return window != nullptr ? dynamic_cast<GLKViewController *>(window->rootViewController().get()) : nullptr;
}

// HOME as the game was started with it, before the application's own folder took its place; unset when it had
// none. Programs the game starts run with it, so that the player's browser finds the player's own profile.
struct StartedHome {
    bool replaced = false;
    std::optional<std::string> home;
};

StartedHome &startedHome() {
    static StartedHome started;
    return started;
}

// The display named (null or empty: none) in quotes and why no X connection to it can be made. A server that
// refuses its clients says why on the error output itself; the display library keeps the reason from us.
std::string displayFailure(const char *name) {
    if (name == nullptr || *name == 0) return "(DISPLAY is not set)";
    int screen = 0;
    errno = 0;
    xcb_connection_t *connection = xcb_connect(name, &screen);
    int error = errno, code = xcb_connection_has_error(connection);
    xcb_disconnect(connection);
    std::string reason = code == XCB_CONN_CLOSED_PARSE_ERR        ? "not a display name"
                         : code == XCB_CONN_CLOSED_INVALID_SCREEN ? "the server has no such screen"
                         : code == XCB_CONN_ERROR && error != 0   ? std::strerror(error)
                         : code != 0                              ? "the connection failed"
                                                                  : "opened, but the video driver failed on it";
    return "\"" + std::string(name) + "\" (DISPLAY): " + reason;
}

} // namespace

UIApplication::UIApplication(std::shared_ptr<UIApplicationDelegate> delegate)
    : delegate_(std::move(delegate)), input_(std::make_unique<InputRouting>()) {
    if (shared != nullptr) throw std::logic_error("Only one UIApplication may exist at a time");
    // A driver asked for is taken as given. Otherwise the game opens the display DISPLAY names or none: left to
    // itself, SDL would go on to draw off-screen, without a word, where that display fails to open.
    const char *asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    const char *named = std::getenv("DISPLAY");
    bool choose = asked == nullptr || *asked == 0;
    std::string wanted = !choose ? asked : named != nullptr && *named != 0 ? "x11" : "offscreen";
    if (choose) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, wanted.c_str());
        if (wanted == "offscreen") std::fprintf(stderr, "No display (DISPLAY is not set): drawing off-screen\n");
    }
    bool opened = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    // The next application chooses afresh.
    if (choose) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if (!opened)
        throw DisplayError(wanted == "x11" ? "Cannot open the display " + displayFailure(named)
                                           : "Cannot start the video driver \"" + wanted + "\": " + SDL_GetError());
    // Only the keys pressed while a window of the application has the keyboard reach it.
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    SDL_SetEventFilter(InputRouting::heldKeyFilter, input_.get());
    // A desktop's work area bounds the default device, so no part of the game opens off-screen.
    const char *driver = SDL_GetCurrentVideoDriver();
    SDL_Rect usable;
    if (driver != nullptr && std::string_view(driver) != "offscreen" && std::string_view(driver) != "dummy" &&
        SDL_GetDisplayUsableBounds(0, &usable) == 0)
        SimulatedDevice::fitDefault(usable.w, usable.h);
    shared = this;
}

UIApplication::~UIApplication() {
    shared = nullptr;
    // The window belongs to SDL's video; it goes before video does.
    if (delegate_ != nullptr) delegate_->setWindow(nullptr);
    delegate_.reset();
    SystemViewController::closeWindows();
    SDL_SetEventFilter(nullptr, nullptr);
    SDL_EventState(SDL_SYSWMEVENT, SDL_DISABLE);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_Quit();
}

void UIApplication::setVideoDriver(const char *driver) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, driver != nullptr ? driver : "");
}

void UIApplication::enterSandbox() {
    namespace fs = std::filesystem;
    fs::path base;
    if (const char *data = std::getenv("XDG_DATA_HOME"); data != nullptr && *data == '/')
        base = data;
    else if (const char *home = std::getenv("HOME"); home != nullptr && *home != 0)
        base = fs::path(home) / ".local" / "share";
    else
        return;
    fs::path sandbox = base / "zerel";
    std::error_code error;
    fs::create_directories(sandbox, error);
    const char *home = std::getenv("HOME");
    startedHome() = StartedHome{true, home != nullptr ? std::optional<std::string>(home) : std::nullopt};
    setenv("HOME", sandbox.c_str(), 1);
}

std::vector<std::string> UIApplication::startedEnvironment() {
    std::vector<std::string> variables;
    const StartedHome &started = startedHome();
    for (char **entry = environ; *entry != nullptr; entry++) {
        if (started.replaced && std::string_view(*entry).starts_with("HOME=")) continue;
        variables.emplace_back(*entry);
    }
    if (started.replaced && started.home) variables.push_back("HOME=" + *started.home);
    return variables;
}

UIApplication *UIApplication::sharedApplication() {
    return shared;
}

std::shared_ptr<UIWindow> UIApplication::keyWindow() const {
    return delegate_ != nullptr ? delegate_->window() : nullptr;
}

void UIApplication::setIdleTimerDisabled(bool disabled) {
    idleTimerDisabled_ = disabled;
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
    if (disabled)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}

CGRect UIApplication::statusBarFrame() const {
    std::shared_ptr<UIWindow> window = keyWindow();
    // Hidden until a root view controller says otherwise, as the application's settings ask.
    if (window == nullptr || window->rootViewController() == nullptr ||
        window->rootViewController()->prefersStatusBarHidden())
        return CGRectMake(0, 0, 0, 0);
    return CGRectMake(0, 0, window->frame().size.width, SimulatedDevice::current().statusBarHeight);
}

UIInterfaceOrientation UIApplication::statusBarOrientation() const {
    std::shared_ptr<UIWindow> window = keyWindow();
    if (window == nullptr || window->frame().size.height >= window->frame().size.width)
        return UIInterfaceOrientationPortrait;
    return UIInterfaceOrientationLandscapeRight;
}

bool UIApplication::canOpenURL(const std::string &url) const {
    // Not an address at all: blanks and control characters never stand in one.
    for (char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F) return false;
    if (url.find(':') == std::string::npos) return false;
    std::string scheme = schemeOf(url);
    return scheme == "http" || scheme == "https" || scheme == "mailto";
}

bool UIApplication::openURL(const std::string &url) {
    if (!canOpenURL(url)) return false;
    // A phone always has a mail program; a desktop may have none, and then the system's own composer takes
    // the address.
    bool mail = schemeOf(url) == "mailto" && MFMailComposeViewController::canSendMail();
    if (urlOpener_) {
        if (urlOpener_(url)) return true;
        logUnopened(url, "the opener failed");
        if (mail) composeMail(url);
        return mail;
    }
    // The desktop's opener by name from PATH, the address its one argument: no shell sees it.
    const char *opener = "xdg-open";
    char *const argv[] = {const_cast<char *>(opener), const_cast<char *>(url.c_str()), nullptr};
    std::vector<std::string> variables = startedEnvironment();
    std::vector<char *> envp;
    for (std::string &variable : variables)
        envp.push_back(variable.data());
    envp.push_back(nullptr);
    pid_t pid = 0;
    if (int error = posix_spawnp(&pid, opener, nullptr, nullptr, argv, envp.data()); error != 0) {
        logUnopened(url, std::string("cannot start xdg-open: ") + std::strerror(error));
        if (mail) composeMail(url);
        return mail;
    }
    // Without a desktop environment the opener runs the browser itself until it is closed: reap it on a
    // thread of its own, so the game's frames go on meanwhile. It fails when no program takes the address.
    std::thread([pid, mail, url] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return;
        logUnopened(url, WIFEXITED(status) ? "xdg-open exited with status " + std::to_string(WEXITSTATUS(status))
                                           : "xdg-open ended by signal " + std::to_string(WTERMSIG(status)));
        if (!mail) return;
        {
            std::lock_guard guard(unopenedMail().lock);
            unopenedMail().addresses.push_back(url);
        }
        wakeMainLoop();
    }).detach();
    return true;
}

void UIApplication::composeMail(const std::string &url) {
    std::shared_ptr<UIWindow> window = keyWindow();
    UIViewController *top = window != nullptr ? window->rootViewController().get() : nullptr;
    if (top == nullptr) return;
    // Over whatever is shown already.
    while (top->presentedViewController() != nullptr)
        top = top->presentedViewController().get();
    top->presentViewController(MFMailComposeViewController::composerForAddress(url), true, nullptr);
}

bool UIApplication::launch() {
    bool launched = delegate_->didFinishLaunching(*this);
    active_ = true;
    delegate_->didBecomeActive(*this);
    return launched;
}

void UIApplication::resignActive() {
    active_ = false;
    delegate_->willResignActive(*this);
}

void UIApplication::becomeActive() {
    active_ = true;
    delegate_->didBecomeActive(*this);
}

void UIApplication::enterForeground() {
    background_ = false;
    delegate_->willEnterForeground(*this);
}

void UIApplication::terminate() {
    if (terminated_) throw std::logic_error("The application has already terminated");
    terminated_ = true;
    delegate_->willTerminate(*this);
}

void UIApplication::handleEvents(bool wait, int timeoutMillis) {
    SDL_Event event;
    bool have = wait ? waitEvent(event, keyWindow(), std::max(timeoutMillis, 1)) : SDL_PollEvent(&event) != 0;
    while (have) {
        if (SystemViewController::route(event)) {
            // A view the system shows over the application took it.
        } else if (event.type == SDL_QUIT) {
            quit_ = true;
        } else if (event.type == SDL_WINDOWEVENT) {
            std::shared_ptr<UIWindow> window = keyWindow();
            switch (event.window.event) {
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                if (window != nullptr && event.window.windowID == window->nativeWindowId()) {
                    double scale = window->contentScaleFactor();
                    window->resize(CGSize{event.window.data1 / scale, event.window.data2 / scale});
                }
                break;
            case SDL_WINDOWEVENT_CLOSE:
                // With a system view's window open too, closing the application's window posts no quit.
                if (window != nullptr && event.window.windowID == window->nativeWindowId()) quit_ = true;
                break;
            case SDL_WINDOWEVENT_MINIMIZED:
                if (active_) resignActive();
                background_ = true;
                break;
            case SDL_WINDOWEVENT_RESTORED:
                if (background_) enterForeground();
                if (!active_) becomeActive();
                break;
            default:
                break;
            }
        } else {
            std::shared_ptr<UIWindow> window = keyWindow();
            input_->route(event, window.get());
        }
        have = SDL_PollEvent(&event) != 0;
    }
    std::vector<std::string> unopened;
    {
        std::lock_guard guard(unopenedMail().lock);
        unopened.swap(unopenedMail().addresses);
    }
    for (const std::string &url : unopened)
        composeMail(url);
}

void UIApplication::runFrame() {
    handleEvents(false, 0);
    std::shared_ptr<UIWindow> window = keyWindow();
    if (window != nullptr) window->layoutIfNeeded();
    if (GLKViewController *controller = frameController(window)) controller->displayFrame();
    SystemViewController::displayShown();
}

int UIApplication::run() {
    using Clock = std::chrono::steady_clock;
    if (!launch()) return EXIT_FAILURE;
    Clock::time_point next = Clock::now();
    while (!quit_) {
        GLKViewController *controller = frameController(keyWindow());
        if (controller == nullptr || controller->isPaused()) {
            handleEvents(true, 100);
            if (std::shared_ptr<UIWindow> window = keyWindow()) window->layoutIfNeeded();
            SystemViewController::displayShown();
            next = Clock::now();
            continue;
        }
        runFrame();
        next += std::chrono::nanoseconds(1000000000 / std::max(1, controller->preferredFramesPerSecond()));
        Clock::time_point now = Clock::now();
        if (next < now) next = now;
        while (now < next && !quit_) {
            auto remaining = std::chrono::duration_cast<std::chrono::milliseconds>(next - now).count();
            handleEvents(true, static_cast<int>(remaining));
            now = Clock::now();
        }
    }
    terminate();
    return EXIT_SUCCESS;
}

void UIApplication::quit() {
    quit_ = true;
    wake();
}

void UIApplication::wake() {
    wakeMainLoop();
}

int UIApplicationMain(std::shared_ptr<UIApplicationDelegate> delegate) {
    UIApplication::enterSandbox();
    std::optional<UIApplication> application;
    try {
        application.emplace(std::move(delegate));
    } catch (const UIApplication::DisplayError &error) {
        std::fprintf(stderr, "%s\n", error.what());
        return EXIT_FAILURE;
    }
    return application->run();
}

} // namespace platform
