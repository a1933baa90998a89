/*
 * Gives the game object one maker function per screen kind, so that it can create screens without
 * including their classes.
 */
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

// Each instantiation has the same signature whatever the screen class, which lets setScreenMaker
// take them all.
template <class S> vuz::Ref<vuz::Screen> makeScreen(ZerelGame &game) {
    return vuz::make<S>(&game);
}

} // namespace

void registerScreens() {
    using Kind = ZerelGame::ScreenKind;
    ZerelGame::setScreenMaker(Kind::MAIN_MENU, makeScreen<MainMenuScreen>);
    ZerelGame::setScreenMaker(Kind::OPTIONS, makeScreen<OptionsScreen>);
    ZerelGame::setScreenMaker(Kind::CREDITS, makeScreen<CreditScreen>);
    ZerelGame::setScreenMaker(Kind::GAME, makeScreen<GameScreen>);
    ZerelGame::setScreenMaker(Kind::ACHIEVEMENTS, makeScreen<AchievementsScreen>);
#ifdef ZEREL_DEBUG_TOOLS
    ZerelGame::setScreenMaker(Kind::DEBUG, makeScreen<DebugScreen>);
#endif
}

namespace {

// The comma expression runs the registration for its side effect while this constant is
// initialised, so setScreenMaker must already work during static initialisation.
const bool screensRegistered = (registerScreens(), true);

} // namespace

} // namespace zerel
