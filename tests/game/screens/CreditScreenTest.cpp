#include "game/screens/CreditScreen.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/managers/MM.h"
#include "engine/menu/BaseMenu.h"
#include "game/screens/OptionsScreen.h"
#include "support/game/ScreenFixture.h"
#include "vuz/Application.h"
#include "vuz/Vuz.h"
#include "vuz/scenes/scene2d/ui/Table.h"
#include "vuz/utils/SnapshotArray.h"

namespace zerel {
namespace {

using test::ScreenFixture;

struct DebugOff {
    DebugOff() { ZerelGame::debug = false; }
    ~DebugOff() { ZerelGame::debug = false; }
};

// The blank lines of the credits that carry the hidden switch: the first two rows that read nothing.
std::vector<vuz::Actor *> blankLines(CreditScreen &screen) {
    std::vector<vuz::Actor *> blanks;
    auto rows = ScreenFixture::rows(*screen.menu);
    auto &children = screen.menu->itemTable->getChildren();
    for (size_t i = 0; i < rows.size() && blanks.size() < 2; i++)
        if (rows[i].empty()) blanks.push_back(children.get(static_cast<int32_t>(i)).get());
    return blanks;
}

TEST(CreditScreenTest, VersionLineNamesTheBuildAndDebugMode) {
    DebugOff off;
    ScreenFixture fixture;
    fixture.game().versionString = "1.4";
    EXPECT_EQ(ScreenFixture::rows(*vuz::make<CreditScreen>(&fixture.game())->menu).front(), "Tavrino 1.4");
    ZerelGame::debug = true;
    EXPECT_EQ(ScreenFixture::rows(*vuz::make<CreditScreen>(&fixture.game())->menu).front(), "Tavrino 1.4 Debug");
}

// The hidden switch: the first blank line clicked exactly its count, then the second line its count, with no
// click on the first line in between. '1' and '2' are clicks on the two lines.
TEST(CreditScreenTest, HiddenSwitchTurnsDebugModeOn) {
    std::string first(CreditScreen::FIRST_CLICKS, '1'), second(CreditScreen::SECOND_CLICKS, '2');
    struct Case {
        std::string clicks;
        bool debug;
    } cases[] = {
        {first + second, true},
        {first + second + "2", true},
        {first + "1" + second, false},
        {first.substr(1) + second, false},
        {"1" + second + first.substr(1) + second, true},
        {first + second.substr(1) + "1" + second, false},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.clicks);
        DebugOff off;
        ScreenFixture fixture;
        vuz::Vuz::app->setLogLevel(vuz::Application::LOG_ERROR);
        auto credits = fixture.show(vuz::make<CreditScreen>(&fixture.game()));
        ScreenFixture::runStage(*credits->stage, 0.25f);
        auto blanks = blankLines(*credits);
        ASSERT_EQ(blanks.size(), 2u);
        for (char click : c.clicks)
            fixture.tapOn(*credits->stage, *blanks[click == '1' ? 0 : 1]);
        EXPECT_EQ(ZerelGame::debug, c.debug);
        EXPECT_EQ(vuz::Vuz::app->getLogLevel(), c.debug ? vuz::Application::LOG_DEBUG : vuz::Application::LOG_ERROR);
    }
}

// Leaving the credits and coming back starts the count afresh.
TEST(CreditScreenTest, CountsStartAfreshOnEveryVisit) {
    DebugOff off;
    ScreenFixture fixture;
    auto credits = fixture.show(vuz::make<CreditScreen>(&fixture.game()));
    auto blanks = blankLines(*credits);
    for (int i = 0; i < CreditScreen::FIRST_CLICKS; i++)
        fixture.tapOn(*credits->stage, *blanks[0]);
    auto again = fixture.show(vuz::make<CreditScreen>(&fixture.game()));
    EXPECT_EQ(again->clickCount1, 0);
    for (int i = 0; i < CreditScreen::SECOND_CLICKS; i++)
        fixture.tapOn(*again->stage, *blankLines(*again)[1]);
    EXPECT_FALSE(ZerelGame::debug);
}

// A build offering only challenges credits no graphics, music or font: special thanks follow the second blank.
TEST(CreditScreenTest, ChallengeOnlyBuildsLeaveOutArtMusicAndFont) {
    ScreenFixture fixture;
    auto full = ScreenFixture::rows(*vuz::make<CreditScreen>(&fixture.game())->menu);
    fixture.game().challengeModeOnly = true;
    fixture.game().allowSATiles = false;
    auto rows = ScreenFixture::rows(*vuz::make<CreditScreen>(&fixture.game())->menu);
    EXPECT_GT(full.size(), rows.size());
    for (const char *heading : {"Graphics:", "Music and sound:", "Font:"}) {
        EXPECT_NE(std::find(full.begin(), full.end(), heading), full.end()) << heading;
        EXPECT_EQ(std::find(rows.begin(), rows.end(), heading), rows.end()) << heading;
    }
    auto special = std::find(rows.begin(), rows.end(), "Special thanks:");
    ASSERT_NE(special, rows.end());
    EXPECT_EQ(*(special - 1), "");
    EXPECT_EQ(std::count(rows.begin(), special, ""), 2);
}

// Every heading is its section's name and the language's own colon, once: the font's name is a line of its
// own under its heading, and French sets the colon off with a space that does not break.
TEST(CreditScreenTest, HeadingsReadAsTheLanguageWritesThem) {
    ScreenFixture fixture;
    for (const char *code : {"en", "de", "fr", "pl", "pt_BR", "pt_PT", "ru"}) {
        SCOPED_TRACE(code);
        MM::INSTANCE().setLocale(code, false);
        auto rows = ScreenFixture::rows(*vuz::make<CreditScreen>(&fixture.game())->menu);
        auto font = std::find(rows.begin(), rows.end(), "GNU Unifont");
        ASSERT_NE(font, rows.end());
        ASSERT_NE(font, rows.begin());
        EXPECT_EQ(*(font - 1), MM::format("MENU_CREDITS_HEADING", {vuz::Value(MM::format("MENU_CREDITS_FONT"))}));
        int headings = 0;
        for (const std::string &row : rows) {
            if (row.empty() || row.back() != ':') continue;
            headings++;
            EXPECT_EQ(std::count(row.begin(), row.end(), ':'), 1) << row;
            EXPECT_EQ(row.find("Unifont"), std::string::npos) << row;
            bool spaced = row.size() > 3 && row.compare(row.size() - 3, 3, "\u00A0:") == 0;
            EXPECT_EQ(spaced, std::string(code) == "fr") << row;
        }
        EXPECT_EQ(headings, 5);
    }
    MM::INSTANCE().setLocale("en", false);
}

TEST(CreditScreenTest, GoesUpToTheOptionsAndShowsTheCredits) {
    ScreenFixture fixture;
    auto credits = fixture.show(vuz::make<CreditScreen>(&fixture.game()));
    ScreenFixture::runStage(*credits->stage, 0.25f);
    auto pixels = fixture.photograph(*credits->stage, "credits");
    EXPECT_GT(std::count_if(pixels.begin(), pixels.end(), [](uint32_t p) { return (p >> 24) > 0x80; }), 500);
    credits->stage->keyDown(4);
    ScreenFixture::runStage(*credits->stage, 0.3f);
    EXPECT_NE(dynamic_cast<OptionsScreen *>(fixture.current().get()), nullptr);
}

} // namespace
} // namespace zerel
