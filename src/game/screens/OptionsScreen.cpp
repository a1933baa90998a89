/*
 * Fills the menu with rows that read their option once, when built, and afterwards flip it on the
 * game object. Which rows appear depends on the platform, the build's flags and whether a run is
 * in progress. The online row is the exception to reading once: signInChanged only sets
 * dirtySignIn, and the next render brings the row up to date through updateOnlineStatus.
 */
#include "game/screens/OptionsScreen.h"

#include "engine/GameScreen.h"
#include "engine/HUD/HUD.h"
#include "engine/HUD/Listeners.h"
#include "engine/ZerelGame.h"
#include "engine/managers/MM.h"
#include "engine/menu/BaseMenu.h"
#include "engine/world/World.h"
#include "game/screens/CreditScreen.h"
#include "game/screens/LanguagePickerScreen.h"
#include "game/screens/MainMenuScreen.h"
#include "vuz/scenes/scene2d/ui/Button.h"
#include "vuz/scenes/scene2d/ui/Label.h"

namespace zerel {

namespace {

// A check row whose every change flips one option of the game object.
void addOption(BaseMenu &menu, const char *key, bool value, std::function<void()> toggle) {
    // The toggle is captured by value because it must outlive this call. It reads the option's
    // current value at each change, so the tick and the option stay in step only while nothing
    // else changes the option.
    menu.addCheckButton(value, false, MM::format(key))->addListener(vuz::make<ChangeCall>([toggle](vuz::Actor *) {
        toggle();
    }));
}

} // namespace

OptionsScreen::OptionsScreen(ZerelGame *game) : BaseMenuScreen(game, MM::format("MENU_OPTIONS_TITLE"), false) {
    ZerelGame &g = *game;
    if (!g.challengeModeOnly) {
        addOption(*menu, "MENU_OPTIONS_SOUND", g.isSoundEnabled(), [&g] { g.setSoundEnabled(!g.isSoundEnabled()); });
        addOption(*menu, "MENU_OPTIONS_MUSIC", g.isMusicEnabled(), [&g] { g.setMusicEnabled(!g.isMusicEnabled()); });
    }
    auto language = menu->addIconButton(HUD::languageDrawable, MM::format("MENU_LANGUAGE_TITLE"));
    // The listener belongs to the button, so it takes a plain pointer; an owning one would make
    // the two keep each other alive. The game is reached through this because the constructor's
    // parameter hides the member and is not captured.
    language->addListener(vuz::make<ClickCall>([this, language = language.get()] {
        if (!language->isDisabled()) this->game->switchScreen(vuz::make<LanguagePickerScreen>(this->game), false);
    }));
    addOption(*menu, "MENU_OPTIONS_SWIPE", g.isSwipeEnabled(), [&g] { g.setSwipeEnabled(!g.isSwipeEnabled()); });
    addOption(*menu, "MENU_OPTIONS_FAT_FINGER", g.isConfimActionsEnabled(),
              [&g] { g.setConfimActionsEnabled(!g.isConfimActionsEnabled()); });
    if (!g.iosLayout)
        addOption(*menu, "MENU_OPTIONS_KEEP_SCREEN_ON", g.isWakeLockEnabled(),
                  [&g] { g.setWakeLockEnabled(!g.isWakeLockEnabled()); });
    addOption(*menu, "MENU_OPTIONS_SHOW_PRAYER_ICONS", g.isShowPrayerIcons(),
              [&g] { g.setShowPrayerIcons(!g.isShowPrayerIcons()); });
    if (g.allowLegacyGraphics) {
        // The tick is the inverse of the stored option: with SA tiles enabled the row starts
        // unticked, and ticking it turns them off.
        graphicsButton = menu->addCheckButton(!g.isSaTilesEnabled(), false, MM::format("MENU_OPTIONS_LEGACY_GRAPHICS"));
        graphicsButton->addListener(
            vuz::make<ChangeCall>([&g](vuz::Actor *) { g.setSaTiles(!g.isSaTilesEnabled()); }));
    }
    // Checked only at construction. When the row is not made, onlineButton and onlineStatus stay
    // null, so updateOnlineStatus must not be called.
    if (g.isAndroid && !g.getOnlineGameServiceActive()) {
        onlineButton = menu->addCheckButton(false, false, MM::format("MENU_OPTIONS_GAME_SERVICE"),
                                            HUD::gameServiceDrawable, HUD::gameServiceEmptyDrawable);
        onlineButton->addListener(vuz::make<ClickCall>([&g] { g.setUserRequestedOnlineEnabled(true); }));
        // The placeholder is replaced by the call below, which needs both the button and this
        // label to exist.
        onlineStatus = menu->addText(std::optional<std::string>("XXX"));
        updateOnlineStatus();
    }
    // Uses the same test as getParentScreen: during a run the credits are not offered, and going
    // up leads to the board.
    if (!World::isInstanceMidGame()) {
        menu->addIconButton(HUD::infoDrawable, MM::format("MENU_CREDITS_TITLE"))
            ->addListener(vuz::make<ChangeCall>(
                [this](vuz::Actor *) { this->game->switchScreen(vuz::make<CreditScreen>(this->game), false); }));
    }
    menu->addFooter();
}

void OptionsScreen::updateOnlineStatus() {
    const char *key = "MENU_OPTIONS_STATUS_WAITING";
    bool connected = false;
    switch (game->getOnlineGameServiceStatus()) {
    case ZerelBackend::SigninStatus::LOGGED_IN:
        key = "MENU_OPTIONS_STATUS_CONNECTED";
        connected = true;
        break;
    case ZerelBackend::SigninStatus::FAILED:
        key = "MENU_OPTIONS_STATUS_FAILED";
        break;
    // Any other state counts as still waiting, with the row unticked.
    default:
        break;
    }
    onlineStatus->setText(MM::format(key));
    // Overrides the tick that a click has just made, so the row shows a tick only when signed in.
    // The row listens for clicks and not for changes, so setting the tick here does not request
    // another sign-in.
    onlineButton->setChecked(connected);
    dirtySignIn = false;
}

// Refreshes before drawing, so several sign-in changes between two frames cost one update. The
// button test covers screens built without the online row.
void OptionsScreen::render(float delta) {
    if (dirtySignIn && game->isAndroid && onlineButton) updateOnlineStatus();
    BaseMenuScreen::render(delta);
}

vuz::Ref<vuz::Screen> OptionsScreen::getParentScreen() {
    if (World::isInstanceMidGame()) return vuz::make<GameScreen>(game);
    return vuz::make<MainMenuScreen>(game);
}

} // namespace zerel
