#pragma once
// The settings screen: one check row per option, rows to the language list and the credits, and an online
// game-service row where the platform has one. The game object owns and stores every option; the screen
// shows the values at construction and toggles them. Going up returns to the board during a run.

#include "game/screens/BaseMenuScreen.h"

namespace vuz {
class Button;
class Label;
} // namespace vuz

namespace zerel {

class OptionsScreen : public BaseMenuScreen {
public:
    explicit OptionsScreen(ZerelGame *game);

    void render(float delta) override;
    vuz::Ref<vuz::Screen> getParentScreen() override;
    // The status line and the tick of the online row, from the sign-in state.
    virtual void updateOnlineStatus();
    // The game object marks the online row for a refresh at the next frame.
    void signInChanged() override { dirtySignIn = true; }

    vuz::Ref<vuz::Button> onlineButton;
    vuz::Ref<vuz::Button> languageButton;
    vuz::Ref<vuz::Button> graphicsButton;
    vuz::Ref<vuz::Label> onlineStatus;
    bool dirtySignIn = false;

protected:
    vuz::Ref<BaseMenuScreen> remake() override { return vuz::make<OptionsScreen>(game); }
};

} // namespace zerel
