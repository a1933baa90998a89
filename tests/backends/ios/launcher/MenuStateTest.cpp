// What the game keeps showing across the player's own moves, played through the launcher with mouse clicks and
// keys: the gifts' marks of a challenge begun after another board.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "backends/ios/IOSGraphics.h"
#include "backends/ios/launcher/GameDriver.h"
#include "engine/HUD/HUD.h"
#include "engine/HUD/ItemSlot.h"
#include "engine/graphics/PixelImage.h"
#include "engine/managers/MM.h"
#include "game/screens/BaseMenuScreen.h"
#include "game/screens/OptionsScreen.h"
#include "platform/UIKit/SimulatedDevice.h"
#include "support/ios/DesktopEvents.h"
#include "vuz/math/Vector2.h"
#include "vuz/scenes/scene2d/Group.h"
#include "vuz/scenes/scene2d/Stage.h"
#include "vuz/scenes/scene2d/ui/Button.h"
#include "vuz/scenes/scene2d/ui/Label.h"
#include "vuz/scenes/scene2d/ui/ScrollPane.h"

namespace vuz {
namespace {

using zerel::HUD;
using zerel::MM;

class MenuState : public test::GameDriver {
protected:
    explicit MenuState(platform::SimulatedDevice device = {}) : GameDriver("offscreen", std::move(device)) {}

    // The window point in the middle of the actor.
    static void middle(Stage &stage, Actor &actor, int &x, int &y) {
        Vector2 point(actor.getWidth() / 2, actor.getHeight() / 2);
        actor.localToStageCoordinates(point);
        stage.stageToScreenCoordinates(point);
        x = static_cast<int>(point.x);
        y = static_cast<int>(point.y);
    }
};

// A challenge begun after the board has been shown in the session (here a new player's first lesson, left from
// the pause menu) shows every gift's mark beside its item: the marks were laid out empty on that board.
struct ChallengeBegun {
    const char *name;
    bool daily;
};

class MarksAfterALesson : public MenuState, public ::testing::WithParamInterface<ChallengeBegun> {};

TEST_P(MarksAfterALesson, ShowEveryGiftsMark) {
    harness().launch();
    settle();
    ASSERT_TRUE(onTheBoard());
    dismissMenus();
    press(MENU_KEY);
    frames(15);
    click(*hud().stage, MM::format("MENU_MISC_ABANDON"));
    settle();
    for (int i = 0; i < 3 && menuScreen() != nullptr &&
                    find(menuScreen()->stage->getRoot(), MM::format("MENU_MAIN_CHALLENGE")) == nullptr;
         i++) {
        Actor *back = backButton(*menuScreen());
        ASSERT_NE(back, nullptr);
        click(*menuScreen()->stage, *back);
        settle();
    }
    ASSERT_NE(menuScreen(), nullptr);
    if (GetParam().daily) {
        click(*menuScreen()->stage, MM::format("MENU_MAIN_CHALLENGE"));
        settle();
        click(*menuScreen()->stage, MM::format("MENU_FLEECE_EMBARK"));
        frames(60);
        ASSERT_TRUE(hud().gameMenuVisible) << "no gifts shown";
        click(*hud().stage, MM::format("MENU_MISC_OK"));
    } else {
        beginChallenge(2);
    }
    frames(30);
    ASSERT_TRUE(onTheBoard());
    ASSERT_FALSE(hud().gameMenuVisible);
    screenshot(std::string("menu-state-marks-after-a-lesson-") + GetParam().name);
    int marks = 0;
    for (auto &slot : HUD::itemSlots)
        for (auto &icon : slot->icons)
            if (icon->getDrawable()) {
                marks++;
                EXPECT_GT(icon->getImageWidth(), 0) << "a mark drawn at no size";
                EXPECT_GT(icon->getImageHeight(), 0) << "a mark drawn at no size";
            }
    EXPECT_GT(marks, 0);
}

INSTANTIATE_TEST_SUITE_P(NumberedAndDaily, MarksAfterALesson,
                         ::testing::Values(ChallengeBegun{"Numbered", false}, ChallengeBegun{"Daily", true}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace vuz
