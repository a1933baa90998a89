// The ways to play as the game starts them: registered at start-up, reached from the main menu's buttons
// through their lobbies, and the descent begun from its lobby.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/GameScreen.h"
#include "engine/Score.h"
#include "engine/ZerelGame.h"
#include "engine/entity/Player.h"
#include "engine/managers/MM.h"
#include "engine/world/World.h"
#include "game/items/Spear.h"
#include "game/mode/ChallengeMode.h"
#include "game/mode/FleeceMode.h"
#include "game/mode/Lobbies.h"
#include "game/mode/NormalChallengeMode.h"
#include "game/mode/PuzzleMode.h"
#include "game/screens/ChallengePickerScreen.h"
#include "game/screens/LobbyScreen.h"
#include "game/screens/ModeTypes.h"
#include "game/zone/ChallengeZone.h"
#include "game/zone/FleeceZone.h"
#include "support/game/Board.h"
#include "support/game/ModeTexts.h"
#include "support/game/ScreenFixture.h"
#include "vuz/scenes/scene2d/Stage.h"
#include "vuz/scenes/scene2d/ui/Button.h"
#include "vuz/scenes/scene2d/ui/ScrollPane.h"

namespace zerel {
namespace {

using test::ScreenFixture;

// Lets the menu screen on show fade out, so that a switch asked for meanwhile takes place.
void settle(ScreenFixture &fixture) {
    // Does nothing when the current screen is not a BaseMenuScreen, since the cast then gives
    // null. Code that looks at fixture.current() after asking for a switch calls this first, or it
    // would still find the old menu.
    if (auto menu = std::dynamic_pointer_cast<BaseMenuScreen>(fixture.current()))
        ScreenFixture::runStage(*menu->stage, 0.3f);
}

// Checks the registrations at both ends: the type each ModeType names and the type its maker
// really builds.
TEST(LobbiesTest, TheWaysToPlayAreRegisteredAtStartUp) {
    test::Board board;
    // ModeType::type is a pointer to a std::type_info, so these lines compare addresses, not the
    // objects.
    EXPECT_EQ(ModeTypes::puzzle.type, &typeid(PuzzleMode));
    EXPECT_EQ(ModeTypes::fleece.type, &typeid(FleeceMode));
    EXPECT_EQ(ModeTypes::challenge.type, &typeid(ChallengeMode));
    // modeMaker only hands back a maker; the second pair of brackets runs it, and the cast then
    // checks what was built.
    EXPECT_NE(std::dynamic_pointer_cast<PuzzleMode>(ZerelGame::modeMaker(ZerelGame::ModeKind::TUTORIAL)()), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<FleeceMode>(ZerelGame::modeMaker(ZerelGame::ModeKind::DESCENT)()), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<ChallengeMode>(ModeTypes::challenge.maker()), nullptr);
    // Only tests that the three factories are set; the tests below run them.
    EXPECT_TRUE(Lobbies::lobbyScreen && Lobbies::pickerScreen && Mode::gameScreenFactory);
    // A new warrior holds his kit.
    auto warrior = vuz::make<Player>();
    // The spear, sandals and shield are looked for only after this call.
    warrior->tavrinoify();
    EXPECT_TRUE(warrior->hasSpear());
    EXPECT_NE(warrior->sandals, nullptr);
    EXPECT_NE(warrior->shield, nullptr);
    // Puts the board's own warrior back as the world's player before the board is torn down,
    // whichever warrior the world holds by now.
    board.world().player = board.player;
}

// Goes to each lobby in turn on one fixture, so every pass after the first also covers leaving one
// lobby for another.
TEST(LobbiesTest, TheMainMenusButtonsLeadToTheLobbies) {
    ScreenFixture fixture;
    struct Case {
        const ModeType *type;
        const char *button;
    };
    const Case cases[] = {
        {&ModeTypes::fleece, "MENU_FLEECE_EMBARK"},
        {&ModeTypes::challenge, "MENU_CHALLENGE_DIFFICULTY_0"},
        {&ModeTypes::puzzle, "MENU_PUZZLE_MOVE"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.button);
        // Passes the type and the maker apart, as a ModeType holds them; the challenge test below
        // names its mode as a template argument instead.
        fixture.game().goToLobby(*c.type->type, c.type->maker);
        settle(fixture);
        auto lobby = std::dynamic_pointer_cast<LobbyScreen>(fixture.current());
        // A failed ASSERT leaves the whole test, so the remaining cases are then not run.
        ASSERT_NE(lobby, nullptr);
        // typeid of the dereferenced mode gives its dynamic type, so a class derived from the
        // expected one would fail here.
        EXPECT_EQ(typeid(*World::getNotNullInstance().mode), *c.type->type);
        auto rows = ScreenFixture::rows(*lobby->menu);
        // The rows hold shown text, so the key is turned into its text first, and a whole row must
        // equal it.
        EXPECT_NE(std::find(rows.begin(), rows.end(), MM::format(c.button)), rows.end())
            << testing::PrintToString(rows);
    }
}

// Fills the score list by hand, shows the lobby again to read it back, then embarks from that same
// lobby.
TEST(LobbiesTest, TheDescentsLobbyShowsTheBestRunsAndEmbarks) {
    ScreenFixture fixture;
    fixture.game().goToLobby(*ModeTypes::fleece.type, ModeTypes::fleece.maker);
    auto mode = std::dynamic_pointer_cast<FleeceMode>(World::getNotNullInstance().mode);
    ASSERT_NE(mode, nullptr);
    // The loop below writes depths into this zone, so it has to exist before the first score is
    // worked out.
    mode->hz = vuz::make<FleeceZone>();
    // Added out of order on purpose: neither the order of adding nor its reverse would give the
    // 17, 8, 3 expected below.
    for (int depth : {3, 17, 8}) {
        mode->hz->depth = depth;
        auto score = Score::create();
        // The totals expected below fit six points a depth up to depth 16: 3 gives 18, 8 gives 48,
        // and 17 gives 96 rather than 102.
        score->putInteger("total", mode->calcProgressScore());
        score->putInteger("depth", depth);
        // Of the three runs only depth 17 counts as a victory.
        score->putBoolean("victory", depth > 16);
        mode->addScore(score);
    }
    // Asks for the lobby anew now that the scores are in; the screen is fetched again below
    // instead of reusing an earlier one.
    mode->showLobby();
    settle(fixture);
    auto lobby = std::dynamic_pointer_cast<LobbyScreen>(fixture.current());
    ASSERT_NE(lobby, nullptr);
    auto rows = ScreenFixture::rows(*lobby->menu);
    // Each row ends in a line break and the text searched for has none, so all three runs must
    // stand in a single row, in that order.
    std::string all;
    for (auto &row : rows)
        all += row + "\n";
    // The best first, each with its depth: depth 17 scores 96, depth 8 scores 48, depth 3 scores 18.
    EXPECT_NE(all.find("96 | 17 | 48 | 8 | 18 | 3"), std::string::npos) << all;
    ScreenFixture::runStage(*lobby->stage, 0.5f);
    // 1 is the far end of the scroll range. The stage runs before and after, so that the picture
    // shows the list settled at its bottom.
    lobby->menu->scroll->setScrollPercentY(1);
    ScreenFixture::runStage(*lobby->stage, 0.5f);
    fixture.photograph(*lobby->stage, "descent-lobby");

    fixture.tapText(*lobby->stage, MM::format("MENU_FLEECE_EMBARK"));
    settle(fixture);
    auto &world = World::getNotNullInstance();
    // Read from the world again after the tap, not taken from the mode that served the lobby.
    auto running = std::dynamic_pointer_cast<FleeceMode>(world.mode);
    ASSERT_NE(running, nullptr);
    // The loop above left the lobby's zone at depth 8, so depth 1 shows that embarking begins a
    // new descent.
    EXPECT_EQ(running->hz->depth, 1);
    EXPECT_EQ(running->turnCount, 0);
    ASSERT_NE(world.player, nullptr);
    EXPECT_TRUE(world.player->hasSpear());
    EXPECT_TRUE(running->isComplete(FleeceMode::FIRST_GAME_KEY));
    EXPECT_NE(std::dynamic_pointer_cast<GameScreen>(fixture.current()), nullptr);
}

// Nothing has been played yet, so this is the state a new player sees: the first puzzle open and
// the rest shut.
TEST(LobbiesTest, TheTutorialsLobbyOpensOnlyTheOpenPuzzles) {
    ScreenFixture fixture;
    fixture.game().goToLobby(*ModeTypes::puzzle.type, ModeTypes::puzzle.maker);
    settle(fixture);
    auto lobby = std::dynamic_pointer_cast<LobbyScreen>(fixture.current());
    ASSERT_NE(lobby, nullptr);
    auto mode = std::dynamic_pointer_cast<PuzzleMode>(World::getNotNullInstance().mode);
    // 0 means open but not yet completed; completing a puzzle sets it to 1.
    EXPECT_EQ(mode->getProgress("PUZZLE_BASIC_MOVE"), 0);
    // One button per puzzle in order; only the first is open.
    lobby->menu->validate();
    // Plain pointers for looking only; the item table keeps the buttons alive.
    std::vector<vuz::Button *> buttons;
    auto &rows = lobby->menu->itemTable->getChildren();
    for (int32_t i = 0; i < rows.size; i++)
        if (auto *button = dynamic_cast<vuz::Button *>(rows.items[i].get())) buttons.push_back(button);
    // Stops here on a wrong count, as buttons[0] is tapped below.
    ASSERT_EQ(buttons.size(), 6u);
    for (size_t i = 0; i < buttons.size(); i++)
        EXPECT_EQ(buttons[i]->isDisabled(), i > 0) << i;
    fixture.photograph(*lobby->stage, "tutorial-lobby");
    fixture.tapOn(*lobby->stage, *buttons[0]);
    settle(fixture);
    // The mode was fetched before the tap, so the lobby's own mode must be the one that starts the
    // puzzle.
    EXPECT_EQ(mode->currentPuzzle, &PuzzleEnum::BASIC_MOVE());
    EXPECT_NE(std::dynamic_pointer_cast<GameScreen>(fixture.current()), nullptr);
}

// Begins the challenge by calling the picker directly with a seed, not by tapping an entry.
TEST(LobbiesTest, APickedChallengeBeginsWithItsGifts) {
    ScreenFixture fixture;
    fixture.game().goToLobby<NormalChallengeMode>();
    settle(fixture);
    auto picker = std::dynamic_pointer_cast<ChallengePickerScreen>(fixture.current());
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->seedOffset, ChallengeMode::NORMAL_SEED_OFFSET);
    picker->beginChallenge(100007);
    settle(fixture);
    auto mode = std::dynamic_pointer_cast<NormalChallengeMode>(World::getNotNullInstance().mode);
    ASSERT_NE(mode, nullptr);
    // The number given to beginChallenge must reach the zone unchanged.
    EXPECT_EQ(mode->zone->seed_, 100007);
    EXPECT_EQ(mode->zone->depth, 1);
    // Looks only at the last menu title, so other menus may come before the gifts.
    EXPECT_EQ(test::menuTitles(*mode).back(), MM::format("MENU_CHALLENGE_GIFTS"));
    EXPECT_TRUE(World::getNotNullInstance().player->hasSpear());
    EXPECT_NE(std::dynamic_pointer_cast<GameScreen>(fixture.current()), nullptr);
}

} // namespace
} // namespace zerel
