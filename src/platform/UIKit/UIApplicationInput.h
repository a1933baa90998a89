#pragma once
// Internal to UIApplication: turns SDL's input events into what the system reports to the key window. The
// mouse's left button is one finger and touch-screen fingers are fingers, both given to the root view's touch
// callbacks in points; keys go to the root view controller as presses keyed by their keyboard usage (SDL's
// scancodes are those), carrying the text the key typed; while a text field is the first responder, typed
// text, Backspace and Return edit it instead. A key already held when a window of the application gets the
// keyboard is not pressed there: its events go nowhere until it has been let go (see heldKeyFilter).

#include <array>
#include <bitset>
#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "platform/UIKit/UIApplication.h"
#include "platform/UIKit/UIEvent.h"

union SDL_Event;
struct SDL_KeyboardEvent;

namespace platform {

class UIWindow;

class UIApplication::InputRouting {
public:
    // Whether the event was an input event (handled or not).
    bool route(const SDL_Event &event, UIWindow *window);
    // SDL's event filter (the routing is its data): it sees each event as SDL queues it, in the order SDL makes
    // them, and keeps out the key events and the typed text of a key held since before a window had the keyboard.
    // Only presses that reach the window count: on X11 the server repeats a held key as new presses, and the first
    // of them would read as a press to SDL, which does not learn of the key until then. Every key's release and
    // repeats go on only when its press did, so that every window sees presses and releases in pairs.
    static int heldKeyFilter(void *routing, SDL_Event *event);

private:
    void touch(UIWindow &window, int64_t identity, CGPoint pixels, UITouchPhase phase);
    void key(UIWindow &window, const SDL_KeyboardEvent &event, bool down);

    static constexpr int64_t MOUSE_IDENTITY = 1;
    bool mouseDown_ = false;
    std::map<std::pair<int64_t, int64_t>, int64_t> fingers_;
    int64_t nextFinger_ = 2;
    // The text each held key typed, attached to its release.
    std::array<std::string, 512> typed_{};
    int lastDown_ = -1;
    // The X key codes held as a window last got the keyboard (the server's keymap then), until each is let go.
    std::bitset<256> heldAtFocus_;
    // The keys (SDL's scancodes) whose press went on and that are not let go yet.
    std::bitset<512> pressed_;
    // The last X event was the press of a key held since before the focus: it goes nowhere, its text neither.
    bool heldPress_ = false;
};

} // namespace platform
