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

// While it lives, the errors of one connection's requests (a window another process closed meanwhile: a game that
// ends, a frame the window manager drops) are dropped, so such a request fails (an empty reply) rather than
// ending the test program in Xlib's default error handler. Every other connection's errors (the game's own, where
// it runs in the program) still reach the handler that was there before, which comes back after.
class QuietErrors {
public:
    explicit QuietErrors(Display *display) : display_(display) {
        quiet_ = display;
        previous_ = XSetErrorHandler(handle);
    }
    ~QuietErrors() {
        // The answers to every request sent meanwhile, errors included, come in while they are dropped.
        XSync(display_, False);
        XSetErrorHandler(previous_);
        quiet_ = nullptr;
    }
    QuietErrors(const QuietErrors &) = delete;
    QuietErrors &operator=(const QuietErrors &) = delete;

private:
    static int handle(Display *display, XErrorEvent *error) {
        return display == quiet_ || previous_ == nullptr ? 0 : previous_(display, error);
    }

    static inline Display *quiet_ = nullptr;
    static inline XErrorHandler previous_ = nullptr;
    Display *display_;
};

// A connection of the test's own to the display DISPLAY names, its errors dropped while it is open.
class Desktop {
public:
    Desktop() : display_(XOpenDisplay(nullptr)) {
        if (display_ != nullptr) quiet_.emplace(display_);
    }
    ~Desktop() {
        quiet_.reset();
        if (display_ != nullptr) XCloseDisplay(display_);
    }
    Desktop(const Desktop &) = delete;
    Desktop &operator=(const Desktop &) = delete;
    Display *get() const { return display_; }

private:
    Display *display_;
    std::optional<QuietErrors> quiet_;
};

// A window not (or no longer) wholly on the screen cannot be read: no picture, with the connection's errors
// dropped meanwhile.
Picture captureOf(Display *display, ::Window xid) {
    Picture picture;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, xid, &attributes) || attributes.map_state != IsViewable) return picture;
    // What the last frame left there: the server has handled every request sent before.
    XSync(display, False);
    XImage *image = XGetImage(display, xid, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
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
    QuietErrors quiet(display);
    return captureOf(display, xid);
}

Picture capture(unsigned long window) {
    Desktop desktop;
    Display *display = desktop.get();
    if (display == nullptr) return {};
    return captureOf(display, window);
}

bool windowSize(unsigned long window, int &width, int &height) {
    Desktop desktop;
    Display *display = desktop.get();
    if (display == nullptr) return false;
    XWindowAttributes attributes;
    bool known = XGetWindowAttributes(display, window, &attributes) != 0;
    if (known) {
        width = attributes.width;
        height = attributes.height;
    }
    return known;
}

bool doubleClickTitleBar(unsigned long window) {
    int clientX = 0, clientY = 0, frameX = 0, frameY = 0;
    XWindowAttributes frameAttributes;
    bool placed = false;
    {
        Desktop desktop;
        Display *display = desktop.get();
        if (display == nullptr) return false;
        // The frame is the window manager's window that holds the client, a child of the root; the title bar is
        // the frame's part above the client.
        ::Window root = DefaultRootWindow(display), frame = window, parent = 0, ignored = 0;
        ::Window *children = nullptr;
        unsigned count = 0;
        while (XQueryTree(display, frame, &ignored, &parent, &children, &count) != 0) {
            if (children != nullptr) XFree(children);
            if (parent == root || parent == 0) break;
            frame = parent;
        }
        ::Window child = 0;
        placed = frame != window && XGetWindowAttributes(display, frame, &frameAttributes) != 0 &&
                 XTranslateCoordinates(display, window, root, 0, 0, &clientX, &clientY, &child) &&
                 XTranslateCoordinates(display, frame, root, 0, 0, &frameX, &frameY, &child);
    }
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
    Desktop desktop;
    Display *display = desktop.get();
    if (display == nullptr) return 0;
    unsigned long found = 0;
    std::vector<unsigned long> clients = cardinals(display, DefaultRootWindow(display), "_NET_CLIENT_LIST");
    for (unsigned long client : clients) {
        std::vector<unsigned long> owner = cardinals(display, client, "_NET_WM_PID");
        if (!owner.empty() && owner.front() == static_cast<unsigned long>(pid)) found = client;
    }
    return found;
}

bool clickAt(unsigned long window, int x, int y) {
    return xdotool(
        {"mousemove", "--window", std::to_string(window), std::to_string(x), std::to_string(y), "click", "1"});
}

bool askClose(unsigned long window) {
    Desktop desktop;
    Display *display = desktop.get();
    if (display == nullptr) return false;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    bool sent = XSendEvent(display, window, False, NoEventMask, &event) != 0;
    return sent;
}

bool destroy(unsigned long window) {
    Desktop desktop;
    Display *display = desktop.get();
    if (display == nullptr) return false;
    XDestroyWindow(display, window);
    return true;
}

bool holdKey(const char *key, bool down) {
    return xdotool({down ? "keydown" : "keyup", key});
}

bool pressKey(const char *key) {
    return xdotool({"key", key});
}

} // namespace vuz::test::desktopwindow
