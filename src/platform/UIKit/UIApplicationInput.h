#pragma once
// Internal to UIApplication: turns SDL's input events into what the system reports to the key window. The
// mouse's left button is one finger and touch-screen fingers are fingers, both given to the root view's touch
// callbacks in points; keys go to the root view controller as presses keyed by their keyboard usage (SDL's
// scancodes are those), carrying the text the key typed; while a text field is the first responder, typed
// text, Backspace and Return edit it instead.

#include <array>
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
};

} // namespace platform
