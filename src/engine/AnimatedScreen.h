#pragma once
// The base of every screen of the game: a screen that can fade itself out before it is replaced. The game
// object hands the outgoing screen the task that performs the switch; the screen runs it once its fade-out
// has finished.

#include "engine/ZerelScreen.h"
#include "vuz/Screen.h"
#include "vuz/utils/Object.h"

namespace zerel {

class AnimatedScreen : public vuz::Object, public vuz::Screen, public ZerelScreen {
public:
    void render(float) override {}
    void resize(int, int) override {}
    void show() override {}
    void hide() override {}
    void pause() override {}
    void resume() override {}
    void dispose() override {}
};

} // namespace zerel
