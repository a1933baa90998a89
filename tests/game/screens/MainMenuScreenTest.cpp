/*
 * Builds the main menu over the fixture's fake game and checks the buttons it lists, its title
 * under either tile art, and where taps and the back key lead. Requests to the game object are
 * recorded as strings in its calls, while the Quest button ends with a new mode in the World.
 * ZerelGame::debug and ModeTypes::fleece are static, so the tests that change them set them back.
 */
#include "game/screens/MainMenuScreen.h"

#include <gtest/gtest.h>

#include "engine/HUD/HUD.h"
#include "engine/graphics/PixelImage.h"
#include "engine/menu/BaseMenu.h"
#include "engine/world/World.h"
#include "support/game/ScreenFixture.h"
#include "vuz/scenes/scene2d/ui/Button.h"
#include "vuz/scenes/scene2d/ui/Label.h"
#include "vuz/scenes/scene2d/ui/ScrollPane.h"
#include "vuz/scenes/scene2d/ui/Table.h"
#include "vuz/utils/SnapshotArray.h"

namespace zerel {
namespace {

using test::ScreenFixture;

// Skips rows that are not buttons, such as the title, and takes the first text of the others;
// at(0) throws for a button without text.
std::vector<std::string> buttons(MainMenuScreen &screen) {
    std::vector<std::string> out;
    auto &rows = screen.menu->itemTable->getChildren();
    for (int32_t i = 0; i < rows.size; i++)
        if (dynamic_cast<vuz::Button *>(rows.get(i).get())) out.push_back(ScreenFixture::texts(*rows.get(i)).at(0));
    return out;
}

TEST(MainMenuScreenTest, OneButtonPerWayToPlayThenAchievementsAndOptions) {
    ScreenFixture fixture;
    ZerelGame::debug = false;
    std::vector<std::string> five{"Tutorial", "Quest", "Challenges", "Achievements", "Options"};
    EXPECT_EQ(buttons(*vuz::make<MainMenuScreen>(&fixture.game())), five);
    ZerelGame::debug = true;
    // The same list grows at its end, so the second comparison also requires Debug to come last
    // and the other five to keep their order.
    five.push_back("Debug");
    EXPECT_EQ(buttons(*vuz::make<MainMenuScreen>(&fixture.game())), five);
    ZerelGame::debug = false;
}

// The current art shows the title picture; the legacy art the word in the main title style.
TEST(MainMenuScreenTest, TitleFollowsTheTileArt) {
    for (bool saTiles : {true, false}) {
        SCOPED_TRACE(saTiles);
        ScreenFixture fixture(saTiles);
        auto main = fixture.show(vuz::make<MainMenuScreen>(&fixture.game()));
        auto *word = dynamic_cast<vuz::Label *>(ScreenFixture::findText(*main->menu, "Tavrino"));
        EXPECT_EQ(word != nullptr, !saTiles);
        if (word) {
            EXPECT_EQ(word->getStyle(), HUD::mainTitleStyle);
        }
        int pictures = 0;
        auto &rows = main->menu->itemTable->getChildren();
        // Looks only at the table's direct children, so a picture nested inside a button is not
        // counted.
        for (int32_t i = 0; i < rows.size; i++)
            pictures += dynamic_cast<PixelImage *>(rows.get(i).get()) != nullptr;
        EXPECT_EQ(pictures, saTiles ? 1 : 0);
        EXPECT_TRUE(main->menu->scroll->isScrollingDisabledY());
        ScreenFixture::runStage(*main->stage, 0.25f);
        auto pixels = fixture.photograph(*main->stage, saTiles ? "main-menu" : "main-menu-legacy");
        // A rough check that something was drawn: a picture filled with this one colour counts 0
        // and fails.
        EXPECT_GT(std::count_if(pixels.begin(), pixels.end(), [](uint32_t p) { return p != 0x1a1a1affu; }), 3000);
    }
}

TEST(MainMenuScreenTest, BackKeyQuits) {
    ScreenFixture fixture;
    auto main = fixture.show(vuz::make<MainMenuScreen>(&fixture.game()));
    EXPECT_TRUE(main->stage->keyDown(4));
    EXPECT_EQ(fixture.game().calls, std::vector<std::string>{"handle 9"});
}

// The events reach the game object; a way to play enters its lobby in a new world.
class LobbyMode : public test::FakeMode {
public:
    int lobbies = 0;
    void showLobby() override { lobbies++; }
};

TEST(MainMenuScreenTest, ButtonsReachTheGame) {
    ScreenFixture fixture;
    vuz::Ref<LobbyMode> made;
    const ModeType installed = ModeTypes::fleece;
    // The factory also stores the mode in made, which lets the test examine the very object the
    // menu created.
    ModeTypes::fleece = {&typeid(LobbyMode), [&made] { return made = vuz::make<LobbyMode>(); }};
    auto main = fixture.show(vuz::make<MainMenuScreen>(&fixture.game()));
    // Restored before the taps, so the Quest check below relies on the menu having read
    // ModeTypes::fleece while it was being built.
    ModeTypes::fleece = installed;
    fixture.tapText(*main->stage, "Options");
    fixture.tapText(*main->stage, "Achievements");
    EXPECT_EQ(fixture.game().calls, (std::vector<std::string>{"handle 2", "handle 5"}));

    fixture.tapText(*main->stage, "Quest");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->lobbies, 1);
    EXPECT_EQ(World::getNotNullInstance().mode, made);
}

} // namespace
} // namespace zerel
