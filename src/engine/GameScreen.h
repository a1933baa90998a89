#pragma once
// The screen of the board: every frame it draws the world and then the heads-up display, and it routes input
// to the HUD's stage, then the board's gestures, then the debug keys. Off the iOS layout the frame is drawn
// into an off-screen buffer first and then copied to the screen with a full-screen quad.

#include "engine/AnimatedScreen.h"

namespace vuz {
class FrameBuffer;
class Mesh;
class ShaderProgram;
} // namespace vuz

namespace zerel {

class HUD;
class World;
class ZerelGame;

class GameScreen : public AnimatedScreen {
public:
    // Loads the full-screen shader pair off the iOS layout; "Shader failed to compile" when it does not.
    explicit GameScreen(ZerelGame *game);

    // Fades the board out through the HUD, then runs then.
    void startHiding(vuz::Runnable then) override;
    // The wake lock follows the board.
    bool keepsAwake() const override { return true; }
    void render(float delta) override;
    void resize(int width, int height) override;
    void show() override;
    void resume() override;
    virtual vuz::Ref<vuz::Mesh> createFullScreenQuad(int width, int height);

    ZerelGame *game;
    HUD *hud = nullptr;
    const bool useFBO;
    vuz::Ref<vuz::FrameBuffer> fbo;
    vuz::Ref<vuz::ShaderProgram> shader;
    vuz::Ref<vuz::Mesh> fullScreenQuad;
};

} // namespace zerel
