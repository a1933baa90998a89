/*
 * Builds the options screen over a fake game and checks its rows per platform, what a tap stores,
 * the graphics and sign-in rows, and the screen it goes up to. The rows depend on the game's flags
 * and on World::I->turn, so the tests set these before making the screen. The sign-in status may
 * also change later; the screen then takes it up at its next render.
 */
#include "game/screens/OptionsScreen.h"

#include <gtest/gtest.h>

#include "engine/GameScreen.h"
#include "engine/HUD/HUD.h"
#include "engine/graphics/PixelImage.h"
#include "engine/menu/BaseMenu.h"
#include "engine/menu/BaseMenuSelection.h"
#include "engine/world/World.h"
#include "game/screens/MainMenuScreen.h"
#include "support/game/MemoryPreferences.h"
#include "support/game/ScreenFixture.h"
#include "vuz/scenes/scene2d/ui/Button.h"
#include "vuz/scenes/scene2d/ui/Label.h"
#include "vuz/scenes/scene2d/ui/Table.h"

namespace zerel {
namespace {

using test::ScreenFixture;

void outsideARun() {
    World::I->turn = World::TurnState::RESET;
}

// The rows each platform gets, in order.
TEST(OptionsScreenTest, RowsPerConfiguration) {
    struct Case {
        const char *name;
        std::function<void(ZerelGame &)> configure;
        // Compared as a whole, so an extra, missing or misplaced row fails the case.
        std::vector<std::string> rows;
    } cases[] = {
        {"ios",
         [](ZerelGame &g) { g.iosLayout = true; },
         {"Sound", "Music", "Language", "Swipe to move", "Confirm actions", "Show prayer marks", "Classic graphics",
          "Credits"}},
        {"challenges only",
         [](ZerelGame &g) {
             g.iosLayout = true;
             // Set on top of the iOS layout, so the loss of Sound and Music is the one difference
             // from the first case: eight rows become six.
             g.challengeModeOnly = true;
         },
         {"Language", "Swipe to move", "Confirm actions", "Show prayer marks", "Classic graphics", "Credits"}},
        {"desktop",
         [](ZerelGame &) {},
         {"Sound", "Music", "Language", "Swipe to move", "Confirm actions", "Keep the screen on", "Show prayer marks",
          "Classic graphics", "Credits"}},
        {"android",
         [](ZerelGame &g) { g.isAndroid = true; },
         {"Sound", "Music", "Language", "Swipe to move", "Confirm actions", "Keep the screen on", "Show prayer marks",
          "Classic graphics", "Game Center", "Signing in...", "Credits"}},
        {"android signed in",
         [](ZerelGame &g) {
             g.isAndroid = true;
             // Being signed in removes the online row and its status text: eleven rows become
             // nine, the same nine as on desktop.
             g.setOnlineGameServiceStatus(ZerelBackend::SigninStatus::LOGGED_IN);
         },
         {"Sound", "Music", "Language", "Swipe to move", "Confirm actions", "Keep the screen on", "Show prayer marks",
          "Classic graphics", "Credits"}},
        {"during a run",
         [](ZerelGame &g) {
             g.iosLayout = true;
             // Same layout as the first case, but Credits is left out while a run is going on.
             World::I->turn = World::TurnState::WAITING_FOR_PLAYER;
         },
         {"Sound", "Music", "Language", "Swipe to move", "Confirm actions", "Show prayer marks", "Classic graphics"}},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.name);
        ScreenFixture fixture;
        outsideARun();
        // Has to follow outsideARun(), because the "during a run" case replaces RESET with its own
        // turn state; the other order would undo that.
        c.configure(fixture.game());
        EXPECT_EQ(ScreenFixture::rows(*vuz::make<OptionsScreen>(&fixture.game())->menu), c.rows);
    }
}

// Each check row negates the game's current value (not the row's tick) and stores its key at once.
TEST(OptionsScreenTest, TogglesStoreTheirKeys) {
    struct Case {
        const char *row, *key;
        // Gives the game its value before the screen is built. It does nothing for the wake lock,
        // whose starting value is read from the game below.
        std::function<void(test::FakeGame &, bool)> set;
    } cases[] = {
        {"Sound", "soundEnabled", [](test::FakeGame &g, bool on) { g.sound = on; }},
        {"Music", "musicEnabled", [](test::FakeGame &g, bool on) { g.music = on; }},
        {"Swipe to move", "swipeEnabled", [](test::FakeGame &g, bool on) { g.swipe = on; }},
        {"Confirm actions", "safeMoveEnabled", [](test::FakeGame &g, bool on) { g.confirm = on; }},
        {"Show prayer marks", "showPrayerIcons", [](test::FakeGame &g, bool on) { g.prayerIcons = on; }},
        {"Keep the screen on", "wakeLockEnabled", [](test::FakeGame &, bool) {}},
    };
    for (auto &c : cases) {
        for (bool on : {true, false}) {
            SCOPED_TRACE(std::string(c.row) + (on ? " on" : " off"));
            ScreenFixture fixture;
            outsideARun();
            c.set(fixture.game(), on);
            // Cast to the in-memory store to reach its flush counter; any other kind of
            // preferences would throw here.
            auto &store = dynamic_cast<test::MemoryPreferences &>(*fixture.game().prefs);
            auto options = fixture.show(vuz::make<OptionsScreen>(&fixture.game()));
            // Taken once the screen is shown, so flushes made while building it cannot satisfy the
            // check after the tap.
            int flushes = store.flushes;
            bool before = std::string(c.key) == "wakeLockEnabled" ? fixture.game().isWakeLockEnabled() : on;
            fixture.tapText(*options->stage, c.row);
            // Fatal and first, so that a key that was never stored is not judged by whatever
            // getBoolean returns for it.
            ASSERT_TRUE(store.contains(c.key));
            // With sound on, before is true and the tap must store false; with sound off it must
            // store true.
            EXPECT_EQ(store.getBoolean(c.key), !before);
            EXPECT_GT(store.flushes, flushes);
        }
    }
}

// The legacy-graphics row is ticked with the legacy art; a row's picture shows its state from the start.
TEST(OptionsScreenTest, LegacyGraphicsRowIsTickedWithTheLegacyArt) {
    for (bool saTiles : {true, false}) {
        SCOPED_TRACE(saTiles);
        ScreenFixture fixture(saTiles);
        // No turn state is set, since the graphics row is listed both during a run and outside
        // one.
        auto options = vuz::make<OptionsScreen>(&fixture.game());
        options->menu->validate();
        auto &row = dynamic_cast<BaseMenu::Selection &>(*options->graphicsButton);
        // The tick is the inverse of saTiles: true gives an unticked row with the empty drawable,
        // false a ticked row with the filled one.
        EXPECT_EQ(row.isChecked(), !saTiles);
        EXPECT_EQ(row.leftImage->getDrawable(), saTiles ? HUD::tickEmptyDrawable : HUD::tickFilledDrawable);
    }
}

// With the online row present, a failed sign-in leaves it unticked with the failure text; a later success
// ticks it with the connected text at the next frame.
TEST(OptionsScreenTest, OnlineRowFollowsTheSignIn) {
    ScreenFixture fixture;
    outsideARun();
    // Set before the screen is made, because the online row is part of the list only on such a
    // platform and before sign-in.
    fixture.game().isAndroid = true;
    auto options = fixture.show(vuz::make<OptionsScreen>(&fixture.game()));
    fixture.game().setOnlineGameServiceStatus(ZerelBackend::SigninStatus::FAILED);
    options->render(0);
    EXPECT_FALSE(options->onlineButton->isChecked());
    EXPECT_EQ(options->onlineStatus->getText().toString(), "Sign-in failed");
    fixture.game().setOnlineGameServiceStatus(ZerelBackend::SigninStatus::LOGGED_IN);
    // The new status has so far only marked the screen as out of date; the render that follows
    // changes the row and clears the mark.
    EXPECT_TRUE(options->dirtySignIn);
    options->render(0);
    EXPECT_TRUE(options->onlineButton->isChecked());
    EXPECT_EQ(options->onlineStatus->getText().toString(), "Signed in");
    EXPECT_FALSE(options->dirtySignIn);
}

TEST(OptionsScreenTest, GoesUpToTheBoardDuringARun) {
    for (bool running : {false, true}) {
        SCOPED_TRACE(running);
        ScreenFixture fixture;
        fixture.game().iosLayout = true;
        World::I->turn = running ? World::TurnState::WAITING_FOR_PLAYER : World::TurnState::RESET;
        // The running pass needs a level for the board screen, so it is built before the parent is
        // asked for.
        if (running) fixture.base.buildLevel(nullptr);
        auto parent = vuz::make<OptionsScreen>(&fixture.game())->getParentScreen();
        // Both types are tested in both passes, so a parent that is neither screen fails too.
        EXPECT_EQ(dynamic_cast<GameScreen *>(parent.get()) != nullptr, running);
        EXPECT_EQ(dynamic_cast<MainMenuScreen *>(parent.get()) != nullptr, !running);
    }
}

// Photographs the eight rows of the "ios" case; the body states no expectation of its own.
TEST(OptionsScreenTest, Picture) {
    ScreenFixture fixture;
    outsideARun();
    fixture.game().iosLayout = true;
    auto options = fixture.show(vuz::make<OptionsScreen>(&fixture.game()));
    ScreenFixture::runStage(*options->stage, 0.25f);
    fixture.photograph(*options->stage, "options");
}

} // namespace
} // namespace zerel
