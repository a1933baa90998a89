/*
 * Builds two menu screens from the achievement records: a list filled in its constructor and a
 * detail page filled when shown. Tapping a row switches to a new detail page, and going up from
 * there makes a new list. The scroll memory therefore lives outside both screens, so that a new
 * list can pick up the old position.
 */
#include "game/screens/AchievementsScreen.h"

#include "engine/Achievement.h"
#include "engine/Achievements.h"
#include "engine/HUD/Listeners.h"
#include "engine/ZerelGame.h"
#include "engine/common/Unlock.h"
#include "engine/graphics/PixelImage.h"
#include "engine/managers/MM.h"
#include "engine/menu/BaseMenu.h"
#include "engine/menu/BaseMenuSelection.h"
#include "game/upgrades/Choice.h"
#include "vuz/Graphics.h"
#include "vuz/Vuz.h"

namespace zerel {

namespace {

// Where the list was scrolled to, shared by every list screen for the life of the process.
const vuz::Ref<BaseMenu::ScrollMemory> &scrollMemory() {
    static const auto memory = vuz::make<BaseMenu::ScrollMemory>();
    return memory;
}

} // namespace

AchievementsScreen::AchievementsScreen(ZerelGame *game) : BaseMenuScreen(game, MM::format("MENU_ACH_TITLE"), false) {
    for (auto &a : Achievements::getArray()) {
        // An upgrade whose achievement is complete counts as unlocked from here on.
        auto choice = a->getUnlockedChoice();
        auto unlock = choice ? choice->getUnlock() : nullptr;
        if (a->isComplete() && unlock && !unlock->isComplete()) unlock->setComplete();
        addAchievementButton(a);
    }
}

void AchievementsScreen::addAchievementButton(const vuz::Ref<Achievement> &a) {
    auto row = BaseMenu::Selection::createClickableAchievement(*a);
    // The lambda copies the reference, so the achievement stays alive for as long as the row can
    // be tapped.
    row->addListener(vuz::make<TapCall>(
        [this, a] { this->game->switchScreen(vuz::make<AchievementDetailScreen>(this->game, a), false); }));
    menu->addButton(vuz::Ref<vuz::Button>(row));
}

void AchievementsScreen::resize(int width, int height) {
    BaseMenuScreen::resize(width, height);
    menu->setScrollMemory(scrollMemory());
}

AchievementDetailScreen::AchievementDetailScreen(ZerelGame *game, const vuz::Ref<Achievement> &a)
    : BaseMenuScreen(game, a->getName(), false), a(a) {}

void AchievementDetailScreen::show() {
    BaseMenuScreen::show();
    menu->addSpace();
    // Divided before the cast, so a width of 1000 gives 333; set ahead of addPixelImage below.
    menu->imageSize = static_cast<float>(vuz::Vuz::graphics->getWidth() / 3);
    menu->addText(std::optional<std::string>(a->getBasicDesc()));
    menu->addText(a->getProgressString());
    menu->addSpace();
    auto choice = a->getUnlockedChoice();
    // An achievement may have no upgrade, and an upgrade may have no unlock record; in both cases
    // the page ends after the progress text.
    if (choice && choice->getUnlock()) {
        const char *key = choice->getUnlock()->isComplete() ? "MENU_ACH_UNLOCKED" : "MENU_ACH_UNLOCKS";
        menu->addText(std::optional<std::string>(MM::format(key, {vuz::Value(choice->getName())})));
        if (auto drawable = choice->getDrawable()) menu->addPixelImage(vuz::make<PixelImage>(drawable));
        menu->addText(choice->getDesc());
    }
    menu->addSpace();
}

vuz::Ref<vuz::Screen> AchievementDetailScreen::getParentScreen() {
    return vuz::make<AchievementsScreen>(game);
}

} // namespace zerel
