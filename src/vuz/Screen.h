#pragma once

namespace vuz {

// One screen of an application made of screens (Game). While current it receives show, resize, any number of
// render, resize and pause/resume pairs, then hide. Game never calls dispose; the screen's owner does.
class Screen {
public:
    virtual ~Screen() = default;
    virtual void show() = 0;
    // Seconds since the previous frame.
    virtual void render(float delta) = 0;
    virtual void resize(int width, int height) = 0;
    virtual void pause() = 0;
    virtual void resume() = 0;
    virtual void hide() = 0;
    virtual void dispose() = 0;
};

} // namespace vuz
