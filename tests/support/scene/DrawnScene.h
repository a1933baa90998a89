#pragma once
// A small scene drawn for real, for tests that look at the pixels a widget leaves: a headless application and
// GLES context of SIZE x SIZE cleared to grey, a stage over the whole of it with its own sprite batch, coloured
// quads and flat drawables over one white texture, and screenshots written as PNGs into the working folder.

#include <string>

#include "support/HeadlessApplication.h"
#include "support/gl/GLContext.h"
#include "support/scene/QuadActor.h"

namespace vuz {
class Drawable;
class Stage;
class Texture;
} // namespace vuz

namespace vuz::test {

class DrawnScene {
public:
    static constexpr int SIZE = 64;
    // RGBA8888 of the colours the helpers use.
    static constexpr uint32_t RED = 0xff0000ffu, GREEN = 0x00ff00ffu, BLUE = 0x0000ffffu, WHITE = 0xffffffffu,
                              GREY = 0x404040ffu;

    DrawnScene();
    ~DrawnScene();
    DrawnScene(const DrawnScene &) = delete;
    DrawnScene &operator=(const DrawnScene &) = delete;

    // A quad actor of the colour.
    Ref<QuadActor> quad(float r, float g, float b);
    // A drawable that fills its rectangle with the colour, with that minimum size.
    Ref<Drawable> fill(float r, float g, float b, float minWidth = 0, float minHeight = 0);
    // Clears to grey and draws the stage.
    void draw();
    // Writes the frame as name.png into the working folder.
    void screenshot(const std::string &name);

    HeadlessApplication app{nullptr, SIZE, SIZE};
    GLContext gl{GLContext::ES2, SIZE, SIZE};
    Ref<Texture> white = QuadActor::whiteTexture();
    Ref<Stage> stage;
};

} // namespace vuz::test
