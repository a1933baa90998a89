// The real game through the platform layer, headless, played by mouse clicks.

#include <gtest/gtest.h>

#include "backends/ios/IOSPreferences.h"
#include "backends/ios/launcher/GameDriver.h"
#include "engine/managers/MM.h"
#include "game/screens/MainMenuScreen.h"
#include "game/screens/OptionsScreen.h"
#include "vuz/scenes/scene2d/Stage.h"

namespace vuz {
namespace {

using GamePlay = test::GameDriver;

// A returning player (the first play done) lands on the main menu; its options open and lead back.
TEST_F(GamePlay, TheMainMenuLeadsToTheOptionsAndBack) {
    auto prefs = IOSPreferences::open(".tavrino");
    prefs->putBoolean("doneFirstPlay", true);
    prefs->flush();
    harness().launch();
    frames(40);
    auto *menu = screen<zerel::MainMenuScreen>();
    ASSERT_NE(menu, nullptr);
    EXPECT_GE(screenshot("play-main-menu"), 4u);

    click(*menu->stage, zerel::MM::format("MENU_OPTIONS_TITLE"));
    frames(40);
    auto *options = screen<zerel::OptionsScreen>();
    ASSERT_NE(options, nullptr);
    EXPECT_GE(screenshot("play-options"), 4u);

    Actor *back = backButton(*options);
    ASSERT_NE(back, nullptr);
    click(*options->stage, *back);
    frames(40);
    EXPECT_NE(screen<zerel::MainMenuScreen>(), nullptr);
}

} // namespace
} // namespace vuz
