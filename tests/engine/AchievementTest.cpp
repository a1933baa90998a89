/*
 * Exercises achievements from stored progress to the pop-up window, the linked upgrade and the
 * online service, using a fixture whose backend records its calls as text. Most tests seed a
 * progress value, drive one achievement through increment, complete or sync, then compare the
 * saved number, the recorded calls, the windows shown and the unlock count. Later tests look
 * achievements up in the shared list, carry a completion made while signed out over to a later
 * sign-in, and draw the window on a HUD. A progress of -1 stands for a locked achievement
 * throughout.
 */
#include "engine/Achievement.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/Achievements.h"
#include "engine/HUD/HUD.h"
#include "engine/common/Unlock.h"
#include "engine/graphics/ColoredTextureRegionDrawable.h"
#include "engine/menu/MenuEvent.h"
#include "engine/world/World.h"
#include "game/upgrades/Choice.h"
#include "support/game/AppFixture.h"
#include "support/game/HudFixture.h"
#include "vuz/Preferences.h"
#include "vuz/scenes/scene2d/ui/Image.h"
#include "vuz/scenes/scene2d/ui/Label.h"

namespace zerel::test {
namespace {

using Strings = std::vector<std::string>;
using Status = ZerelBackend::SigninStatus;

// An upgrade behind an unlock record, as the catalogue's are.
class LockedChoice : public Choice {
public:
    explicit LockedChoice(const std::string &key) : record(Unlock::newBinaryInstance(key, Unlock::PROG_LOCKED)) {}
    std::string getName() override { return "Bomb Bash"; }
    vuz::Ref<Unlock> getUnlock() override { return record; }
    bool isUnlocked() override { return record->isComplete(); }
    // Counts each call even when the record is already complete, so a test can tell a repeated
    // unlock from a single one; the record alone would look the same after both.
    void unlock() override {
        unlocks++;
        record->setComplete();
    }
    vuz::Ref<Unlock> record;
    int unlocks = 0;
};

// A started game with a running descent, signed in, and one achievement of the given maximum and progress.
struct AchievementWorld {
    // The order matters: World::I->mode can be read once makeWorld has run, the progress is
    // written before the achievement is built on that key, and the call list is cleared last so
    // that set-up traffic does not count in the expectations.
    explicit AchievementWorld(int32_t max = 10, int32_t progress = 0, bool signedIn = true) {
        app.start();
        app.makeWorld("descent");
        mode = std::static_pointer_cast<AppMode>(World::I->mode);
        if (signedIn) app.game().setOnlineGameServiceStatus(Status::LOGGED_IN);
        Achievement::store().putInteger("ACH_BOMB_KILLS", progress).flush();
        achievement = vuz::make<Achievement>("ACH_BOMB_KILLS", choice, max);
        app.backend->calls.clear();
    }
    // The fallback of -99 lies outside the values the tables use (-1 to 10), so a key that was
    // never written cannot pass for a locked or empty achievement.
    int32_t stored() { return app.stored("achieve.save")->getInteger("ACH_BOMB_KILLS", -99); }

