/*
 * Lays out the title menu once, in the constructor, and turns taps into calls on the game object:
 * mode buttons go to goToLobby, the others send events. What the menu shows depends on the game's
 * state at that moment, so a later change to the art or to debug mode appears only in a menu made
 * afterwards.
 */
#include "game/screens/MainMenuScreen.h"

#include "engine/HUD/HUD.h"
#include "engine/ZerelGame.h"
#include "engine/common/L.h"
#include "engine/graphics/ColoredTextureRegionDrawable.h"
#include "engine/graphics/PixelImage.h"
#include "engine/managers/MM.h"
#include "engine/menu/BaseMenu.h"

namespace zerel {

using Event = ZerelGame::ZerelGameEvent;

// Needs both the type and the maker; with either one unset the tap is ignored.
void MainMenuScreen::ModeButtonListener::tap(vuz::InputEvent &, float, float, int, int) {
    if (type_) game_->goToLobby(*type_.type, type_.maker);
}

MainMenuScreen::MainMenuScreen(ZerelGame *game) : BaseMenuScreen(game) {
    L::debug(this, "MainMenuScreen constructor");
    menu->setScrolling(false);
    menu->addInNewRow(vuz::make<BaseMenu::PatternBar>());
    menu->addSpace();
    if (game->isSaTilesEnabled()) {
        auto title = vuz::make<ColoredTextureRegionDrawable>(MM::INSTANCE().getTexture("menu_title"), HUD::vaseColor);
        menu->addInNewRow(vuz::make<PixelImage>(title, HUD::imageScale));
    } else {
        menu->addText("Tavrino", 1, HUD::mainTitleStyle);
    }
    addModeButton(MM::format("MENU_MAIN_TUTORIAL"), ModeTypes::puzzle);
    addModeButton(MM::format("MENU_MAIN_FLEECE"), ModeTypes::fleece);
    addModeButton(MM::format("MENU_MAIN_CHALLENGE"), ModeTypes::challenge);
    menu->addEventButton(MM::format("MENU_ACH_TITLE"), Event::SCREEN_ACHIEVEMENTS);
    menu->addEventButton(MM::format("MENU_OPTIONS_TITLE"), Event::SCREEN_OPTIONS);
#ifdef ZEREL_DEBUG_TOOLS
    if (game->debug) menu->addEventButton("Debug", Event::SCREEN_DEBUG);
#endif
    menu->addSpace();
    menu->addInNewRow(vuz::make<BaseMenu::PatternBar>());
}

// The listener keeps its own copy of the mode type, so an entry installed in ModeTypes later does
// not reach buttons already made.
void MainMenuScreen::addModeButton(const std::string &label, const ModeType &type) {
    menu->addButton(label)->addListener(vuz::make<ModeButtonListener>(game, type));
}

// There is no parent screen to build here, so this sends the exit event instead.
void MainMenuScreen::goUp() {
    game->handle(Event::EXIT_GAME);
}

} // namespace zerel
