// The menus' lists under a desktop mouse wheel, played as a player would: the wheel's notches reach the list
// shown, which scrolls the way the desktop turns it.

#include <gtest/gtest.h>

#include <algorithm>

#include "backends/ios/launcher/GameDriver.h"
#include "engine/menu/BaseMenu.h"
#include "game/screens/BaseMenuScreen.h"
#include "game/screens/CreditScreen.h"
#include "support/ios/DesktopEvents.h"
#include "vuz/scenes/scene2d/ui/ScrollPane.h"

namespace vuz {
namespace {

namespace desktop = test::desktop;

class MouseWheel : public test::GameDriver {
protected:
    // The credits, a list longer than the window, through the menus.
    ScrollPane *openCredits() {
        launchThroughMenus({"MENU_OPTIONS_TITLE", "MENU_CREDITS_TITLE"});
        return screen<zerel::CreditScreen>() != nullptr ? menuScreen()->getMenu().scroll.get() : nullptr;
    }
};

// Towards the user scrolls down the list, away scrolls back up, a "natural" touchpad the other way round; the
// list stops at its ends.
TEST_F(MouseWheel, TheWheelScrollsTheListShownAsTheDesktopTurnsIt) {
    ScrollPane *credits = openCredits();
    ASSERT_NE(credits, nullptr);
    ScrollPane &pane = *credits;
    ASSERT_GT(pane.getMaxY(), 0) << "the credits are longer than the window";
    ASSERT_EQ(pane.getScrollY(), 0);

    desktop::wheel(0, -1);
    frames(1);
    float oneNotch = pane.getScrollY();
    EXPECT_GT(oneNotch, 0) << "towards the user: further down the list";

    desktop::wheel(0, -1);
    desktop::wheel(0, -1);
    frames(1);
    EXPECT_FLOAT_EQ(pane.getScrollY(), std::min(pane.getMaxY(), 3 * oneNotch)) << "each notch a step";

    desktop::wheel(0, -1, true);
    frames(1);
    EXPECT_FLOAT_EQ(pane.getScrollY(), std::min(pane.getMaxY(), 2 * oneNotch)) << "a natural touchpad flips";

    desktop::wheel(0, 100);
    frames(1);
    EXPECT_EQ(pane.getScrollY(), 0) << "away from the user, back to the top and no further";
    desktop::wheel(0, -1000);
    frames(1);
    EXPECT_EQ(pane.getScrollY(), pane.getMaxY()) << "no further than the end";
}

} // namespace
} // namespace vuz
