#include "game/mode/FleeceMode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "engine/Achievement.h"
#include "engine/Achievements.h"
#include "engine/HUD/HUD.h"
#include "engine/HUD/Resource.h"
#include "engine/Score.h"
#include "engine/entity/Ladder.h"
#include "engine/managers/MM.h"
#include "engine/menu/BaseMenu.h"
#include "engine/menu/GameMenu.h"
#include "engine/menu/MenuEvent.h"
#include "engine/tile/Terrain.h"
#include "engine/tile/Tile.h"
#include "engine/world/J.h"
#include "engine/world/Level.h"
#include "engine/world/RunEnd.h"
#include "game/features/Altar.h"
#include "game/items/Spear.h"
#include "game/upgrades/Choice.h"
#include "game/upgrades/God.h"
#include "game/zone/FleeceZone.h"
#include "support/game/Board.h"
#include "support/game/DemonPlacements.h"
#include "support/game/HudFixture.h"
#include "support/game/Kit.h"
#include "support/game/ModeTexts.h"
#include "support/game/TextLines.h"
#include "vuz/math/MathUtils.h"
#include "vuz/math/RandomXS128.h"
#include "vuz/scenes/scene2d/ui/Image.h"
#include "vuz/scenes/scene2d/ui/Label.h"
#include "vuz/scenes/scene2d/ui/ScrollPane.h"
#include "vuz/scenes/scene2d/ui/Table.h"
#include "vuz/scenes/scene2d/ui/TextButton.h"
#include "vuz/utils/Exceptions.h"
#include "vuz/utils/Json.h"
#include "vuz/utils/JsonReader.h"
#include "vuz/utils/JsonValue.h"
#include "vuz/utils/SerializationException.h"
#include "vuz/utils/StringWriter.h"

namespace zerel {
namespace {

// The board's world run by the descent, at a depth, with the board's warrior.
class FleeceModeTest : public ::testing::Test {
protected:
    FleeceModeTest() {
        mode = vuz::make<FleeceMode>();
        mode->hz = vuz::make<FleeceZone>();
        board.world().mode = mode;
        Achievements::reset();
    }
    ~FleeceModeTest() override {
        board.world().mode = board.mode;
        Achievements::reset();
    }
    bool achieved(const char *key) { return Achievements::getAchievement(std::string(key))->isComplete(); }
    void pray(int times) {
        mode->hz->choicesTaken.clear();
        for (int i = 0; i < times; i++)
            mode->hz->choicesTaken.add(Choice::fortitude());
    }

    // A run at depth 5 with one prayer, on a streak of two wins and with the test's special prayer in the streak.
    void onAStreakAtDepthFive() {
        mode->forceProgress(FleeceMode::STREAK_KEY, 2);
        mode->forceProgress("TEST_SPECIAL", 1);
        mode->winStreak = 2;
        mode->hz->depth = 5;
        pray(1);
    }

    std::string saved() { return test::savedText(*mode); }
    void load(const std::string &text) {
        vuz::JsonReader reader;
        vuz::Json json;
        mode->read(json, reader.parse(text));
    }
    std::vector<std::string> titles() { return test::menuTitles(*mode); }

