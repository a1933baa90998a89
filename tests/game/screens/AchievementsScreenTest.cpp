#include "game/screens/AchievementsScreen.h"

#include <gtest/gtest.h>

#include "engine/Achievement.h"
#include "engine/Achievements.h"
#include "engine/common/Unlock.h"
#include "engine/menu/BaseMenu.h"
#include "game/upgrades/Choice.h"
#include "game/upgrades/UnlockedChoices.h"
#include "support/TempDir.h"
#include "support/game/FileStores.h"
#include "support/game/ScreenFixture.h"
#include "vuz/Preferences.h"
#include "vuz/scenes/scene2d/ui/ScrollPane.h"

namespace zerel {
namespace {

using test::ScreenFixture;

// The screens over real stores: "achieve.save" holds the progress a test sets before the achievements exist.
class AchievementFixture : public ScreenFixture {
public:
    AchievementFixture() {
        Achievements::reset();
        Unlock::resetStore();
        Achievements::unlockedChoices() = [this](const std::string &key) {
            return key == "ACH_BOMB_KILLS" || key == "ACH_MAX_RESTO" ? vuz::Ref<Choice>(choice) : nullptr;
        };
    }
    ~AchievementFixture() {
        Achievements::reset();
        UnlockedChoices::install();
        Unlock::resetStore();
    }
    void progress(const std::string &key, int32_t value) {
        stores.getPreferences(Achievement::STORE_NAME)->putInteger(key, value).flush();
        stores.forget();
    }
    vuz::Ref<Achievement> achievement(const std::string &key) { return Achievements::getAchievement(key); }

    vuz::test::TempDir folder;
    vuz::test::FileStoreApplication stores{folder.path()};
    vuz::Ref<test::UnlockableChoice> choice = [] {
        auto made = vuz::make<test::UnlockableChoice>("BashForce2", Unlock::PROG_AVALIABLE);
        made->desc = "Bashes throw bombs.";
        made->picture = HUD::tickFilledDrawable;
        return made;
    }();
};

std::string rowOf(AchievementsScreen &screen, const std::string &name) {
    for (auto &row : ScreenFixture::rows(*screen.menu))
        if (row.starts_with(name)) return row;
    return "";
}

// A partly done achievement shows its progress in its row and on its detail screen; at 0 or at the maximum
// neither does.
TEST(AchievementsScreenTest, ProgressLineOnlyWhilePartlyDone) {
    for (int32_t progress : {0, 4, 10}) {
        SCOPED_TRACE(progress);
        AchievementFixture fixture;
        fixture.progress("ACH_BOMB_KILLS", progress);
        auto list = fixture.show(vuz::make<AchievementsScreen>(&fixture.game()));
        auto bombs = fixture.achievement("ACH_BOMB_KILLS");
        std::string row = rowOf(*list, bombs->getName());
        ASSERT_FALSE(row.empty());
        EXPECT_EQ(row.find("Progress:\u00A04 of\u00A010") != std::string::npos, progress == 4) << row;
        auto detail = fixture.show(vuz::make<AchievementDetailScreen>(&fixture.game(), bombs));
        auto rows = ScreenFixture::rows(*detail->menu);
        EXPECT_EQ(std::find(rows.begin(), rows.end(), "Progress:\u00A04 of\u00A010") != rows.end(), progress == 4);
    }
}

// Opening the list marks the upgrade of a complete achievement unlocked; its detail then says so, with the
// upgrade's picture at a third of the screen's width and its description.
TEST(AchievementsScreenTest, OpeningTheListUnlocksEarnedUpgrades) {
    AchievementFixture fixture;
    fixture.progress("ACH_MAX_RESTO", 1);
    EXPECT_FALSE(fixture.choice->record().isComplete());
    fixture.show(vuz::make<AchievementsScreen>(&fixture.game()));
    EXPECT_TRUE(fixture.choice->record().isComplete());
    auto detail =
        fixture.show(vuz::make<AchievementDetailScreen>(&fixture.game(), fixture.achievement("ACH_MAX_RESTO")));
    auto rows = ScreenFixture::rows(*detail->menu);
    EXPECT_NE(std::find(rows.begin(), rows.end(), "Unlocked: Bomb Bash"), rows.end());
    EXPECT_NE(std::find(rows.begin(), rows.end(), "Bashes throw bombs."), rows.end());
    EXPECT_FLOAT_EQ(detail->menu->imageSize, 85);
    ScreenFixture::runStage(*detail->stage, 0.25f);
    fixture.photograph(*detail->stage, "achievement-detail");
}

// Without an upgrade the detail holds the description (and the spaces, which are empty cells) only.
TEST(AchievementsScreenTest, DetailWithoutAnUpgrade) {
    AchievementFixture fixture;
    auto daily = fixture.achievement("ACH_DAILY_CHALLENGE_3");
    auto detail = fixture.show(vuz::make<AchievementDetailScreen>(&fixture.game(), daily));
    EXPECT_EQ(ScreenFixture::rows(*detail->menu), std::vector<std::string>{daily->getBasicDesc()});
}

// The list comes back where the player left it, also after a detail screen.
TEST(AchievementsScreenTest, ListKeepsItsScrollPosition) {
    AchievementFixture fixture;
    auto list = fixture.show(vuz::make<AchievementsScreen>(&fixture.game()));
    ScreenFixture::runStage(*list->stage, 0.25f);
    fixture.photograph(*list->stage, "achievements");
    fixture.tapText(*list->stage, fixture.achievement("ACH_LEAP_STAB_KILLS")->getName());
    // Scrolled while the list fades out: where it was when it went away is kept.
    list->menu->scroll->setScrollY(120);
    ScreenFixture::runStage(*list->stage, 0.3f);
    auto detail = std::dynamic_pointer_cast<AchievementDetailScreen>(fixture.current());
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->a, fixture.achievement("ACH_LEAP_STAB_KILLS"));
    detail->stage->keyDown(4);
    ScreenFixture::runStage(*detail->stage, 0.3f);
    auto again = std::dynamic_pointer_cast<AchievementsScreen>(fixture.current());
    ASSERT_NE(again, nullptr);
    EXPECT_FLOAT_EQ(again->menu->scroll->getScrollY(), 120);
}

} // namespace
} // namespace zerel
