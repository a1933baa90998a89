#pragma once
// What the system reports of touches and hardware key presses. The platform's input turns these into engine
// events; the stand-in fills them from SDL's mouse, touch and keyboard events.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/UIKit/UIGeometry.h"

namespace platform {

class UIView;

enum class UITouchPhase { Began, Moved, Stationary, Ended, Cancelled };

struct UITouch {
    // Stable for the life of one finger on the screen.
    int64_t identity = 0;
    // In the view's points, origin at the top left.
    CGPoint location;
    UITouchPhase phase = UITouchPhase::Began;
    // Seconds.
    double timestamp = 0;
    double force = 0;
    CGPoint locationInView(const UIView *) const { return location; }
};

// A keyboard key: its keyboard usage code (USB HID page 7, as SDL's scancodes are), the characters it types and
// the modifier bits.
struct UIKey {
    int64_t keyCode = 0;
    std::string characters;
    int64_t modifierFlags = 0;
};

// One press of a physical button; keyboard presses carry their key.
struct UIPress {
    std::optional<UIKey> key;
};

using UIPressSet = std::vector<UIPress>;
using UITouchSet = std::vector<UITouch>;

// The event the presses arrived with; nothing of it is read.
struct UIPressesEvent {
    double timestamp = 0;
};

} // namespace platform
