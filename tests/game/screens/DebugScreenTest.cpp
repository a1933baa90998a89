#include "game/screens/DebugScreen.h"

#include <gtest/gtest.h>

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
    ZerelGame::VERSION = 0;
    ASSERT_GE(rows.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(rows.begin(), rows.begin() + 4),
              (std::vector<std::string>{"curr ver = 31", "first ver = 26", "game service active = false",
                                        "font scale = " + std::to_string(HUD::textScale) + ", " +
                                            std::to_string(HUD::smallTextScale)}));
    EXPECT_EQ(rows.back(), "tables");
}

// Locking everything and then unlocking the original ten leaves exactly those unlocked.
TEST(DebugScreenTest, LockAllThenUnlockTheOriginals) {
    ScreenFixture fixture;
    vuz::test::TempDir folder;
    vuz::test::FileStoreApplication stores(folder.path());
    Unlock::resetStore();
    std::vector<vuz::Ref<test::UnlockableChoice>> made;
    for (const char *key : {"A", "B", "C"}) {
        made.push_back(vuz::make<test::UnlockableChoice>(key, Unlock::PROG_LOCKED));
        made.back()->record->setComplete();
        Choice::values().push_back(made.back());
    }
    DebugScreen::originalTen = [&made] { return std::vector<vuz::Ref<Choice>>{made[0], made[2]}; };
    auto debug = fixture.show(vuz::make<DebugScreen>(&fixture.game()));
    fixture.tapText(*debug->stage, "lock all choices");
    EXPECT_FALSE(made[0]->record->isComplete() || made[1]->record->isComplete() || made[2]->record->isComplete());
    EXPECT_TRUE(made[1]->record->isAvaliable());
    fixture.tapText(*debug->stage, "unlock original 10");
    EXPECT_TRUE(made[0]->record->isComplete());
    EXPECT_FALSE(made[1]->record->isComplete());
    EXPECT_TRUE(made[2]->record->isComplete());
    fixture.tapText(*debug->stage, "unlock all choices");
    EXPECT_TRUE(made[1]->record->isComplete());
    DebugScreen::originalTen = nullptr;
    auto &values = Choice::values();
    values.erase(values.end() - 3, values.end());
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
        if (on) fixture.photograph(*debug->stage, "debug");
    }
    HUD::debugTables = false;
}

} // namespace
} // namespace zerel

#endif
