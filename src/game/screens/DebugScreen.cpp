/*
 * Builds a list of developer actions, one button per action, under a few lines of state read once
 * at construction. Apart from the check row for table outlines, the rows go through addTool, which
 * ties a caption to a function run on tap. The actions work on the game object, the choice
 * catalogue, the achievements or the preferences directly, and the state lines above them are not
 * refreshed afterwards.
 */
#include "game/screens/DebugScreen.h"

#ifdef ZEREL_DEBUG_TOOLS

#include "engine/Achievement.h"
#include "engine/Achievements.h"
#include "engine/HUD/HUD.h"
#include "engine/HUD/Listeners.h"
#include "engine/ZerelGame.h"
#include "engine/common/Unlock.h"
#include "engine/menu/BaseMenu.h"
#include "game/screens/CreditScreen.h"
#include "game/upgrades/Choice.h"
#include "vuz/Application.h"
#include "vuz/Preferences.h"
#include "vuz/Vuz.h"
#include "vuz/scenes/scene2d/ui/Button.h"
#include "vuz/utils/Text.h"

namespace zerel {

namespace {

// The conversion to an optional happens on return, which spares the callers from spelling out the
// type for addText.
std::optional<std::string> line(std::string text) {
    return text;
}

} // namespace

DebugScreen::DebugScreen(ZerelGame *game) : BaseMenuScreen(game, std::string("Debug"), false) {
    // The actions capture this reference, which names the game object itself and not the
    // constructor's parameter, so it stays valid after the constructor returns, for as long as the
    // game object lives.
    ZerelGame &g = *game;
    menu->addText(line("curr ver = " + vuz::toText(g.VERSION)));
    menu->addText(line("first ver = " + vuz::toText(g.firstVersion)));
    menu->addText(line(std::string("game service active = ") + (g.getOnlineGameServiceActive() ? "true" : "false")));
    menu->addText(line("font scale = " + vuz::toText(HUD::textScale) + ", " + vuz::toText(HUD::smallTextScale)));

    addTool("sign in", [&g] { g.setUserRequestedOnlineEnabled(true); });
    addTool("unlock all choices", [] {
        for (auto &choice : Choice::values())
            choice->unlock();
    });
    // A choice without an unlock record is skipped. It stays available, because Choice::isUnlocked
    // counts a missing record as unlocked.
    addTool("lock all choices", [] {
        for (auto &choice : Choice::values())
            if (auto unlock = choice->getUnlock()) unlock->setAvaliable();
    });
    // The list holds the accessor functions, not the choices, so each one is looked up at the tap
    // and not when the screen is built.
    addTool("unlock original 10", [] {
        for (auto *original : {&Choice::bashSelfKnock, &Choice::bashCD2, &Choice::bashShielding, &Choice::bashForce2,
                               &Choice::leapEnergyRegen2, &Choice::leapMaxEnergy3, &Choice::throwDist3,
                               &Choice::throwRecallChoice, &Choice::throwFollowChoice, &Choice::agilityChoice})
            if (auto choice = (*original)()) choice->unlock(); // none until its kind is registered
    });
    addTool("unlock achieve", [] {
        if (auto win = Achievements::getAchievement("ACH_WIN_NEW")) win->complete();
    });
    addTool("increment achieve", [] {
        if (auto kills = Achievements::getAchievement("ACH_ZEREL_KILLS")) kills->increment(1);
    });
    // Writes the values straight into the preferences store and calls no achievement object,
    // unlike the two rows above.
    addTool("local unlock", [] {
        auto store = vuz::Vuz::app->getPreferences("achieve.save");
        store->putInteger("ACH_COMBO_BASH", 5);
        store->putInteger("ACH_NO_KILL_AFTER_FLEECE", 1);
        store->flush();
    });
    addTool("force unlock achieve", [&g] { g.unlockAchievementOnline("ACH_WIN_NEW"); });
    addTool("sync", [&g] { g.syncGameService(); });
    addTool("reset achieves", [&g] { g.resetAchievements(); });
    addTool("mail", [&g] { g.mailTo(CreditScreen::SUPPORT_MAIL, "test", "simple email"); });
    addTool("mail (invalid chars)",
            [&g] { g.mailTo(CreditScreen::SUPPORT_MAIL, "test subject spaces", AWKWARD_BODY); });
    // The flag is flipped rather than copied from the row, so the tick matches it only while
    // nothing else changes the flag.
    menu->addCheckButton(HUD::debugTables, false, "tables")->addListener(vuz::make<ChangeCall>([](vuz::Actor *) {
        HUD::debugTables = !HUD::debugTables;
    }));
}

void DebugScreen::addTool(const char *caption, std::function<void()> action) {
    menu->addButton(std::string(caption))->addListener(vuz::make<TapCall>(std::move(action)));
}

} // namespace zerel

#endif
