#pragma once
// The screen of the board: every frame it draws the world and then the heads-up display, and it routes input
// to the HUD's stage, then the board's gestures, then the debug keys. Off the iOS layout the frame is drawn
// into an off-screen buffer first and then copied to the screen with a full-screen quad.
// While a game menu stands fully shown over a board waiting for the player, nothing behind the menu moves: the
// board, the HUD and the dimming are drawn once into a buffer of their own, and each frame copies that one opaque
// picture and draws the menu panel over it. The buffer goes when the menu closes or the window is resized.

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
    // Goes on with the new HUD: its stage takes the input first.
    vuz::Ref<vuz::Screen> remadeForNewHud() override;
    void show() override;
    void resume() override;
    void hide() override;
    void dispose() override;
    virtual vuz::Ref<vuz::Mesh> createFullScreenQuad(int width, int height);

    ZerelGame *game;
    HUD *hud = nullptr;
    const bool useFBO;
    vuz::Ref<vuz::FrameBuffer> fbo;
    vuz::Ref<vuz::ShaderProgram> shader;
    vuz::Ref<vuz::Mesh> fullScreenQuad;
    // The still picture behind the open game menu, or null while no menu holds the board still.
    vuz::Ref<vuz::FrameBuffer> boardUnderMenu;

private:
    // The HUD's stage, then the board's gestures, then the debug keys.
    void takeInput();
    bool boardStillUnderMenu(HUD &display) const;
    // Advances the world and the HUD one frame and draws them, the panel left out, into boardUnderMenu.
    void drawBoardUnderMenu(HUD &display, float delta);
    void drawMenuOverBoard(HUD &display);
    void dropBoardUnderMenu();
};

} // namespace zerel
