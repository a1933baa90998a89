#pragma once

#include "vuz/InputProcessor.h"
#include "vuz/utils/Object.h"

namespace vuz {

// An input processor that consumes nothing; handlers extend it and override the events they care about.
class InputAdapter : public Object, public InputProcessor {
public:
    bool keyDown(int) override { return false; }
    bool keyUp(int) override { return false; }
    bool keyTyped(char16_t) override { return false; }
    bool touchDown(int, int, int, int) override { return false; }
    bool touchUp(int, int, int, int) override { return false; }
    bool touchDragged(int, int, int) override { return false; }
    bool mouseMoved(int, int) override { return false; }
    bool scrolled(float, float) override { return false; }
};

} // namespace vuz
