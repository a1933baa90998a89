/*
 * Builds the debug screen over a fixture's game, reads its rows as text, taps them and compares
 * the outcome with the game's global state. It compiles to nothing unless ZEREL_DEBUG_TOOLS is
 * defined. The version number, the unlock store and the table flag are static and outlive a
 * fixture, so the tests that change them set them back.
 */
#include "game/screens/DebugScreen.h"

#include <gtest/gtest.h>

#include <set>

#ifdef ZEREL_DEBUG_TOOLS

#include "engine/HUD/HUD.h"
#include "engine/common/Unlock.h"
#include "engine/menu/BaseMenu.h"
#include "game/upgrades/Choice.h"
#include "support/TempDir.h"
#include "support/game/FileStores.h"
#include "support/game/ScreenFixture.h"
#include "vuz/scenes/scene2d/ui/Button.h"

namespace zerel {
namespace {

using test::ScreenFixture;

TEST(DebugScreenTest, ShowsVersionsAndServiceState) {
    ScreenFixture fixture;
    ZerelGame::VERSION = 31;
    fixture.game().firstVersion = 26;
    auto rows = ScreenFixture::rows(*vuz::make<DebugScreen>(&fixture.game())->menu);
    // Reset before the first assertion, so that a failing ASSERT, which leaves the test at once,
    // cannot carry 31 into later tests.
    ZerelGame::VERSION = 0;
    // Fatal, because begin() + 4 below would run past the end of a shorter list.
    ASSERT_GE(rows.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(rows.begin(), rows.begin() + 4),
              (std::vector<std::string>{"curr ver = 31", "first ver = 26", "game service active = false",
                                        "font scale = " + std::to_string(HUD::textScale) + ", " +
                                            std::to_string(HUD::smallTextScale)}));
    EXPECT_EQ(rows.back(), "tables");
}

// Locking everything and then unlocking the original ten leaves exactly those unlocked among the upgrades
// with an unlock record; unlocking all then unlocks the rest.
TEST(DebugScreenTest, LockAllThenUnlockTheOriginals) {
    ScreenFixture fixture;
    vuz::test::TempDir folder;
    vuz::test::FileStoreApplication stores(folder.path());
    // Comes after the temporary file store is installed; the reset at the end likewise runs while
    // that store still exists.
    Unlock::resetStore();
    auto debug = fixture.show(vuz::make<DebugScreen>(&fixture.game()));
    auto unlocked = [] {
        std::set<std::string> keys;
        for (auto &choice : Choice::values())
            if (choice->getUnlock() && choice->getUnlock()->isComplete()) keys.insert(choice->getKey());
        return keys;
    };
    fixture.tapText(*debug->stage, "lock all choices");
    EXPECT_TRUE(unlocked().empty());
    fixture.tapText(*debug->stage, "unlock original 10");
    std::set<std::string> originals;
    for (auto *original : {&Choice::bashSelfKnock, &Choice::bashCD2, &Choice::bashShielding, &Choice::bashForce2,
                           &Choice::leapEnergyRegen2, &Choice::leapMaxEnergy3, &Choice::throwDist3,
                           &Choice::throwRecallChoice, &Choice::throwFollowChoice, &Choice::agilityChoice})
        if ((*original)()->getUnlock()) originals.insert((*original)()->getKey());
    // Nothing is unlocked after the first tap, so with an empty expectation the next check would
    // pass even if the second tap did nothing.
    EXPECT_FALSE(originals.empty());
    EXPECT_EQ(unlocked(), originals);
    fixture.tapText(*debug->stage, "unlock all choices");
    size_t withRecord = 0;
    for (auto &choice : Choice::values())
        withRecord += choice->getUnlock() != nullptr;
    // Sizes are enough here: unlocked() collects keys only from choices with a record, so the
    // numbers agree only if none of those is still locked.
    EXPECT_EQ(unlocked().size(), withRecord);
    Unlock::resetStore();
}

// The tables row shows the flag each time the screen is built, and flips it.
TEST(DebugScreenTest, TablesRowFlipsTheOutlines) {
    ScreenFixture fixture;
    for (bool on : {false, true}) {
        SCOPED_TRACE(on);
        HUD::debugTables = on;
        auto debug = fixture.show(vuz::make<DebugScreen>(&fixture.game()));
        debug->menu->validate();
        auto *row = dynamic_cast<vuz::Button *>(ScreenFixture::findText(*debug->menu, "tables"));
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->isChecked(), on);
        fixture.tapOn(*debug->stage, *row);
        EXPECT_EQ(HUD::debugTables, !on);
        ScreenFixture::runStage(*debug->stage, 0.25f);
        // In this pass the tap has just turned the flag off, so the picture is taken without the
        // outlines.
        if (on) fixture.photograph(*debug->stage, "debug");
    }
    HUD::debugTables = false;
}

} // namespace
} // namespace zerel

#endif
