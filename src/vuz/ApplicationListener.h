#pragma once

namespace vuz {

// The application's own code as the platform drives it, on the main thread: create once before anything else,
// then resize, render once per frame, pause and resume around inactivity, and dispose at the end. Sizes are in
// the logical units of Graphics::getWidth and getHeight.
class ApplicationListener {
public:
    virtual ~ApplicationListener() = default;
    virtual void create() = 0;
    virtual void resize(int width, int height) = 0;
    virtual void render() = 0;
    virtual void pause() = 0;
    virtual void resume() = 0;
    virtual void dispose() = 0;
};

} // namespace vuz