    test::Board board;
    vuz::Ref<FleeceMode> mode;
};

TEST_F(FleeceModeTest, ANewRunSavesItsConducts) {
    EXPECT_EQ(J::tagOf(*mode), "MODE_FLEECE");
    EXPECT_EQ(saved(), "{depth:1,turns:0,kills:0,flawless:true,partisan:true,taken:[],offered:{}}");
    mode->flawlessConduct = false;
    mode->pacifistConduct = true;
    mode->hz->depth = 7;
    mode->turnCount = 40;
    mode->monstersKilled = 12;
    std::string text = saved();
    EXPECT_EQ(text, "{depth:7,turns:40,kills:12,partisan:true,pacifist:true,taken:[],offered:{}}");
    mode->hz = nullptr;
    mode->flawlessConduct = true;
    load(text);
    EXPECT_EQ(mode->hz->depth, 7);
    EXPECT_EQ(mode->turnCount, 40);
    EXPECT_EQ(mode->monstersKilled, 12);
    EXPECT_FALSE(mode->flawlessConduct);
    EXPECT_TRUE(mode->partisanConduct);
    EXPECT_TRUE(mode->pacifistConduct);
    EXPECT_EQ(saved(), text);
}

TEST_F(FleeceModeTest, AnUnknownChoiceIsACorruptSave) {
    const char *texts[] = {
        "{\"depth\":2,\"turns\":3,\"kills\":0,\"taken\":[\"NO_SUCH_PRAYER\"],\"offered\":{}}",
        "{\"depth\":2,\"turns\":3,\"kills\":0,\"taken\":[],\"offered\":{\"NO_SUCH_PRAYER\":2}}",
    };
    for (const char *text : texts) {
        SCOPED_TRACE(text);
        EXPECT_THROW(load(text), vuz::SerializationException);
    }
    EXPECT_THROW(load("{\"turns\":3,\"kills\":0}"), vuz::Exception);
}

// Values no run reaches make the save unusable, as a damaged one: a depth below the first level or past the
// deepest, negative counts, and numbers that would wrap when narrowed.
TEST_F(FleeceModeTest, ValuesNoRunReachesAreACorruptSave) {
    const char *texts[] = {
        "{\"depth\":0,\"turns\":3,\"kills\":0}",          "{\"depth\":-4,\"turns\":3,\"kills\":0}",
        "{\"depth\":2147483647,\"turns\":3,\"kills\":0}", "{\"depth\":4294967297,\"turns\":3,\"kills\":0}",
        "{\"depth\":2,\"turns\":-1,\"kills\":0}",         "{\"depth\":2,\"turns\":2147483647,\"kills\":0}",
        "{\"depth\":2,\"turns\":3,\"kills\":-7}",         "{\"depth\":2,\"turns\":3,\"kills\":4294967296}",
        "{\"depth\":2.5,\"turns\":3,\"kills\":0}",        "{\"depth\":1e300,\"turns\":3,\"kills\":0}",
        "{\"depth\":\"2\",\"turns\":3,\"kills\":0}",
    };
    for (const char *text : texts) {
        SCOPED_TRACE(text);
        EXPECT_THROW(load(text), vuz::SerializationException);
    }
    load("{\"depth\":100000,\"turns\":0,\"kills\":1000000000}");
    EXPECT_EQ(mode->hz->depth, 100000);
    EXPECT_EQ(mode->monstersKilled, 1000000000);
    EXPECT_GT(mode->totalScore(true), 0);
}

TEST_F(FleeceModeTest, ScoresFromDepthPrayersAndTurns) {
    struct Case {
        int depth, prayers, turns;
        bool victory;
        int altars, portals, progress, total;
    };
    const Case cases[] = {
        {5, 1, 10, false, 4, 0, 27, 27},   {16, 8, 400, true, 7, 0, 69, 103},   {20, 0, 50, false, 15, 3, 111, 111},
        {17, 0, 50, false, 15, 0, 96, 96}, {30, 0, 5, false, 15, 13, 161, 161},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.depth);
        mode->hz->depth = c.depth;
        mode->hz->choicesTaken.clear();
        for (int i = 0; i < c.prayers; i++)
            mode->hz->choicesTaken.add(nullptr);
        mode->turnCount = c.turns;
        EXPECT_EQ(mode->getAltarsSkipped(), c.altars);
        EXPECT_EQ(mode->getPortalsSkipped(), c.portals);
        EXPECT_EQ(mode->calcProgressScore(), c.progress);
        EXPECT_EQ(mode->totalScore(c.victory), c.total);
    }
    mode->turnCount = 400;
    EXPECT_EQ(mode->calcVictoryBonus(), 1.4993762f);
}

TEST_F(FleeceModeTest, StatusLineAndPauseEntries) {
    mode->hz->depth = 12;
    EXPECT_EQ(mode->getStatus(), "MENU_MISC_DEPTH\u00A012");
    auto options = mode->getMenuOptions();
    ASSERT_EQ(options.size(), 3u);
    EXPECT_EQ(options[0]->getLabel(), "MENU_FLEECE_PRAYERS");
    EXPECT_EQ(options[1]->getLabel(), "MENU_CONDUCT_TITLE");
    EXPECT_EQ(options[2]->getLabel(), "MENU_MISC_SCORE");
    ZerelGame::debug = true;
    EXPECT_EQ(mode->getMenuOptions().size(), 3u + 7u + 5u);
    ZerelGame::debug = false;
}

TEST_F(FleeceModeTest, TheMenusOfItsEvents) {
    const std::pair<int32_t, const char *> cases[] = {
        {Mode::VIEW_CHOICES, "MENU_PRAYERS_TITLE"},
        {FleeceMode::VIEW_CONDUCT, "MENU_CONDUCT_TITLE"},
        {FleeceMode::VIEW_SCORE, "MENU_MISC_SCORE"},
        {FleeceMode::DEBUG_VIEW_OFFERS, "Offers"},
    };
    for (auto [code, title] : cases) {
        SCOPED_TRACE(code);
        mode->clearMenus();
        EXPECT_TRUE(mode->handle(code));
        EXPECT_EQ(titles(), std::vector<std::string>{title});
    }
    EXPECT_FALSE(mode->handleInternal(FleeceMode::DEBUG_LEVELS));
    EXPECT_FALSE(mode->handleInternal(4242));
}

TEST_F(FleeceModeTest, ConductsFollowTheWarriorsDeeds) {
    auto wizard = test::monster("WIZARD"), footman = test::monster("FOOTMAN");
    mode->onPlayerKill(footman.get(), false);
    EXPECT_TRUE(mode->partisanConduct);
    mode->handleInternal(FleeceMode::PICKUP_FLEECE);
    EXPECT_TRUE(mode->pacifistConduct);
    mode->onPlayerKill(wizard.get(), true);
    EXPECT_FALSE(mode->partisanConduct);
    EXPECT_FALSE(mode->pacifistConduct);
    EXPECT_TRUE(mode->indirectKillThisTurn);
    EXPECT_EQ(mode->monstersKilled, 2);
    mode->onPlayerDamaged();
    EXPECT_FALSE(mode->flawlessConduct);
    for (bool killed : {true, true, false, true})
        mode->onPlayerTurnCounted(killed);
    EXPECT_EQ(mode->consectKillTurns, 1);
    EXPECT_EQ(mode->turnCount, 4);
}

// A wizard met on a seeded level and stabbed by the warrior's step costs the partisan conduct, so the victory
// that follows earns everything but "ACH_NO_WIZ_DEM_KILL_NEW".
TEST_F(FleeceModeTest, StabbingAWizardInPlayBreaksThePartisanConduct) {
    vuz::MathUtils::random_().setSeed(1);
    mode->hz->depth = 12;
    mode->hz->generateLevel();
    auto wizard = test::findDemon(Demons::Kind::WIZARD);
    ASSERT_TRUE(wizard);
    // A step between two free tiles beside the wizard.
    auto vacant = [](Tile *t) { return t->isWalkable() && t->getEntities().empty(); };
    Tile *home = wizard->getTile(), *from = nullptr, *to = nullptr;
    for (auto &a : home->getNeighbours())
        for (auto &b : a->getNeighbours())
            if (!to && vacant(a.get()) && vacant(b.get()) && home->isNeighbour(b.get())) from = a.get(), to = b.get();
    ASSERT_TRUE(to);
    Player &warrior = *board.world().player;
    warrior.setAndMoveToTile(from);
    board.world().setState(World::TurnState::WAITING_FOR_PLAYER);
    EXPECT_TRUE(mode->partisanConduct);
    warrior.setSelected(to);
    warrior.activateSelected(false);
    board.frames(40, 0.05f);
    EXPECT_TRUE(wizard->isDead());
    EXPECT_FALSE(mode->partisanConduct);
    EXPECT_GE(mode->monstersKilled, 1);
    mode->gameOver(true, "Escaped with the Fleece");
    EXPECT_TRUE(achieved("ACH_WIN_NEW"));
    EXPECT_FALSE(achieved("ACH_NO_WIZ_DEM_KILL_NEW"));
}

// Upgrades of the test, registered while a test runs: a special one and one that costs two health.
struct SpecialPrayer : Choice {
    SpecialPrayer() {
        key = std::string("TEST_SPECIAL");
        special = true;
    }
};
struct CostlyPrayer : Choice {
    CostlyPrayer() { key = std::string("TEST_COSTLY"); }
    int32_t getCost() override { return 2; }
    void doEffect() override {}
};

using Registered = test::RegisteredChoice;

TEST_F(FleeceModeTest, ExitsFollowTheDepthRules) {
    test::Kit kit(board);
    struct Case {
        int depth;
        bool fleece;
        int how;
        bool leaves;
        int after;
    };
    const Case cases[] = {
        {1, false, 0, true, 2},  {15, false, 0, true, 16}, {16, false, 0, false, 16},
        {16, true, 0, true, 17}, {7, false, -1, true, 7},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.depth);
        mode->hz->depth = c.depth;
        board.world().player->hasFleece = c.fleece;
        EXPECT_EQ(mode->atLevelExit(c.how), c.leaves);
        EXPECT_EQ(mode->hz->depth, c.after);
        // A level left is a new one of the new depth: an altar above the fleece's depth, a portal from it on.
        if (c.leaves) {
            EXPECT_EQ(mode->hz->currentAltar != nullptr, c.after < FleeceMode::FLEECE_DEPTH);
        }
    }
    kit.spear->hidden = true;
    mode->hz->depth = 3;
    EXPECT_FALSE(mode->atLevelExit(0));
    EXPECT_EQ(mode->hz->depth, 3);
}

