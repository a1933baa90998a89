#include "game/screens/Screens.h"

#include "engine/GameScreen.h"
#include "engine/ZerelGame.h"
#include "game/screens/AchievementsScreen.h"
#include "game/screens/CreditScreen.h"
#include "game/screens/DebugScreen.h"
#include "game/screens/MainMenuScreen.h"
#include "game/screens/OptionsScreen.h"

namespace zerel {

namespace {

template <class S> vuz::Ref<vuz::Screen> make(ZerelGame &game) {
    return vuz::make<S>(&game);
}

} // namespace

void registerScreens() {
    using Kind = ZerelGame::ScreenKind;
    ZerelGame::setScreenMaker(Kind::MAIN_MENU, make<MainMenuScreen>);
    ZerelGame::setScreenMaker(Kind::OPTIONS, make<OptionsScreen>);
    ZerelGame::setScreenMaker(Kind::CREDITS, make<CreditScreen>);
    ZerelGame::setScreenMaker(Kind::GAME, make<GameScreen>);
    ZerelGame::setScreenMaker(Kind::ACHIEVEMENTS, make<AchievementsScreen>);
#ifdef ZEREL_DEBUG_TOOLS
    ZerelGame::setScreenMaker(Kind::DEBUG, make<DebugScreen>);
#endif
}

namespace {

const bool registered = (registerScreens(), true);

} // namespace

} // namespace zerel
