#include "support/ios/DesktopWindow.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xutil.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/ios/VirtualDisplay.h"

extern char **environ;

namespace vuz::test::desktopwindow {

namespace {

bool x11Window(SDL_Window *window, Display *&display, ::Window &xid) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    display = info.info.x11.display;
    xid = info.info.x11.window;
    return true;
}

// Runs xdotool with the arguments on the display DISPLAY names; true when it succeeded.
bool xdotool(const std::vector<std::string> &arguments) {
    std::optional<std::string> program = VirtualDisplay::programPath("xdotool");
    if (!program) return false;
    std::vector<char *> argv{program->data()};
    std::vector<std::string> kept = arguments;
    for (std::string &argument : kept)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, program->c_str(), nullptr, nullptr, argv.data(), environ) != 0) return false;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A window property of 32-bit items (a list of windows, a process id); empty when the window has none.
std::vector<unsigned long> cardinals(Display *display, ::Window window, const char *name) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    std::vector<unsigned long> items;
    if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 4096, False, AnyPropertyType, &type,
                           &format, &count, &after, &data) == Success &&
        data != nullptr && format == 32) {
        // Xlib hands 32-bit items as longs.
        auto *values = reinterpret_cast<unsigned long *>(data);
        items.assign(values, values + count);
    }
    if (data != nullptr) XFree(data);
    return items;
}

} // namespace

Picture capture(SDL_Window *window) {
    Picture picture;
    Display *display = nullptr;
    ::Window xid = 0;
    if (!x11Window(window, display, xid)) return picture;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, xid, &attributes)) return picture;
    // What the last frame left there: the server has handled every request sent before.
    XSync(display, False);
    XImage *image = XGetImage(display, xid, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (image == nullptr) return picture;
    picture.width = attributes.width;
    picture.height = attributes.height;
    picture.pixels.reserve(static_cast<size_t>(picture.width) * picture.height);
    for (int y = 0; y < picture.height; y++)
        for (int x = 0; x < picture.width; x++)
            picture.pixels.push_back(static_cast<uint32_t>(XGetPixel(image, x, y) & 0xFFFFFF));
    XDestroyImage(image);
    return picture;
}

size_t differing(const Picture &a, const Picture &b) {
    if (a.width != b.width || a.height != b.height) return std::max(a.pixels.size(), b.pixels.size());
    size_t count = 0;
    for (size_t i = 0; i < a.pixels.size(); i++)
        count += a.pixels[i] != b.pixels[i];
    return count;
}

Picture captureStill(SDL_Window *window) {
    Picture last = capture(window);
    for (int i = 0; i < 50; i++) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        Picture again = capture(window);
        if (differing(again, last) == 0) break;
        last = again;
    }
    return last;
}

bool canAskSize() {
    return VirtualDisplay::programPath("xdotool").has_value();
}

bool askSize(SDL_Window *window, int width, int height) {
    Display *display = nullptr;
    ::Window xid = 0;
    if (!x11Window(window, display, xid)) return false;
    return xdotool({"windowsize", std::to_string(xid), std::to_string(width), std::to_string(height)});
}

unsigned long windowOfProcess(pid_t pid) {
    Display *display = XOpenDisplay(nullptr);
    if (display == nullptr) return 0;
    unsigned long found = 0;
    std::vector<unsigned long> clients = cardinals(display, DefaultRootWindow(display), "_NET_CLIENT_LIST");
    for (unsigned long client : clients) {
        std::vector<unsigned long> owner = cardinals(display, client, "_NET_WM_PID");
        if (!owner.empty() && owner.front() == static_cast<unsigned long>(pid)) found = client;
    }
    XCloseDisplay(display);
    return found;
}

bool clickAt(unsigned long window, int x, int y) {
    return xdotool(
        {"mousemove", "--window", std::to_string(window), std::to_string(x), std::to_string(y), "click", "1"});
}

bool askClose(unsigned long window) {
    Display *display = XOpenDisplay(nullptr);
    if (display == nullptr) return false;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    bool sent = XSendEvent(display, window, False, NoEventMask, &event) != 0;
    XSync(display, False);
    XCloseDisplay(display);
    return sent;
}

} // namespace vuz::test::desktopwindow