// The status line is refreshed when the warrior arrives on the new level, and then reads its depth.
TEST_F(FleeceModeTest, ArrivingRefreshesTheStatusLine) {
    test::Kit kit(board);
    mode->hz->depth = 1;
    auto &calls = board.hud.calls;
    calls.clear();
    ASSERT_TRUE(mode->atLevelExit(0));
    auto arrival = std::find(calls.begin(), calls.end(), "fadeInWorld");
    ASSERT_NE(arrival, calls.end());
    EXPECT_NE(std::find(arrival, calls.end(), "updateStatus"), calls.end());
    EXPECT_EQ(mode->getStatus(), "MENU_MISC_DEPTH\u00A02");
}

TEST_F(FleeceModeTest, APortalWinsOnlyWithTheFleece) {
    Player &warrior = *board.world().player;
    mode->hz->depth = 16;
    pray(8);
    mode->turnCount = 400;
    EXPECT_FALSE(mode->handle(Mode::AT_PORTAL));
    EXPECT_FALSE(mode->handle(Mode::AT_PORTAL));
    EXPECT_NE(board.world().getState(), World::TurnState::GAMEOVER);
    EXPECT_TRUE(mode->loadScores().empty());

    warrior.hasFleece = true;
    EXPECT_TRUE(mode->handle(Mode::AT_PORTAL));
    EXPECT_TRUE(warrior.crowned);
    EXPECT_EQ(board.world().getState(), World::TurnState::GAMEOVER);
    EXPECT_EQ(titles().back(), "MENU_FLEECE_GAMEOVER_TITLE_WIN");
    auto scores = mode->loadScores();
    ASSERT_EQ(scores.size(), 1u);
    EXPECT_EQ(scores[0]->getInteger("total"), 103);
    EXPECT_EQ(scores[0]->getInteger("depth"), 16);
    EXPECT_EQ(scores[0]->getInteger("altars"), 7);
    EXPECT_EQ(scores[0]->getInteger("portals"), 0);
    EXPECT_EQ(scores[0]->getString("cause"), "Escaped with the Fleece");
    EXPECT_EQ(scores[0]->stats.at("victory"), Score::Value(true));
    EXPECT_TRUE(mode->recentScore->equals(scores[0].get()));
    EXPECT_EQ(mode->getProgress(FleeceMode::STREAK_KEY), 1);
    EXPECT_TRUE(achieved("ACH_WIN_NEW"));
    EXPECT_TRUE(achieved("ACH_NO_DAMANGE_NEW"));
    EXPECT_TRUE(achieved("ACH_NO_WIZ_DEM_KILL_NEW"));
    EXPECT_FALSE(achieved("ACH_NO_PRAY_NEW"));
    EXPECT_FALSE(achieved("ACH_TURNS_NEW"));
    EXPECT_FALSE(achieved("ACH_DEPTH_27_NEW"));
}

