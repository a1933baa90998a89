#include "game/screens/BaseMenuScreen.h"

#include <gtest/gtest.h>

#include "engine/HUD/HUD.h"
#include "engine/menu/BaseMenu.h"
#include "game/screens/LobbyScreen.h"
#include "game/screens/MainMenuScreen.h"
#include "support/game/ScreenFixture.h"
#include "vuz/graphics/g2d/GlyphLayout.h"
#include "vuz/scenes/scene2d/ui/Cell.h"
#include "vuz/scenes/scene2d/ui/Label.h"
#include "vuz/scenes/scene2d/ui/Table.h"

namespace zerel {
namespace {

using test::ScreenFixture;

vuz::Table &lastRowTable(BaseMenuScreen &screen) {
    auto &cells = screen.screenTable->getCells();
    return dynamic_cast<vuz::Table &>(*cells.get(cells.size - 1)->getActor());
}

// On a notched phone a screen with a way up has spacer rows of exactly the insets; the main menu has neither
// and ends with an empty row of the bar's height instead of a back button.
TEST(BaseMenuScreenTest, SafeAreaSpacersOnlyOnScreensWithAWayUp) {
    ScreenFixture fixture(true, {40, 30});
    fixture.game().iosLayout = true;
    float bar = static_cast<float>(HUD::scaleDimension / 24 + HUD::spacing);

    auto lobby = vuz::make<LobbyScreen>(&fixture.game(), "Lobby");
    auto &top = *lobby->screenTable->getCells().get(0);
    EXPECT_EQ(top.getActor(), nullptr);
    EXPECT_FLOAT_EQ(top.getPrefHeight(), 40);
    auto &bottom = lastRowTable(*lobby).getCells();
    ASSERT_EQ(bottom.size, 2);
    EXPECT_NE(dynamic_cast<BaseMenu::PixelButton *>(bottom.get(0)->getActor().get()), nullptr);
    EXPECT_FLOAT_EQ(bottom.get(0)->getPrefWidth(), 256);
    EXPECT_FLOAT_EQ(bottom.get(0)->getPrefHeight(), bar);
    EXPECT_FLOAT_EQ(bottom.get(1)->getPrefHeight(), 30);

    auto main = vuz::make<MainMenuScreen>(&fixture.game());
    EXPECT_NE(main->screenTable->getCells().get(0)->getActor(), nullptr);
    auto &rootBottom = lastRowTable(*main).getCells();
    ASSERT_EQ(rootBottom.size, 1);
    EXPECT_EQ(rootBottom.get(0)->getActor(), nullptr);
    EXPECT_FLOAT_EQ(rootBottom.get(0)->getPrefHeight(), bar);
}

// Off the iOS layout there is no bottom bar: the top spacer, the title bar, then the menu.
TEST(BaseMenuScreenTest, NoBottomBarOffTheIosLayout) {
    ScreenFixture fixture;
    auto lobby = vuz::make<LobbyScreen>(&fixture.game(), "Lobby");
    auto &cells = lobby->screenTable->getCells();
    ASSERT_EQ(cells.size, 3);
    EXPECT_EQ(cells.get(2)->getActor(), lobby->menu);
}

// The back key and key 30 go up to a new parent screen after the fade; other keys reach nothing.
TEST(BaseMenuScreenTest, BackKeysGoUpAfterTheFade) {
    for (int key : {4, 30, 31}) {
        SCOPED_TRACE(key);
        ScreenFixture fixture;
        auto lobby = fixture.show(vuz::make<LobbyScreen>(&fixture.game(), "Lobby"));
        EXPECT_EQ(lobby->stage->keyDown(key), key != 31);
        ScreenFixture::runStage(*lobby->stage, 0.3f);
        bool wentUp = dynamic_cast<MainMenuScreen *>(fixture.current().get()) != nullptr;
        EXPECT_EQ(wentUp, key != 31);
    }
}

// Off the iOS layout a tap anywhere on the title bar, not only on the arrow, clicks and goes up.
TEST(BaseMenuScreenTest, TitleBarTapGoesUp) {
    ScreenFixture fixture;
    auto lobby = fixture.show(vuz::make<LobbyScreen>(&fixture.game(), "A lobby"));
    fixture.tapText(*lobby->stage, "A lobby");
    ScreenFixture::runStage(*lobby->stage, 0.3f);
    EXPECT_NE(dynamic_cast<MainMenuScreen *>(fixture.current().get()), nullptr);
    EXPECT_GE(fixture.plays("click"), 1);
}

// Showing fades the column in over 0.2 s; hiding fades it out and only then runs the switch, once.
TEST(BaseMenuScreenTest, FadesInWhenShownAndOutBeforeTheSwitch) {
    ScreenFixture fixture;
    auto lobby = fixture.show(vuz::make<LobbyScreen>(&fixture.game(), "Lobby"));
    EXPECT_FLOAT_EQ(lobby->screenTable->getColor().a, 0);
    ScreenFixture::runStage(*lobby->stage, 0.25f);
    EXPECT_FLOAT_EQ(lobby->screenTable->getColor().a, 1);
    int runs = 0;
    lobby->startHiding([&runs] { runs++; });
    ScreenFixture::runStage(*lobby->stage, 0.1f);
    EXPECT_EQ(runs, 0);
    ScreenFixture::runStage(*lobby->stage, 0.5f);
    EXPECT_EQ(runs, 1);
    EXPECT_FLOAT_EQ(lobby->screenTable->getColor().a, 0);
}

// A title too wide for the bar ends in "..." rather than wrapping onto a second line.
TEST(BaseMenuScreenTest, LongTitlesAreCut) {
    ScreenFixture fixture;
    std::string title(60, 'W');
    auto lobby = fixture.show(vuz::make<LobbyScreen>(&fixture.game(), title));
    ScreenFixture::runStage(*lobby->stage, 0.25f);
    lobby->screenTable->validate();
    auto *label = dynamic_cast<vuz::Label *>(ScreenFixture::findText(lobby->stage->getRoot(), title));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getGlyphLayout()->runs.size, 1);
    EXPECT_LT(label->getGlyphLayout()->width, 256);
}

} // namespace
} // namespace zerel
