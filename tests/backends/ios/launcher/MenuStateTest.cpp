// What the game keeps showing across the player's own moves, played through the launcher with mouse clicks, keys
// and the wheel: the gifts' marks of a challenge begun after another board, and the options list's place over a
// switch of the tile art.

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

// The options in the least window, where their list scrolls: scrolled to its end and the tile art switched there,
// the list comes back in the new art where it was, so the next tap at that point flips the art back rather
// than another option.
class LeastOptions : public MenuState {
protected:
    // The button under a window point, or null.
    static Actor *rowAt(Stage &stage, int x, int y) {
        Vector2 point(static_cast<float>(x), static_cast<float>(y));
        stage.screenToStageCoordinates(point);
        for (Actor *hit = stage.hit(point.x, point.y, true); hit != nullptr; hit = hit->getParent())
            if (dynamic_cast<Button *>(hit)) return hit;
        return nullptr;
    }
    // The text of the row under the middle of a window line; empty where no row is.
    std::string rowText(Stage &stage, int y) {
        Actor *row = rowAt(stage, harness().graphics().getWidth() / 2, y);
        std::string text;
        std::function<void(Actor &)> read = [&](Actor &actor) {
            if (auto *label = dynamic_cast<Label *>(&actor)) text += label->getText().toString();
            if (auto *group = dynamic_cast<Group *>(&actor))
                for (int32_t i = 0; i < group->getChildren().size; i++)
                    read(*group->getChildren().get(i));
        };
        if (row != nullptr) read(*row);
        return text;
    }
    // The rows met going down the window's middle, a line every 10 pixels.
    std::vector<std::string> rowsDown(Stage &stage) {
        std::vector<std::string> rows;
        for (int y = 0; y < harness().graphics().getHeight(); y += 10)
            rows.push_back(rowText(stage, y));
        return rows;
    }
    LeastOptions() : MenuState(least()) {}
    static platform::SimulatedDevice least() {
        platform::SimulatedDevice device;
        device.width = platform::SimulatedDevice::MINIMUM_WIDTH;
        device.height = platform::SimulatedDevice::MINIMUM_HEIGHT;
        return device;
    }
};

TEST_F(LeastOptions, SwitchingTheArtKeepsTheListWhereItWas) {
    launchThroughMenus({"MENU_OPTIONS_TITLE"});
    const bool art = game().isSaTilesEnabled();
    for (int pass = 0; pass < 2; pass++) {
        SCOPED_TRACE(pass == 0 ? "to the other art" : "and back");
        auto *options = screen<zerel::OptionsScreen>();
        ASSERT_NE(options, nullptr);
        ScrollPane &pane = *options->getMenu().scroll;
        ASSERT_GT(pane.getMaxY(), 0) << "the list is longer than the window";
        test::desktop::wheel(0, -1000);
        // The list glides to its end.
        settle();
        const float scrolled = pane.getScrollY();
        ASSERT_GT(scrolled, 0);
        int x = 0, y = 0;
        middle(*options->stage, *options->graphicsButton, x, y);
        const std::vector<std::string> rows = rowsDown(*options->stage);
        click(*options->stage, *options->graphicsButton);
        settle();
        ASSERT_NE(game().isSaTilesEnabled(), pass == 0 ? art : !art);
        auto *fresh = screen<zerel::OptionsScreen>();
        ASSERT_NE(fresh, nullptr);
        ASSERT_NE(fresh, options);
        screenshot(std::string("menu-state-options-switched-") + (pass == 0 ? "once" : "twice"));
        EXPECT_FLOAT_EQ(fresh->getMenu().scroll->getScrollY(), scrolled);
        // What the player's next taps reach: the art's row at the same point, and every row where it was.
        EXPECT_EQ(rowAt(*fresh->stage, x, y), fresh->graphicsButton.get()) << "another option lies under the tap";
        EXPECT_EQ(rowsDown(*fresh->stage), rows);
    }
    EXPECT_EQ(game().isSaTilesEnabled(), art);
}

} // namespace
} // namespace vuz