TEST_F(FleeceModeTest, ALossEndsTheStreaksAndKeepsTheRecord) {
    Registered special(vuz::make<SpecialPrayer>());
    onAStreakAtDepthFive();
    mode->gameOver(false, "Slain by a footman");
    EXPECT_EQ(mode->getProgress(FleeceMode::STREAK_KEY), 0);
    EXPECT_EQ(mode->getProgress("TEST_SPECIAL"), -1);
    EXPECT_EQ(mode->getProgress("DUMMY"), 0);
    EXPECT_EQ(titles().back(), "MENU_FLEECE_GAMEOVER_TITLE_LOSS");
    auto scores = mode->loadScores();
    ASSERT_EQ(scores.size(), 1u);
    EXPECT_EQ(scores[0]->getInteger("total"), 27);
    EXPECT_EQ(scores[0]->stats.at("victory"), Score::Value(false));

    mode->winStreak = 4;
    mode->onAbandon();
    EXPECT_EQ(mode->winStreak, 0);
    EXPECT_EQ(mode->getProgress(FleeceMode::STREAK_KEY), 0);
}

// At the death the run's end is gathered, not written: the streaks it sets and its score, which reach the stores
// when the end is carried, once however often it is carried. The summary after the fade records nothing more.
TEST_F(FleeceModeTest, TheEndOfARunIsGatheredThenCarriedOnce) {
    Registered special(vuz::make<SpecialPrayer>());
    onAStreakAtDepthFive();
    RunEnd end;
    mode->gatherEnd(end, false, "Slain by a footman");
    EXPECT_EQ(end.progressStore, "fleece.prog");
    EXPECT_EQ(end.progress.at(FleeceMode::STREAK_KEY), 0);
    EXPECT_EQ(end.progress.at("TEST_SPECIAL"), -1);
    ASSERT_NE(end.score, nullptr);
    EXPECT_EQ(end.scoreFile, mode->scoreFileName());
    EXPECT_EQ(end.score->getInteger("total"), 27);
    EXPECT_EQ(mode->recentScore, end.score);
    EXPECT_TRUE(mode->loadScores().empty());
    EXPECT_TRUE(titles().empty());

    const RunEnd back = RunEnd::parse(end.toText());
    EXPECT_EQ(back.progress, end.progress);
    EXPECT_EQ(back.toText(), end.toText());
    back.carry();
    back.carryAgain();
    ASSERT_EQ(mode->loadScores().size(), 1u);
    EXPECT_EQ(mode->getProgress(FleeceMode::STREAK_KEY), 0);
    mode->gameOver(false, "Slain by a footman");
    EXPECT_EQ(titles().back(), "MENU_FLEECE_GAMEOVER_TITLE_LOSS");
    EXPECT_EQ(mode->loadScores().size(), 1u);
}