    AppFixture app;
    vuz::Ref<AppMode> mode;
    // This initialiser runs before the constructor body, so the choice exists before app.start()
    // is called.
    vuz::Ref<LockedChoice> choice = vuz::make<LockedChoice>("BashForce2");
    vuz::Ref<Achievement> achievement;
};

TEST(Achievement, IncrementTable) {
    struct Case {
        const char *name;
        int32_t progress, n;
        int32_t wantProgress;
        Strings wantCalls;
        size_t windows;
        int unlocks;
    };
    // From 3, a step of 2 gives 5 of 10, reported as 50 percent. From 9, a step of 5 would give 14
    // but is held at 10 and reported as 100. Zero, negative and locked rows must leave no trace,
    // while a step on a complete achievement still unlocks the choice again, without a window or a
    // report.
    const Case cases[] = {
        {"zero", 3, 0, 3, {}, 0, 0},
        {"negative", 3, -3, 3, {}, 0, 0},
        {"locked", -1, 2, -1, {}, 0, 0},
        {"a step", 3, 2, 5, {"setProgressAchievement ACH_BOMB_KILLS 50 10"}, 0, 0},
        {"past the maximum completes", 9, 5, 10, {"setProgressAchievement ACH_BOMB_KILLS 100 10"}, 1, 1},
        {"already complete only unlocks", 10, 1, 10, {}, 0, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh world per row starts the window and unlock counts at zero.
        AchievementWorld w(10, c.progress);
        w.achievement->increment(c.n);
        EXPECT_EQ(w.achievement->getProgress(), c.wantProgress);
        EXPECT_EQ(w.stored(), c.wantProgress);
        EXPECT_EQ(w.app.backend->calls, c.wantCalls);
        EXPECT_EQ(w.mode->shown.size(), c.windows);
        EXPECT_EQ(w.choice->unlocks, c.unlocks);
    }
}

TEST(Achievement, CompleteShowsTheWindowOnceAndReportsEveryTime) {
    AchievementWorld w(1, 0);
    w.achievement->complete();
    w.achievement->complete();
    EXPECT_EQ(w.mode->shown.size(), 1u);
    EXPECT_EQ(w.choice->unlocks, 2);
    // complete() reports through unlockAchievement, whereas reaching the maximum by increment()
    // reports a percentage through setProgressAchievement.
    EXPECT_EQ(w.app.backend->calls, (Strings{"unlockAchievement ACH_BOMB_KILLS", "unlockAchievement ACH_BOMB_KILLS"}));
}

TEST(Achievement, CompletingAStepAchievementStoresItsMaximum) {
    AchievementWorld w(10, 4);
    w.achievement->complete();
    EXPECT_TRUE(w.achievement->isComplete());
    EXPECT_EQ(w.stored(), 10);
    EXPECT_EQ(w.achievement->getPercentageComplete(), 100);
}

TEST(Achievement, TheWindowNamesTheUpgradeOnlyWhenItIsNew) {
    AchievementWorld w(10, 9);
    w.achievement->increment(1);
    ASSERT_EQ(w.mode->shown.size(), 1u);
    auto &builder = *w.mode->shown[0];
    EXPECT_EQ(builder.getTitle(), "Achievement!");
    EXPECT_EQ(builder.sfxString, "portal");
    // An ASSERT, because the lines below index up to element 4.
    ASSERT_EQ(builder.menuObjects.size(), 5u);
    auto picture = std::get<ColoredTextureRegionDrawable::ColoredTextureRegionDrawableBuilder>(builder.menuObjects[0]);
    EXPECT_EQ(picture.textureString, "ui_achieve");
    // The entries are variants, and the title is held as a plain Object, so it takes a std::get
    // for the alternative and then a cast for the real type.
    auto title =
        std::dynamic_pointer_cast<GameMenu::TitleString>(std::get<vuz::Ref<vuz::Object>>(builder.menuObjects[1]));
    ASSERT_TRUE(title);
    EXPECT_EQ(title->string, "Sapper");
    EXPECT_EQ(std::get<std::string>(builder.menuObjects[2]), w.achievement->getBasicDesc());
    EXPECT_EQ(std::get<std::string>(builder.menuObjects[3]), "Unlocked: Bomb Bash");
    EXPECT_EQ(std::get<vuz::Ref<vuz::Object>>(builder.menuObjects[4]), MenuEvent::OK());

    // The upgrade is already unlocked for the next one.
    auto other = vuz::make<Achievement>("ACH_ZEREL_KILLS", w.choice, 1);
    // Both achievements share one choice, which the first completion unlocked, so this window
    // lacks the "Unlocked:" line and has four entries instead of five.
    other->complete();
    ASSERT_EQ(w.mode->shown.size(), 2u);
    EXPECT_EQ(w.mode->shown[1]->menuObjects.size(), 4u);
}

TEST(Achievement, SyncMergesTheOnlinePercentage) {
    struct Case {
        const char *name;
        int32_t progress, online, wantProgress;
        Strings wantCalls;
        int unlocks;
    };
    // The online percentage is turned into steps and rounded down: 55 percent of 10 is 5.5, stored
    // as 5, and 33 percent is 3, equal to the local value, so nothing is sent. The larger side
    // wins: 3 against 0 online is reported as 30 percent, and 9 against 100 online becomes 10 and
    // unlocks the choice.
    const Case cases[] = {
        {"complete online", 9, 100, 10, {}, 1},
        {"further online", 2, 55, 5, {}, 0},
        {"rounded down stays", 3, 33, 3, {}, 0},
        {"further here is reported", 3, 0, 3, {"setProgressAchievement ACH_BOMB_KILLS 30 10"}, 0},
        {"complete here is sent again", 10, 40, 10, {"unlockAchievement ACH_BOMB_KILLS"}, 0},
        {"equal does nothing", 5, 50, 5, {}, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        AchievementWorld w(10, c.progress);
        w.achievement->sync(c.online);
        EXPECT_EQ(w.stored(), c.wantProgress);
        EXPECT_EQ(w.app.backend->calls, c.wantCalls);
        EXPECT_EQ(w.choice->unlocks, c.unlocks);
        // Progress merged from the service must not open a window, even when it completes the
        // achievement.
        EXPECT_TRUE(w.mode->shown.empty());
    }
}

TEST(Achievement, TextsAndPicturesFollowTheProgress) {
    struct Case {
        int32_t progress;
        std::optional<std::string> progressText;
        vuz::Drawable *picture;
    };
    AchievementWorld w;
    // The table takes raw drawable pointers at this point, so it is built after the world, and one
    // world serves all rows. The progress line is expected for 4 but not for 0, 10 or -1.
    const Case cases[] = {{0, std::nullopt, HUD::tickEmptyDrawable.get()},
                          {4, "Progress:\u00A04 of\u00A010", HUD::tickEmptyDrawable.get()},
                          {10, std::nullopt, HUD::tickFilledDrawable.get()},
                          {-1, std::nullopt, HUD::lockedDrawable.get()}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.progress);
        w.achievement->setProgress(c.progress);
        EXPECT_EQ(w.achievement->getProgressString(), c.progressText);
        EXPECT_EQ(w.achievement->getUnlockDrawable().get(), c.picture);
        std::string want =
            w.achievement->getBasicDesc() + (c.progressText ? "\n" + *c.progressText : "") + "\nUnlocks: Bomb Bash";
        EXPECT_EQ(w.achievement->getFullDesc(), want);
    }
    // The loop ended on -1, which has no progress line, so with the upgrade unlocked too just the
    // basic description remains.
    w.choice->record->setComplete();
    EXPECT_EQ(w.achievement->getFullDesc(), w.achievement->getBasicDesc());
}

TEST(Achievements, TwentyInDisplayOrderFoundByKey) {
    AppFixture app;
    app.start();
    EXPECT_EQ(Achievements::getAchievement(std::nullopt), nullptr);
    // rfind with position 0 matches at the start of the line alone, so this checks for a prefix.
    for (auto &line : app.lines("debug"))
        EXPECT_NE(line.rfind("putting key: ", 0), 0u);
    auto &all = Achievements::getArray();
    ASSERT_EQ(all.size(), 20u);
    EXPECT_EQ(&all, &Achievements::getArray());
    EXPECT_EQ(all.front()->getKey(), "ACH_MAX_RESTO");
    EXPECT_EQ(all[4]->getMaxProgress(), 10);
    EXPECT_EQ(all.back()->getKey(), "ACH_DAILY_CHALLENGE_3");
    EXPECT_EQ(Achievements::getAchievement("ACH_WIN_NEW"), all[10]);
    EXPECT_EQ(Achievements::getAchievement("ACH_NOPE"), nullptr);
}

TEST(Achievements, ACompletionWhileSignedOutReachesTheServiceAfterSignIn) {
    AppFixture app;
    auto &game = app.start();
    app.makeWorld("descent");
    auto choice = vuz::make<LockedChoice>("ThrowStandard");
    // The lambda holds its own reference to the choice and returns null for other keys, so the
    // count below comes from ACH_WIN_NEW alone.
    Achievements::unlockedChoices() = [choice](const std::string &key) {
        return key == "ACH_WIN_NEW" ? choice : nullptr;
    };
    game.setOnlineGameServiceStatus(Status::FAILED);
    Achievements::getAchievement("ACH_WIN_NEW")->complete();
    EXPECT_TRUE(app.backend->callsTo("unlock").empty());
    EXPECT_EQ(choice->unlocks, 1);

    // Signing in asks for a sync but sends no completion yet; that follows when the service
    // answers 0 for an achievement complete here. The answer of 100 for ACH_DEPTH_10 completes it
    // locally and sends nothing back, which leaves one unlock call.
    game.setOnlineGameServiceStatus(Status::LOGGED_IN);
    EXPECT_EQ(app.backend->callsTo("syncUnlocks").size(), 1u);
    // The service answers per achievement; unknown ids are ignored.
    game.syncAchievementState("ACH_WIN_NEW", 0);
    game.syncAchievementState("ACH_SOMETHING_ELSE", 100);
    game.syncAchievementState("ACH_DEPTH_10", 100);
    EXPECT_EQ(app.backend->callsTo("unlock"), (Strings{"unlockAchievement ACH_WIN_NEW"}));
    EXPECT_TRUE(Achievements::getAchievement("ACH_DEPTH_10")->isComplete());
}

// What the player sees on completing one: the window over the board, with the feat's name.
TEST(AchievementWindow, ShowsOverTheBoard) {
    HudFixture fixture;
    // Declared before the stores that use its path, so it is destroyed after them.
    vuz::test::TempDir dir;
    vuz::test::FileStoreApplication stores{dir.path()};
    auto &hud = fixture.build();
    // Hidden so that the fade quad is not drawn over the window in the picture.
    hud.fadeScreenQuad->setVisible(false);
    vuz::make<Achievement>("ACH_BOMB_KILLS", nullptr, 10)->increment(10);
    fixture.run(0.3f);
    ASSERT_TRUE(hud.gameMenu->hasParent());
    std::vector<std::string> texts;
    for (auto &cell : hud.gameMenu->scrollingTable->getCells())
        if (auto *label = dynamic_cast<vuz::Label *>(cell->getActor().get()))
            texts.push_back(label->getText().toString());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Sapper"), texts.end());
    auto pixels = fixture.draw("achievement-window", true);
    std::set<uint32_t> colours(pixels.begin(), pixels.end());
    // More than four distinct pixel values rules out a blank or single-coloured frame without
    // tying the test to exact art.
    EXPECT_GT(colours.size(), 4u);
    Achievements::reset();
}

} // namespace
} // namespace zerel::test
