#pragma once
// The platform layer's hooks into its input service: the application sets up the peripherals once at launch,
// the GL view hands over the touches of each system callback, the view controller hands over hardware key
// presses, and the frame loop delivers what was queued once per frame, right before rendering. The input
// service implements this beside the engine's Input.

#include "platform/UIKit/UIEvent.h"

namespace vuz {

class IOSInput {
public:
    virtual ~IOSInput() = default;
    virtual void setupPeripherals() = 0;
    virtual void onTouch(const platform::UITouchSet &touches) = 0;
    // Whether the key was handled; an unhandled one goes on to the system.
    virtual bool onKey(const std::optional<platform::UIKey> &key, bool down) = 0;
    // A desktop's mouse wheel over the GL view, in wheel steps: positive y scrolls down, positive x right.
    virtual void onScroll(float amountX, float amountY) = 0;
    // Delivers the queued touch events, the wheel's steps, then the key events, to the input processor.
    virtual void processEvents() = 0;
};

} // namespace vuz
