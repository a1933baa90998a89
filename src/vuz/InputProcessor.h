#pragma once

#include <cstdint>

namespace vuz {

// Receives key and touch events on the main thread; each handler returns true when it consumed the event.
// Touch coordinates have their origin at the top left, y growing downward, in the units of Graphics::getWidth.
class InputProcessor {
public:
    virtual ~InputProcessor() = default;
    virtual bool keyDown(int keycode) = 0;
    virtual bool keyUp(int keycode) = 0;
    // One UTF-16 code unit.
    virtual bool keyTyped(char16_t character) = 0;
    virtual bool touchDown(int x, int y, int pointer, int button) = 0;
    virtual bool touchUp(int x, int y, int pointer, int button) = 0;
    virtual bool touchDragged(int x, int y, int pointer) = 0;
    virtual bool mouseMoved(int x, int y) = 0;
    virtual bool scrolled(float amountX, float amountY) = 0;
};

} // namespace vuz
