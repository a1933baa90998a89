#pragma once
// The achievements in their display order, each a row with its status tick or lock, its name and its full
// description; a tap opens the achievement's detail. The list keeps its scroll position for the process.

#include "game/screens/BaseMenuScreen.h"

namespace zerel {

class Achievement;

class AchievementsScreen : public BaseMenuScreen {
public:
    explicit AchievementsScreen(ZerelGame *game);
    // A row whose tap opens the detail screen.
    virtual void addAchievementButton(const vuz::Ref<Achievement> &a);
    void resize(int width, int height) override;

protected:
    vuz::Ref<BaseMenuScreen> remake() override { return vuz::make<AchievementsScreen>(game); }
};

// One achievement: its description, its progress while partly done, and the upgrade completing it unlocks.
class AchievementDetailScreen : public BaseMenuScreen {
public:
    AchievementDetailScreen(ZerelGame *game, const vuz::Ref<Achievement> &a);
    // Fills the menu anew on every showing.
    void show() override;
    vuz::Ref<vuz::Screen> getParentScreen() override;

    vuz::Ref<Achievement> a;

protected:
    vuz::Ref<BaseMenuScreen> remake() override { return vuz::make<AchievementDetailScreen>(game, a); }
};

} // namespace zerel
