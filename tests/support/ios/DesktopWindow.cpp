#include "support/ios/DesktopWindow.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xutil.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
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

int ignoreError(Display *, XErrorEvent *) {
    return 0;
}

// A connection to the desktop whose requests may name windows another process closes meanwhile (a game that
// ends, a frame the window manager drops): such a request fails (an empty reply) rather than ending the test
// program in Xlib's default error handler.
Display *openDesktop() {
    Display *display = XOpenDisplay(nullptr);
    if (display != nullptr) XSetErrorHandler(ignoreError);
    return display;
}

Picture captureOf(Display *display, ::Window xid) {
    Picture picture;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, xid, &attributes) || attributes.map_state != IsViewable) return picture;
    // What the last frame left there: the server has handled every request sent before.
    XSync(display, False);
    // A window not (or no longer) wholly on the screen cannot be read: no picture, rather than Xlib's exit.
    auto previous = XSetErrorHandler(ignoreError);
    XImage *image = XGetImage(display, xid, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    XSync(display, False);
    XSetErrorHandler(previous);
    if (image == nullptr) return picture;
    picture.width = attributes.width;
    picture.height = attributes.height;
    picture.pixels.reserve(static_cast<size_t>(picture.width) * picture.height);
    for (int y = 0; y < picture.height; y++)
        for (int x = 0; x < picture.width; x++) {
            // A 24-bit screen's pixels read straight from the rows (XGetPixel for each is slow on a large window).
            uint32_t pixel = 0;
            if (image->bits_per_pixel == 32 && image->byte_order == LSBFirst)
                std::memcpy(&pixel, image->data + static_cast<size_t>(y) * image->bytes_per_line + x * 4, 4);
            else
                pixel = static_cast<uint32_t>(XGetPixel(image, x, y));
            picture.pixels.push_back(pixel & 0xFFFFFF);
        }
    XDestroyImage(image);
    return picture;
}

} // namespace

Picture capture(SDL_Window *window) {
    Display *display = nullptr;
    ::Window xid = 0;
    if (!x11Window(window, display, xid)) return {};
    return captureOf(display, xid);
}

Picture capture(unsigned long window) {
    Display *display = openDesktop();
    if (display == nullptr) return {};
    Picture picture = captureOf(display, window);
    XCloseDisplay(display);
    return picture;
}

bool windowSize(unsigned long window, int &width, int &height) {
    Display *display = openDesktop();
    if (display == nullptr) return false;
    XWindowAttributes attributes;
    bool known = XGetWindowAttributes(display, window, &attributes) != 0;
    if (known) {
        width = attributes.width;
        height = attributes.height;
    }
    XCloseDisplay(display);
    return known;
}

bool doubleClickTitleBar(unsigned long window) {
    Display *display = openDesktop();
    if (display == nullptr) return false;
    // The frame is the window manager's window that holds the client, a child of the root; the title bar is the
    // frame's part above the client.
    ::Window root = DefaultRootWindow(display), frame = window, parent = 0, ignored = 0;
    ::Window *children = nullptr;
    unsigned count = 0;
    while (XQueryTree(display, frame, &ignored, &parent, &children, &count) != 0) {
        if (children != nullptr) XFree(children);
        if (parent == root || parent == 0) break;
        frame = parent;
    }
    int clientX = 0, clientY = 0, frameX = 0, frameY = 0;
    ::Window child = 0;
    XWindowAttributes frameAttributes;
    bool placed = frame != window && XGetWindowAttributes(display, frame, &frameAttributes) != 0 &&
                  XTranslateCoordinates(display, window, root, 0, 0, &clientX, &clientY, &child) &&
                  XTranslateCoordinates(display, frame, root, 0, 0, &frameX, &frameY, &child);
    XCloseDisplay(display);
    if (!placed || clientY <= frameY) return false;
    int x = frameX + frameAttributes.width / 2, y = frameY + (clientY - frameY) / 2;
    return xdotool({"mousemove", std::to_string(x), std::to_string(y), "click", "--repeat", "2", "--delay", "80", "1"});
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
    Display *display = openDesktop();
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
    Display *display = openDesktop();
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

bool destroy(unsigned long window) {
    Display *display = openDesktop();
    if (display == nullptr) return false;
    XDestroyWindow(display, window);
    XSync(display, False);
    XCloseDisplay(display);
    return true;
}

bool holdKey(const char *key, bool down) {
    return xdotool({down ? "keydown" : "keyup", key});
}

bool pressKey(const char *key) {
    return xdotool({"key", key});
}

} // namespace vuz::test::desktopwindow
