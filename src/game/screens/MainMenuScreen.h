#pragma once
// The root of the front end: the game's title between two decorative bars, one button per way to play, and
// buttons for the achievements and the options (and, in debug mode, the debug screen). Going up quits.

#include <string>

#include "game/screens/BaseMenuScreen.h"
#include "game/screens/ModeTypes.h"
#include "vuz/scenes/scene2d/utils/ActorGestureListener.h"

namespace zerel {

class MainMenuScreen : public BaseMenuScreen {
public:
    // A tap enters the lobby of one way to play.
    class ModeButtonListener : public vuz::ActorGestureListener {
    public:
        ModeButtonListener(ZerelGame *game, ModeType type) : game_(game), type_(std::move(type)) {}
        void tap(vuz::InputEvent &event, float x, float y, int count, int button) override;

    private:
        ZerelGame *game_;
        ModeType type_;
    };

    explicit MainMenuScreen(ZerelGame *game);
    // The back key on the main menu quits the application.
    void goUp() override;
    void addModeButton(const std::string &label, const ModeType &type);

protected:
    vuz::Ref<BaseMenuScreen> remake() override { return vuz::make<MainMenuScreen>(game); }
};

} // namespace zerel
