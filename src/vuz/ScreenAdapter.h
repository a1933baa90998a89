#pragma once

#include "vuz/Screen.h"
#include "vuz/utils/Object.h"

namespace vuz {

// A screen that does nothing, for screens that care about a few of the calls.
class ScreenAdapter : public Object, public Screen {
public:
    void show() override {}
    void render(float) override {}
    void resize(int, int) override {}
    void pause() override {}
    void resume() override {}
    void hide() override {}
    void dispose() override {}
};

} // namespace vuz
