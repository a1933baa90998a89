/*
 * Keeps one achievement's progress in step between memory, the preferences store and the online
 * service, and opens the upgrade that hangs on it. Progress made in play comes in through
 * increment or complete, which store it, report it online and, on completion, show a window and
 * unlock the choice. Progress from the service comes in through sync, which settles the two sides
 * in favour of the one further ahead and shows no window. All writes go through setProgress, so
 * the progress_ copy and the store stay equal.
 */
#include "engine/Achievement.h"

#include <algorithm>

#include "engine/Achievements.h"
#include "engine/HUD/HUD.h"
#include "engine/Mode.h"
#include "engine/ZerelGame.h"
#include "engine/common/L.h"
#include "engine/common/SharedStore.h"
#include "engine/common/Unlock.h"
#include "engine/entity/Player.h"
#include "engine/graphics/ColoredTextureRegionDrawable.h"
#include "engine/managers/MM.h"
#include "engine/menu/GameMenu.h"
#include "engine/menu/MenuEvent.h"
#include "engine/tile/Tile.h"
#include "engine/world/World.h"
#include "game/upgrades/Choice.h"
#include "vuz/Application.h"
#include "vuz/Preferences.h"
#include "vuz/Vuz.h"
#include "vuz/graphics/Color.h"

namespace zerel {

namespace {
// The store is created on the first call and not at program start, so an achievement built early
// still finds it ready.
SharedStore &shared() {
    static SharedStore store(Achievement::STORE_NAME);
    return store;
}
} // namespace

vuz::Preferences &Achievement::store() {
    return shared().get();
}

void Achievement::resetStore() {
    // Only the store is reset: achievements that already exist keep their progress_ copy.
    shared().reset();
}

// The maximum is at least 1, so 0 or a negative number becomes 1 and the percentage never divides
// by zero. progress_ is looked up by key_, the member and not the moved-from parameter, so key_
// has to be declared before it. A key not yet stored starts at PROG_AVALIABLE.
Achievement::Achievement(std::string key, vuz::Ref<Choice> unlockedChoice, int32_t maxProgress)
    : key_(std::move(key)), unlockedChoice_(std::move(unlockedChoice)), maxProgress_(std::max(1, maxProgress)),
      progress_(store().getInteger(key_, PROG_AVALIABLE)) {}

int32_t Achievement::getPercentageComplete() {
    // Whole-number division cuts the fraction off: 2 of 3 gives 66 and 199 of 200 gives 99, so 100
    // is not reached before the last step.
    return 100 * progress_ / maxProgress_;
}

std::string Achievement::getName() {
    return MM::format(key_ + "_NAME");
}

std::string Achievement::getBasicDesc() {
    return MM::format(key_ + "_DESC");
}

std::optional<std::string> Achievement::getProgressString() {
    // There is a line only for a count under way: with a maximum of 10, the values 1 to 9 have
    // one, 0 and 10 do not.
    if (progress_ < 1 || progress_ >= maxProgress_) return std::nullopt;
    return MM::format("MENU_ACH_PROGRESS", {vuz::Value(progress_), vuz::Value(maxProgress_)});
}

std::string Achievement::getFullDesc() {
    std::string text = getBasicDesc();
    if (auto progress = getProgressString()) text += "\n" + *progress;
    auto choice = getUnlockedChoice();
    // The reward is named only while it is still locked.
    if (choice && !choice->isUnlocked()) text += "\n" + MM::format("MENU_ACH_UNLOCKS", {vuz::Value(choice->getName())});
    return text;
}

int32_t Achievement::getProgress() {
    return store().getInteger(key_, PROG_AVALIABLE);
}

vuz::Ref<vuz::Drawable> Achievement::getUnlockDrawable() {
    if (isComplete()) return HUD::tickFilledDrawable;
    return isAvaliable() ? HUD::tickEmptyDrawable : HUD::lockedDrawable;
}

vuz::Ref<Choice> Achievement::getUnlockedChoice() {
    // Made before the catalogue installed its resolver: asked again until it answers.
    if (!unlockedChoice_ && Achievements::unlockedChoices()) unlockedChoice_ = Achievements::unlockedChoices()(key_);
    return unlockedChoice_;
}

void Achievement::setProgress(int32_t p) {
    // p is taken as it is, so limiting it to the maximum is the caller's task. The flush writes at
    // once, so that progress is not lost if the application ends soon after.
    progress_ = p;
    store().putInteger(key_, p);
    store().flush();
}

void Achievement::increment(int32_t n) {
    if (n < 1 || !isAvaliable()) return;
    // A finished achievement still unlocks its choice, which opens one that stayed locked; nothing
    // is stored, reported or shown again.
    if (isComplete()) {
        unlockChoice();
        return;
    }
    // Capped at the maximum: 9 of 10 plus 5 gives 10, not 14.
    setProgress(std::min(progress_ + n, maxProgress_));
    ZerelGame::getInstance().setProgressAchievementOnline(key_, getPercentageComplete(), maxProgress_);
    if (isComplete()) {
        showAchievementCompleteWindow();
        unlockChoice();
    }
}

void Achievement::complete() {
    if (!isAvaliable()) return;
    if (!isComplete()) {
        // The maximum, not 1: an achievement counted in steps would otherwise stay incomplete.
        setProgress(maxProgress_);
        showAchievementCompleteWindow();
    }
    // This and the online report run even when the achievement was complete before, so calling
    // again makes up for an unlock or report that did not get through.
    unlockChoice();
    unlockAchievementOnline();
}

void Achievement::showAchievementCompleteWindow() {
    auto builder = vuz::make<GameMenu::SimpleBuilder>();
    builder->title(MM::format("MENU_ACH_UNLOCKED_TITLE"));
    builder->setSound("portal");
    World &world = World::getNotNullInstance();
    if (Tile::isSA_TILES())
        builder->add(
            ColoredTextureRegionDrawable::ColoredTextureRegionDrawableBuilder("ui_achieve", vuz::Color::WHITE));
    else
        builder->add(vuz::Ref<vuz::Object>(world.player));
    builder->add(vuz::Ref<vuz::Object>(vuz::make<GameMenu::TitleString>(getName())));
    builder->add(getBasicDesc());
    // Built before the upgrade is unlocked: the line shows exactly when this completion unlocks something new.
    auto choice = getUnlockedChoice();
    if (choice && choice->getUnlock() && !choice->getUnlock()->isComplete())
        builder->add(MM::format("MENU_ACH_UNLOCKED", {vuz::Value(choice->getName())}));
    builder->add(vuz::Ref<vuz::Object>(MenuEvent::OK()));
    // Without a mode there is nothing to show the window, and the caller goes on to unlock the
    // choice regardless.
    if (world.mode) world.mode->showMenu(builder);
}

void Achievement::sync(int32_t onlinePercent) {
    int32_t local = getPercentageComplete();
    // Complete here but not online: the service is brought up to date. When both sides are
    // complete, both percentages are 100 and no branch runs.
    if (isComplete() && onlinePercent != 100) {
        unlockAchievementOnline();
    } else if (onlinePercent == 100 && !isComplete()) {
        setProgress(maxProgress_);
        // The choice opens without the window, since the completion comes from the service and not
        // from play.
        unlockChoice();
    } else if (local < onlinePercent) {
        // Turns the percentage back into steps, rounded down: 50 percent of 8 is 400 / 100 = 4,
        // and of 3 is 150 / 100 = 1. Rounding down does not take steps away, because this branch
        // needs a local percentage below the online one. The product is formed unsigned, as signed
        // overflow would be undefined.
        setProgress(static_cast<int32_t>(static_cast<uint32_t>(maxProgress_) * static_cast<uint32_t>(onlinePercent)) /
                    100);
    } else if (local > onlinePercent) {
        // Local progress is ahead but unfinished, so the service gets the local percentage and the
        // store stays as it is.
        ZerelGame::getInstance().setProgressAchievementOnline(key_, local, maxProgress_);
    }
}

void Achievement::unlockChoice() {
    // An achievement without an upgrade has a null choice, and nothing happens.
    if (auto choice = getUnlockedChoice()) choice->unlock();
}

void Achievement::unlockAchievementOnline() {
    ZerelGame::getInstance().unlockAchievementOnline(key_);
}

} // namespace zerel