// A score list that cannot be written (as on a full disk) does not stop the end of the run: the old records
// stay, the failure is logged and the summary shows.
TEST_F(FleeceModeTest, AScoreListThatCannotBeWrittenStillShowsTheSummary) {
    mode->hz->depth = 5;
    mode->gameOver(false, "Slain by a footman");
    ASSERT_EQ(mode->loadScores().size(), 1u);
    mode->clearMenus();
    const auto local = board.fixture.files.localRoot();
    std::filesystem::create_directories(local / (mode->scoreFileName() + ".tmp") / "in-the-way");
    size_t errorsBefore = board.fixture.lines("error").size();

    mode->hz->depth = 9;
    EXPECT_NO_THROW(mode->gameOver(false, "Slain by an archer"));
    EXPECT_EQ(titles().back(), "MENU_FLEECE_GAMEOVER_TITLE_LOSS");
    auto scores = mode->loadScores();
    ASSERT_EQ(scores.size(), 1u);
    EXPECT_EQ(scores[0]->getString("cause"), "Slain by a footman");
    auto errors = board.fixture.lines("error");
    ASSERT_EQ(errors.size(), errorsBefore + 1);
    EXPECT_NE(errors.back().find("could not record the score: "), std::string::npos) << errors.back();
}

TEST_F(FleeceModeTest, TheEndOfARunGoesToTheLeaderboardsInOrder) {
    using Strings = std::vector<std::string>;
    struct Case {
        bool victory;
        Strings scores;
    };
    const Case cases[] = {
        {false, {"leaderboard_quest_for_the_fleece 69", "leaderboard_greatest_kill_count 12"}},
        {true,
         {"leaderboard_quest_for_the_fleece 103", "leaderboard_greatest_kill_count 12",
          "leaderboard_deepest_victory 16", "leaderboard_fewest_turn_victory 400"}},
    };
    auto &game = board.fixture.game;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.victory ? "victory" : "loss");
        game.scores.clear();
        mode->hz->depth = 16;
        pray(8);
        mode->turnCount = 400;
        mode->monstersKilled = 12;
        mode->gameOver(c.victory, "over");
        EXPECT_EQ(game.scores, c.scores);
    }
}

TEST_F(FleeceModeTest, ThePrayerStreakAcrossRuns) {
    Registered special(vuz::make<SpecialPrayer>());
    Choice &prayer = *special.choice;
    auto win = [&](int depth) {
        mode->hz->depth = depth;
        mode->gameOver(true, "Escaped with the Fleece");
    };
    // Before the first reset ever the dummy is absent: a victory leaves the streak at -1.
    win(20);
    EXPECT_EQ(mode->getUniquePrayerStreak(), -1);
    mode->onAbandon();
    EXPECT_EQ(mode->getUniquePrayerStreak(), 0);

    // Run 1 takes the special prayer; three victories at depth 27 complete the unique streak.
    mode->onChoiceMade(prayer);
    EXPECT_EQ(mode->getProgress("TEST_SPECIAL"), 0);
    win(27);
    EXPECT_EQ(mode->getUniquePrayerStreak(), 1);
    mode->clearMenus();
    mode->handle(FleeceMode::VIEW_CONDUCT);
    win(27);
    EXPECT_FALSE(achieved("ACH_UNIQUE_PRAYER_STREAK"));
    win(28);
    EXPECT_TRUE(achieved("ACH_UNIQUE_PRAYER_STREAK"));
    EXPECT_EQ(mode->getProgress("TEST_SPECIAL"), 3);
    // Taken three victories ago: no longer in the streak.
    EXPECT_FALSE(mode->isChoiceTakenInStreak(prayer));
    mode->onChoiceMade(prayer);
    EXPECT_EQ(mode->getProgress(FleeceMode::UNIQUE_KEY), 28);

    // Taken two victories ago: taking it again breaks the streak, this run's choice stays.
    win(27);
    win(27);
    EXPECT_EQ(mode->getProgress("TEST_SPECIAL"), 2);
    EXPECT_TRUE(mode->isChoiceTakenInStreak(prayer));
    mode->onChoiceMade(prayer);
    EXPECT_EQ(mode->getProgress("TEST_SPECIAL"), 0);
    EXPECT_EQ(mode->getProgress("DUMMY"), 0);
    EXPECT_EQ(mode->getProgress(FleeceMode::UNIQUE_KEY), 0);
    EXPECT_EQ(mode->getProgress(FleeceMode::UNIQUE2_KEY), 0);
}

