#pragma once
// The desktop's side of the application's real X11 window: what the X server shows of it, and a new size asked
// for from outside the application, as the player's window manager gets it when the player drags the window's
// edge (xdotool sends the request; the window manager decides and configures the window); and what the player's
// pointer and the window manager's close do to another process's window.

#include <cstddef>
#include <cstdint>
#include <sys/types.h>
#include <vector>

struct SDL_Window;

namespace vuz::test::desktopwindow {

// Pixels as 0xRRGGBB, rows from the top.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
};

// The window's pixels as the X server holds them; empty when the window cannot be read (no X11 window, or
// parts of it off the screen).
Picture capture(SDL_Window *window);
// How many pixels differ; every pixel when the sizes differ.
size_t differing(const Picture &a, const Picture &b);
// The window's pixels once two captures in a row agree, so that no frame sent is still on its way (at most a second).
Picture captureStill(SDL_Window *window);
// Whether sizes can be asked for from outside (xdotool is installed).
bool canAskSize();
// Asks for the window's client area to become width x height pixels; false when the request could not be sent.
bool askSize(SDL_Window *window, int width, int height);

// Another process's windows, on the display DISPLAY names (a VirtualDisplay's), by their X ids.
// The window the window manager lists as the process's (by its process id); 0 while none shows.
unsigned long windowOfProcess(pid_t pid);
// The player's click (the first mouse button) at a point of the window, in pixels from its top left: xdotool moves
// the pointer there and presses; false when that could not be sent.
bool clickAt(unsigned long window, int x, int y);
// What the X server shows of another process's window; empty when it cannot be read.
Picture capture(unsigned long window);
// The window's client area in pixels; false when the window is gone.
bool windowSize(unsigned long window, int &width, int &height);
// The player's double-click on the middle of the window's title bar, which the window manager takes as a maximize;
// false when the window has no frame or the clicks could not be sent.
bool doubleClickTitleBar(unsigned long window);
// The close the window manager sends when the player closes the window (its title bar's button): the
// WM_DELETE_WINDOW message, which the application takes as a quit; false when it could not be sent.
bool askClose(unsigned long window);
// The window destroyed by another client, as a window manager that crashes with it or `xdotool windowclose` does:
// no message reaches the application first; false when the request could not be sent.
bool destroy(unsigned long window);
// The player's keyboard on the display DISPLAY names, by X key name ("b", "Escape"), as the server gets it
// (xdotool's XTEST input): the key goes down and stays down, or comes up; a press and release goes to the window
// that has the keyboard. False when that could not be sent.
bool holdKey(const char *key, bool down);
bool pressKey(const char *key);

} // namespace vuz::test::desktopwindow
