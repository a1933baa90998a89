// Registers the game's screens with the game object, which makes them for its events and its start-up
// without knowing their classes.

#include "engine/GameScreen.h"
#include "engine/ZerelGame.h"
#include "game/screens/CreditScreen.h"
#include "game/screens/MainMenuScreen.h"
#include "game/screens/OptionsScreen.h"

namespace zerel {

namespace {

template <class S> vuz::Ref<vuz::Screen> make(ZerelGame &game) {
    return vuz::make<S>(&game);
}

const bool registered = [] {
    using Kind = ZerelGame::ScreenKind;
    ZerelGame::setScreenMaker(Kind::MAIN_MENU, make<MainMenuScreen>);
    ZerelGame::setScreenMaker(Kind::OPTIONS, make<OptionsScreen>);
    ZerelGame::setScreenMaker(Kind::CREDITS, make<CreditScreen>);
    ZerelGame::setScreenMaker(Kind::GAME, make<GameScreen>);
    return true;
}();

} // namespace

} // namespace zerel