TEST_F(FleeceModeTest, APrayerPaysItsCostAndUsesTheAltar) {
    Registered costly(vuz::make<CostlyPrayer>());
    Player &warrior = *board.world().player;
    warrior.health->set(5, 6);
    auto altar = board.place(vuz::make<Altar>(), 4, 2);
    altar->setPrayable();
    mode->hz->currentAltar = altar;
    altar->addChoice(Choice::fortitude());
    altar->addChoice(costly.choice);
    altar->addChoice(Choice::restoration());
    EXPECT_TRUE(mode->unusedAltarOnLevel());

    mode->onChoiceMade(*costly.choice);
    EXPECT_EQ(warrior.health->getValue(), 3);
    EXPECT_EQ(warrior.health->getMax(), 4);
    EXPECT_TRUE(altar->isUsed());
    EXPECT_FALSE(mode->unusedAltarOnLevel());
    EXPECT_EQ(mode->hz->choicesTaken.size, 1);
    EXPECT_TRUE(mode->hz->choicesPassed.empty());

    // Fortitude counts one offer for every offer of the altar that is not disabled, itself included.
    altar->setPrayable();
    altar->addChoice(Choice::fortitude());
    altar->addChoice(costly.choice);
    warrior.health->set(2, 4);
    mode->onChoiceMade(*Choice::fortitude());
    EXPECT_EQ(mode->hz->offerCount(Choice::fortitude()), 1);
    EXPECT_EQ(mode->hz->offerCount(costly.choice), board.world().isMidGame() ? 0 : 1);
}

// A warrior read back from a save gets every prayer of the run again, in order: its effect and its cost.
struct RecordedPrayer : Choice {
    explicit RecordedPrayer(std::vector<std::string> &effects) : effects(effects) {
        key = std::string("TEST_RECORDED");
    }
    int32_t getCost() override { return 2; }
    void doEffect() override { effects.push_back(*key); }
    std::vector<std::string> &effects;
};

TEST_F(FleeceModeTest, AWarriorReadBackPraysAgain) {
    std::vector<std::string> effects;
    Registered recorded(vuz::make<RecordedPrayer>(effects));
    Player &warrior = *board.world().player;
    warrior.health->set(7, 7);
    mode->hz->choicesTaken.add(recorded.choice);
    mode->hz->choicesTaken.add(recorded.choice);
    mode->restoreUpgrades(warrior);
    EXPECT_EQ(effects, (std::vector<std::string>{"TEST_RECORDED", "TEST_RECORDED"}));
    EXPECT_EQ(warrior.health->getMax(), 3);
    // Nothing is recorded twice: the run's prayers stay as they were.
    EXPECT_EQ(mode->hz->choicesTaken.size, 2);
}

TEST_F(FleeceModeTest, ReadinessAtTheExit) {
    test::Kit kit(board);
    Player &warrior = *board.world().player;
    board.place(vuz::make<Ladder>(), 4, 5);
    warrior.setAndMoveToTile(board.at(4, 5));
    mode->hz->depth = 3;
    EXPECT_TRUE(mode->readyToExit());
    kit.spear->hidden = true;
    EXPECT_FALSE(mode->readyToExit());
    kit.spear->hidden = false;
    mode->hz->depth = 16;
    EXPECT_FALSE(mode->readyToExit());
    warrior.hasFleece = true;
    EXPECT_TRUE(mode->readyToExit());
    warrior.setAndMoveToTile(board.at(4, 6));
    EXPECT_FALSE(mode->readyToExit());
}

TEST_F(FleeceModeTest, FeatsOfATurn) {
    auto progress = [](const char *key) { return Achievements::getAchievement(std::string(key))->getProgress(); };
    // A lunge that hit and a stab that struck exactly two monsters in one turn.
    struct Multi {
        bool lunged;
        int stabs;
        bool achieved;
    };
    for (const Multi &c :
         {Multi{true, 1, false}, Multi{true, 3, false}, Multi{false, 2, false}, Multi{true, 2, true}}) {
        SCOPED_TRACE(c.stabs);
        mode->lungedThisTurn = c.lunged;
        mode->onStabs(c.stabs);
        mode->playerTurnComplete();
        EXPECT_EQ(achieved("ACH_MULTI_KILL"), c.achieved);
        EXPECT_FALSE(mode->lungedThisTurn);
        EXPECT_EQ(mode->stabCountThisTurn, 0);
    }
    // Seven turns in a row with a kill; the count survives the turn's reset.
    for (int turn = 1; turn <= 7; turn++) {
        mode->onPlayerTurnCounted(true);
        mode->playerTurnComplete();
        EXPECT_EQ(achieved("ACH_CONSEC_KILLS"), turn == 7) << turn;
    }
    EXPECT_EQ(mode->consectKillTurns, 7);
    // An indirect kill, a body knocked into another and a monster in the lava.
    auto footman = test::monster();
    mode->onPlayerKill(footman.get(), true);
    mode->onComboKnock();
    mode->playerTurnComplete();
    EXPECT_FALSE(achieved("ACH_COMBO_BASH"));
    mode->onPlayerKill(footman.get(), true);
    mode->onComboKnock();
    mode->onMonsterIncinerated();
    mode->playerTurnComplete();
    EXPECT_TRUE(achieved("ACH_COMBO_BASH"));
    EXPECT_EQ(progress("ACH_ZEREL_KILLS"), 1);
    // Counted only in a turn with a leap.
    mode->archerLungedThisTurn = true;
    mode->onFootmanStabbed();
    mode->playerTurnComplete();
    EXPECT_LT(progress("ACH_LEAP_LUNGE_KILLS"), 1);
    mode->playerLeapedThisTurn = true;
    mode->archerLungedThisTurn = true;
    mode->onFootmanStabbed();
    mode->onFootmanStabbed();
    mode->playerTurnComplete();
    EXPECT_EQ(progress("ACH_LEAP_LUNGE_KILLS"), 1);
    EXPECT_EQ(progress("ACH_LEAP_STAB_KILLS"), 2);
    mode->onMonsterCrushed();
    EXPECT_EQ(progress("ACH_CRUSH_KILLS"), 1);
}

