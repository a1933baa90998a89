#include "support/ios/DesktopWindow.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xutil.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <string>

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

bool canAskSize() {
    return VirtualDisplay::programPath("xdotool").has_value();
}

bool askSize(SDL_Window *window, int width, int height) {
    Display *display = nullptr;
    ::Window xid = 0;
    std::optional<std::string> xdotool = VirtualDisplay::programPath("xdotool");
    if (!xdotool || !x11Window(window, display, xid)) return false;
    std::string id = std::to_string(xid), w = std::to_string(width), h = std::to_string(height);
    const char *argv[] = {xdotool->c_str(), "windowsize", id.c_str(), w.c_str(), h.c_str(), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, xdotool->c_str(), nullptr, nullptr, const_cast<char **>(argv), environ) != 0) return false;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace vuz::test::desktopwindow
