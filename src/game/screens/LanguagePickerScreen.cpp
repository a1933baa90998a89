/*
 * Builds one check row per entry of the locale table and puts the rows in a group that allows a
 * single tick. A click sets the locale and then leaves for a newly made options screen.
 */
#include "game/screens/LanguagePickerScreen.h"

#include "engine/HUD/Listeners.h"
#include "engine/ZerelGame.h"
#include "engine/managers/MM.h"
#include "engine/menu/BaseMenu.h"
#include "game/screens/OptionsScreen.h"
#include "vuz/Preferences.h"
#include "vuz/scenes/scene2d/ui/Button.h"
#include "vuz/scenes/scene2d/ui/ButtonGroup.h"

namespace zerel {

const std::array<std::pair<const char *, const char *>, 7> LanguagePickerScreen::locales{{
    {"en", "English"},
    {"de", "Deutsch"},
    {"fr", "Français"},
    {"pl", "Polski"},
    {"pt_BR", "Português (BR)"},
    {"pt_PT", "Português (PT)"},
    {"ru", "Русский"},
}};

LanguagePickerScreen::LanguagePickerScreen(ZerelGame *game)
    : BaseMenuScreen(game, MM::format("MENU_LANGUAGE_TITLE"), false), group(vuz::make<vuz::ButtonGroup>()) {
    group->setMaxCheckCount(1);
    for (auto &[code, label] : locales)
        group->add(addChoice(label, code));
}

vuz::Ref<vuz::Button> LanguagePickerScreen::addChoice(const std::string &label, const std::string &code) {
    std::string stored = game->prefs ? game->prefs->getString("locale") : "";
    // The codes must match in full: a stored "pt_BR" ticks only that row, and a plain "pt" would
    // tick neither Portuguese one.
    auto row = menu->addCheckButton(code == stored, false, label);
    // The code is captured by value because the parameter refers to a temporary string made for
    // the call. The locale is set before goUp, since the options screen formats its texts while it
    // is constructed.
    row->addListener(vuz::make<ClickCall>([this, code] {
        MM::INSTANCE().setLocale(code, true);
        goUp();
    }));
    return row;
}

vuz::Ref<vuz::Screen> LanguagePickerScreen::getParentScreen() {
    return vuz::make<OptionsScreen>(game);
}

} // namespace zerel