TEST_F(FleeceModeTest, NewLevelsCompleteTheDepthFeats) {
    mode->hz->depth = 10;
    mode->onLevelChanged();
    EXPECT_TRUE(achieved("ACH_DEPTH_10"));
    mode->hz->depth = 20;
    mode->onLevelChanged();
    EXPECT_FALSE(achieved("ACH_NO_KILL_AFTER_FLEECE"));
    mode->pacifistConduct = true;
    mode->onLevelChanged();
    EXPECT_TRUE(achieved("ACH_NO_KILL_AFTER_FLEECE"));
    mode->hz->depth = 66;
    mode->onLevelChanged();
    EXPECT_EQ(titles().back(), "MENU_FLEECE_66_TITLE");
}

TEST_F(FleeceModeTest, RestoreFindsTheLadderAndTheAltarsGod) {
    mode->hz->depth = 4;
    EXPECT_THROW(mode->restore(&board.world()), vuz::RuntimeException);
    board.place(vuz::make<Ladder>(), 4, 5);
    auto altar = board.place(vuz::make<Altar>(), 4, 2);
    mode->restore(&board.world());
    EXPECT_EQ(mode->hz->exitTile.get(), board.at(4, 5));
    EXPECT_EQ(mode->hz->currentAltar, altar);
    EXPECT_EQ(altar->god, &God::artemis());

    // Resumed without a run: back to the main menu.
    mode->hz = nullptr;
    mode->resume();
    auto &calls = board.fixture.game.calls;
    std::string exit = "handle " + std::to_string(static_cast<int>(ZerelGame::ZerelGameEvent::EXIT_TO_MAIN_MENU));
    EXPECT_NE(std::find(calls.begin(), calls.end(), exit), calls.end());
}

// The warrior on the first column, cut off from the rest of the board by a column of lava.
TEST(FleeceModeStalemateTest, AnIslandWarnsUntilAPathOpens) {
    test::Board board({"   $   ", "~~~~~~~~", "         ", "          ", "           ", "          ", "         ",
                       "        ", "       "},
                      {});
    auto mode = vuz::make<FleeceMode>();
    mode->hz = vuz::make<FleeceZone>();
    board.world().mode = mode;
    mode->hz->exitTile = board.tile(6, 3);
    mode->requestStalemateCheck();
    EXPECT_NE(mode->getWarning(), nullptr);
    for (int s = 1; s <= 8; s++)
        board.at(1, s)->setTerrain(Terrain::FLOOR());
    mode->requestStalemateCheck();
    EXPECT_EQ(mode->getWarning(), nullptr);
    board.world().mode = board.mode;
}

