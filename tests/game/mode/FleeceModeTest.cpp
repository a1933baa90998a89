#include "game/mode/FleeceMode.h"

#include <gtest/gtest.h>

#include "engine/HUD/Resource.h"
#include "engine/Score.h"
#include "engine/menu/MenuEvent.h"
#include "engine/world/Level.h"
#include "game/features/Altar.h"
#include "game/zone/FleeceZone.h"
#include "support/game/Board.h"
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
    }
    ~FleeceModeTest() override { board.world().mode = board.mode; }

    std::string saved() {
        auto text = vuz::make<vuz::StringWriter>();
        vuz::Json json;
        json.setWriter(text);
        json.writeObjectStart();
        mode->write(json);
        json.writeObjectEnd();
        return text->toString();
    }
    void load(const std::string &text) {
        vuz::JsonReader reader;
        vuz::Json json;
        mode->read(json, reader.parse(text));
    }
    std::vector<std::string> titles() {
        std::vector<std::string> out;
        for (auto &builder : mode->menus.toArray())
            out.push_back(builder->getTitle().value_or(""));
        return out;
    }

    test::Board board;
    vuz::Ref<FleeceMode> mode;
};

TEST_F(FleeceModeTest, ANewRunSavesItsConducts) {
    EXPECT_EQ(saved(), "{\"depth\":1,\"turns\":0,\"kills\":0,\"flawless\":true,\"partisan\":true,\"taken\":[],"
                       "\"offered\":{}}");
    mode->flawlessConduct = false;
    mode->pacifistConduct = true;
    mode->hz->depth = 7;
    mode->turnCount = 40;
    mode->monstersKilled = 12;
    std::string text = saved();
    EXPECT_EQ(text, "{\"depth\":7,\"turns\":40,\"kills\":12,\"partisan\":true,\"pacifist\":true,\"taken\":[],"
                    "\"offered\":{}}");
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
    EXPECT_EQ(mode->getStatus(), "MENU_MISC_DEPTH 12");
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

} // namespace
} // namespace zerel
