#pragma once
// A fixture for widgets that take input and draw text: the skin fixture's atlas and font, a 640 x 480 stage
// over a headless application (whose manual clock steps time) drawing with a real sprite batch, input helpers
// in stage coordinates, and a screenshot of the stage drawn on the real GL context (its lower left part, the
// context's size). Tests that look at draw calls draw widgets into the recording batch themselves.

#include <string>
#include <vector>

#include "support/HeadlessApplication.h"
#include "support/scene/Changes.h"
#include "support/scene/SkinFixture.h"
#include "vuz/scenes/scene2d/Stage.h"

namespace vuz {
class Skin;
class SpriteBatch;
} // namespace vuz

namespace vuz::test {

// Whether the numbers match within 1e-3: touches pass through the stage's camera, which leaves float noise in
// the last bits of what they reach.
::testing::AssertionResult near(const std::vector<float> &actual, const std::vector<float> &expected);

class WidgetTest : public SkinFixture {
protected:
    static constexpr int WIDTH = 640;
    static constexpr int HEIGHT = 480;

    explicit WidgetTest(int contextWidth = 64, int contextHeight = 64);
    ~WidgetTest() override;

    // The platform's calls, given in stage coordinates.
    bool touchDown(float stageX, float stageY, int pointer = 0, int button = 0);
    bool touchDragged(float stageX, float stageY, int pointer = 0);
    bool touchUp(float stageX, float stageY, int pointer = 0, int button = 0);
    bool mouseMoved(float stageX, float stageY);
    // A press and a release at one point.
    void tap(float stageX, float stageY);
    // Draws the stage's root over opaque black on the GL context and writes the frame as a PNG into the build
    // folder, to look at.
    void screenshot(const std::string &name);

    HeadlessApplication app{nullptr, WIDTH, HEIGHT};
    Ref<Skin> skin;
    Ref<BitmapFont> font;
    Ref<SpriteBatch> spriteBatch;
    Ref<Stage> stage;
};

} // namespace vuz::test