// The game-over summary on the real HUD: its "?" opens the score's breakdown, whose OK brings the summary back.
class FleeceModeScoreTest : public ::testing::Test {
protected:
    FleeceModeScoreTest() {
        hud = &fixture.build();
        hud->fadeScreenQuad->setVisible(false);
        mode = vuz::make<FleeceMode>();
        mode->hz = vuz::make<FleeceZone>();
        fixture.base.world->mode = mode;
    }
    ~FleeceModeScoreTest() override {
        mode->clearMenus();
        fixture.base.world->mode = fixture.mode;
        Achievements::reset();
    }
    // Every label and button text of the open menu, tables included, top to bottom; and its "?" button.
    std::vector<std::string> texts() {
        std::vector<std::string> out;
        question = nullptr;
        ok = nullptr;
        std::function<void(vuz::Actor *)> walk = [&](vuz::Actor *actor) {
            if (auto label = dynamic_cast<vuz::Label *>(actor)) out.push_back(label->getText().toString());
            if (auto button = dynamic_cast<BaseMenu::InlineMenuButton *>(actor)) question = button;
            if (auto button = dynamic_cast<vuz::TextButton *>(actor)) {
                out.push_back("[" + button->getText().toString() + "]");
                ok = button;
                return;
            }
            if (auto table = dynamic_cast<vuz::Table *>(actor))
                for (auto &cell : table->getCells())
                    if (cell->getActor()) walk(cell->getActor().get());
        };
        walk(hud->gameMenu->scrollingTable.get());
        walk(hud->gameMenu->buttonTable.get());
        return out;
    }
    bool has(const std::vector<std::string> &lines, const std::string &line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    test::HudFixture fixture;
    HUD *hud = nullptr;
    vuz::Ref<FleeceMode> mode;
    vuz::Actor *question = nullptr, *ok = nullptr;
};

// Each row of the breakdown keeps its value and the value's share on one line, and a value without a share on the
// label's line, in every language and at every width its menu could give it ("Altars passed by: 1" / "(+3)" was
// one).
TEST_F(FleeceModeScoreTest, TheBreakdownsValuesStayWithTheirLabels) {
    mode->hz->depth = 7;
    mode->turnCount = 120;
    for (const char *code : {"en", "de", "fr", "pl", "pt_BR", "pt_PT", "ru"}) {
        SCOPED_TRACE(code);
        MM::INSTANCE().setLocale(code, false);
        mode->handle(FleeceMode::VIEW_SCORE);
        auto rows = texts();
        ASSERT_GT(rows.size(), 6u);
        for (const std::string &row : rows) {
            if (row.find(':') == std::string::npos) continue;
            EXPECT_EQ(test::strayLine(*HUD::bodyFont, row), "") << row;
        }
        mode->clearMenus();
    }
    MM::INSTANCE().setLocale("en", false);
}

TEST_F(FleeceModeScoreTest, TheSummarysQuestionMarkOpensTheBreakdownAndComesBack) {
    mode->hz->depth = 5;
    mode->turnCount = 10;
    const std::string total = std::to_string(mode->totalScore(false));
    const std::string withBonus = std::to_string(mode->totalScore(true));
    ASSERT_NE(total, withBonus);
    // Mid-run the breakdown counts the bonus a win now would bring.
    mode->handle(FleeceMode::VIEW_SCORE);
    EXPECT_TRUE(has(texts(), "\n" + MM::format("MENU_SCORE_TOTAL") + ":\u00A0" + withBonus));
    mode->clearMenus();

    fixture.base.world->gameOver(false, "Slain by a footman");
    fixture.run(2);
    const std::string lossTitle = MM::format("MENU_FLEECE_GAMEOVER_TITLE_LOSS");
    auto summary = texts();
    ASSERT_FALSE(summary.empty());
    EXPECT_EQ(summary[0], lossTitle);
    EXPECT_TRUE(has(summary, total));
    ASSERT_NE(question, nullptr);
    fixture.run(0.5f);
    // The small screen shows the summary's rows above its buttons in part: scrolled to their end, the question
    // mark is in view.
    hud->gameMenu->scroll->validate();
    hud->gameMenu->scroll->setScrollPercentY(1);
    hud->gameMenu->scroll->updateVisualScroll();
    fixture.draw("score-summary-end", true);
    fixture.tapOn(*question);

    // After the lost run the breakdown adds up to the total of the summary.
    auto breakdown = texts();
    ASSERT_FALSE(breakdown.empty());
    EXPECT_EQ(breakdown[0], MM::format("MENU_MISC_SCORE"));
    EXPECT_TRUE(has(breakdown, MM::format("MENU_MISC_DEPTH") + ": 5\u00A0(+15)"));
    EXPECT_TRUE(has(breakdown, "\n" + MM::format("MENU_SCORE_TURNS") + ": 10\u00A0(x1.00)"));
    EXPECT_TRUE(has(breakdown, "\n" + MM::format("MENU_SCORE_TOTAL") + ":\u00A0" + total));
    EXPECT_EQ(test::menuTitles(*mode), (std::vector<std::string>{MM::format("MENU_MISC_SCORE"), lossTitle}));
    fixture.run(0.5f);
    fixture.draw("score-breakdown", true);

    // The small screen holds only part of it: scrolled to its end, its OK is in view.
    ASSERT_NE(ok, nullptr);
    hud->gameMenu->scroll->validate();
    hud->gameMenu->scroll->setScrollPercentY(1);
    hud->gameMenu->scroll->updateVisualScroll();
    fixture.draw("score-breakdown-end", true);
    fixture.tapOn(*ok);
    auto again = texts();
    ASSERT_FALSE(again.empty());
    EXPECT_EQ(again[0], lossTitle);
    EXPECT_TRUE(has(again, total));
    EXPECT_EQ(test::menuTitles(*mode), std::vector<std::string>{lossTitle});
    EXPECT_TRUE(hud->gameMenuVisible);
    fixture.run(0.5f);
    fixture.draw("score-summary", true);
}

} // namespace
} // namespace zerel
