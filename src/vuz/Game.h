#pragma once
// The application listener of an application made of screens: holds one current screen and forwards the
// lifecycle to it. Subclasses implement create and switch screens with setScreen; nothing is disposed by a
// switch, the replaced screen only hides. A replaced screen is kept until the end of the next render: a
// screen usually switches away from inside its own input handling, and it (with its stage) must outlive that.

#include <vector>

#include "vuz/ApplicationListener.h"
#include "vuz/utils/Object.h"

namespace vuz {

class Screen;

class Game : public Object, public ApplicationListener {
public:
    Game() = default;

    // Hides the current screen; it is neither disposed nor cleared. Replaced screens are let go.
    void dispose() override;
    void pause() override;
    void resume() override;
    // Renders the current screen with the graphics service's delta time, unchanged, then lets go of the
    // screens replaced since the last render.
    void render() override;
    void resize(int width, int height) override;
    // Hides the current screen, makes next current (also when null, or the same screen), then shows it and
    // sizes it to the graphics service's width and height.
    virtual void setScreen(const Ref<Screen> &next);
    virtual Ref<Screen> getScreen();

protected:
    Ref<Screen> screen;

private:
    std::vector<Ref<Screen>> replaced_;
};

} // namespace vuz
