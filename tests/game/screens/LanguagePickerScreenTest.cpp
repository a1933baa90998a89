/*
 * Runs the language picker against the game's preferences and the texts MM returns: which row is
 * ticked for a stored locale, how the rows read, and what a tap or the back key does. The choice
 * lives in the preference "locale", and the rows have a fixed order, so a row's index stands for a
 * language. Both ways out of the picker end in an OptionsScreen, looked for after the stage has
 * run a short time.
 */
#include "game/screens/LanguagePickerScreen.h"

#include <gtest/gtest.h>

#include "engine/managers/MM.h"
#include "engine/menu/BaseMenu.h"
#include "game/screens/OptionsScreen.h"
#include "support/game/ScreenFixture.h"
#include "vuz/Preferences.h"
#include "vuz/scenes/scene2d/ui/Button.h"
#include "vuz/scenes/scene2d/ui/Table.h"
#include "vuz/utils/SnapshotArray.h"

namespace zerel {
namespace {

using test::ScreenFixture;

// Keeps the order of the rows, so index 4 is the fifth one listed. The cast to a reference throws
// std::bad_cast if a row is not a button, so such a row fails the test instead of being skipped.
std::vector<bool> ticks(LanguagePickerScreen &screen) {
    std::vector<bool> out;
    auto &rows = screen.menu->itemTable->getChildren();
    for (int32_t i = 0; i < rows.size; i++)
        out.push_back(dynamic_cast<vuz::Button &>(*rows.get(i)).isChecked());
    return out;
}

// Exactly the stored language is ticked; with none stored, or one not offered, English is.
TEST(LanguagePickerScreenTest, TicksTheStoredLanguage) {
    struct Case {
        const char *stored;
        size_t ticked;
    } cases[] = {{"pt_BR", 4}, {nullptr, 0}, {"xx", 0}, {"ru", 6}, {"en", 0}};
    for (auto &c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "none");
        // A new fixture per case: the nullptr case writes no locale and would otherwise meet the
        // "pt_BR" stored just before it.
        ScreenFixture fixture;
        if (c.stored) fixture.game().prefs->putString("locale", c.stored);
        auto picker = vuz::make<LanguagePickerScreen>(&fixture.game());
        // The whole vector is compared, so a second ticked row or a missing language fails as
        // well.
        std::vector<bool> expected(7, false);
        expected[c.ticked] = true;
        EXPECT_EQ(ticks(*picker), expected);
    }
}

TEST(LanguagePickerScreenTest, ListsTheLanguagesInTheirOwnWords) {
    ScreenFixture fixture;
    auto picker = fixture.show(vuz::make<LanguagePickerScreen>(&fixture.game()));
    EXPECT_EQ(ScreenFixture::rows(*picker->menu),
              (std::vector<std::string>{"English", "Deutsch", "Français", "Polski", "Português (BR)", "Português (PT)",
                                        "Русский"}));
    ScreenFixture::runStage(*picker->stage, 0.25f);
    fixture.photograph(*picker->stage, "languages");
}

// Choosing a language loads its texts, stores it and goes up to a new options screen written in it; choosing
// the ticked one does the same.
TEST(LanguagePickerScreenTest, ChoosingALanguageSwitchesAtOnce) {
    for (const char *stored : {"en", "ru"}) {
        SCOPED_TRACE(stored);
        ScreenFixture fixture;
        fixture.game().prefs->putString("locale", stored);
        auto picker = fixture.show(vuz::make<LanguagePickerScreen>(&fixture.game()));
        fixture.tapText(*picker->stage, "Русский");
        EXPECT_EQ(fixture.game().prefs->getString("locale"), "ru");
        EXPECT_EQ(MM::format("MENU_OPTIONS_TITLE"), "Настройки");
        ScreenFixture::runStage(*picker->stage, 0.3f);
        auto options = std::dynamic_pointer_cast<OptionsScreen>(fixture.current());
        ASSERT_NE(options, nullptr);
        options->screenTable->validate();
        EXPECT_NE(ScreenFixture::findText(options->stage->getRoot(), "Настройки"), nullptr);
        EXPECT_NE(ScreenFixture::findText(options->stage->getRoot(), "Язык"), nullptr);
    }
}

TEST(LanguagePickerScreenTest, BackKeyLeavesTheLanguageAlone) {
    ScreenFixture fixture;
    fixture.game().prefs->putString("locale", "de");
    // Brings the shared MM instance in line with the stored preference, so that the title read
    // below belongs to the language the back key must leave alone.
    MM::INSTANCE().setLocale("de", false);
    auto picker = fixture.show(vuz::make<LanguagePickerScreen>(&fixture.game()));
    // Read before the key press and compared afterwards, which spares the test a German text of
    // its own.
    std::string title = MM::format("MENU_OPTIONS_TITLE");
    picker->stage->keyDown(30);
    ScreenFixture::runStage(*picker->stage, 0.3f);
    EXPECT_NE(std::dynamic_pointer_cast<OptionsScreen>(fixture.current()), nullptr);
    EXPECT_EQ(fixture.game().prefs->getString("locale"), "de");
    EXPECT_EQ(MM::format("MENU_OPTIONS_TITLE"), title);
}

} // namespace
} // namespace zerel
