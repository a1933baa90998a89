/*
 * Builds the credits from top to bottom in the constructor: each call on the menu appends a row,
 * so the order of the statements is the order on screen. The graphics section depends on
 * allowSATiles, and the music and font sections are dropped in a challenge-only game. The two
 * blank rows kept in variables double as the hidden switch, whose click counts live in the screen,
 * so a newly made screen starts again from zero.
 */
#include "game/screens/CreditScreen.h"

#include "engine/HUD/Listeners.h"
#include "engine/ZerelGame.h"
#include "engine/managers/MM.h"
#include "engine/menu/BaseMenu.h"
#include "game/screens/OptionsScreen.h"
#include "vuz/Application.h"
#include "vuz/Vuz.h"
#include "vuz/scenes/scene2d/Touchable.h"
#include "vuz/scenes/scene2d/ui/Label.h"

namespace zerel {

CreditScreen::CreditScreen(ZerelGame *game) : BaseMenuScreen(game, MM::format("MENU_CREDITS_TITLE"), false) {
    menu->addText(std::optional<std::string>("Tavrino " + game->getVersionString() + (game->debug ? " Debug" : "")));
    auto first = menu->addText(std::optional<std::string>(""));
    heading("MENU_CREDITS_CODE");
    menu->addURLButton("@hexwright", "https://social.zerel.example/@hexwright");
    menu->addURLButton(SUPPORT_MAIL, std::string("mailto:") + SUPPORT_MAIL);
    auto second = menu->addText(std::optional<std::string>(""));
    if (game->allowSATiles) {
        heading("MENU_CREDITS_GRAPHICS");
        menu->addURLButton("@tilesmith", "https://social.zerel.example/@tilesmith");
        menu->addURLButton("tilesmith.zerel.example", "https://tilesmith.zerel.example");
        menu->addText(std::optional<std::string>(""));
    }
    if (!game->challengeModeOnly) {
        heading("MENU_CREDITS_MUSIC");
        menu->addText(std::optional<std::string>("Ione Marsh"));
        menu->addText(std::optional<std::string>(""));
        heading("MENU_CREDITS_FONT");
        menu->addText(std::optional<std::string>("GNU Unifont"));
        menu->addText(std::optional<std::string>("Odo Quill"));
        menu->addText(std::optional<std::string>(""));
    }
    heading("MENU_CREDITS_SPECIAL");
    for (const char *name : {"Pell Arden", "@quietfox", "@brasslantern", "Mira Thane"})
        menu->addText(std::optional<std::string>(name));
    menu->addURLButton("Vuz", "https://vuz.zerel.example");
    menu->addURLButton("Polyglot Commons", "https://polyglot.zerel.example");
#ifdef ZEREL_DEBUG_TOOLS
    first->setTouchable(vuz::Touchable::enabled);
    // Each click here also clears the second count, so clicks on the second row count only after
    // the last click on the first.
    first->addListener(vuz::make<ClickCall>([this] {
        clickCount1++;
        clickCount2 = 0;
    }));
    second->setTouchable(vuz::Touchable::enabled);
    second->addListener(vuz::make<ClickCall>([this] {
        clickCount2++;
        // Both counts must match exactly. Four clicks on the first row and then two on the second
        // give 4 and 2, which turns debug on. A fifth click on the first row makes its count 5,
        // and since that count never goes down, this screen can no longer match.
        if (clickCount1 == FIRST_CLICKS && clickCount2 == SECOND_CLICKS) {
            this->game->debug = true;
            vuz::Vuz::app->setLogLevel(vuz::Application::LOG_DEBUG);
        }
    }));
#else
    (void)first;
    (void)second;
#endif
}

// Looks up twice: the section's own word first, then the shared heading pattern with that word as
// its argument.
void CreditScreen::heading(const char *key) {
    // The colon is the language's own: French sets it off with a space.
    menu->addText(std::optional<std::string>(MM::format("MENU_CREDITS_HEADING", {vuz::Value(MM::format(key))})));
}

vuz::Ref<vuz::Screen> CreditScreen::getParentScreen() {
    return vuz::make<OptionsScreen>(game);
}

} // namespace zerel
