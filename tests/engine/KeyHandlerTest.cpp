#include "engine/KeyHandler.h"

#include <gtest/gtest.h>

#include "engine/HUD/Resource.h"
#include "engine/ai/Mind.h"
#include "engine/tile/Terrain.h"
#include "engine/tile/Tile.h"
#include "game/monsters/TavrinoDemon.h"
#include "support/game/Board.h"

namespace zerel {
namespace {

// The keys over a chosen tile, as if the mouse were there.
class KeysOver : public KeyHandler {
public:
    using KeyHandler::KeyHandler;
    std::shared_ptr<Tile> cursorTile() override { return tile; }
    std::shared_ptr<Tile> tile;
};

class IdleMind : public Mind {
public:
    using Mind::Mind;
    void doPlanning() override {}
    bool doExecution(int32_t, bool) override { return false; }
};

struct DebugMode {
    explicit DebugMode(bool on) { ZerelGame::debug = on; }
    ~DebugMode() { ZerelGame::debug = false; }
};

// Outside debug mode every press passes, shift too, and nothing changes; a shift release is still taken.
TEST(KeyHandlerTest, OutsideDebugModeKeysPass) {
    DebugMode mode(false);
    test::Board board;
    KeysOver keys(&board.fixture.game);
    keys.tile = board.tile(4, 4);
    keys.tile->setTerrain(Terrain::LAVA());
    for (int key : {59, 60, 34, 47, 48, 52, 133, 7}) {
        SCOPED_TRACE(key);
        EXPECT_FALSE(keys.keyDown(key));
    }
    EXPECT_FALSE(keys.shiftDown);
    EXPECT_EQ(&keys.tile->getTerrain(), &Terrain::LAVA());
    EXPECT_TRUE(board.mode->codes.empty());
    EXPECT_TRUE(board.mode->calls.empty());
    EXPECT_TRUE(keys.keyUp(59));
    EXPECT_TRUE(keys.keyUp(60));
    EXPECT_FALSE(keys.keyUp(34));
}

// With shift F lays floor; without it F raises the warrior's consecutive-kill turns.
TEST(KeyHandlerTest, ShiftChangesWhatAKeyDoes) {
    DebugMode mode(true);
    test::Board board;
    KeysOver keys(&board.fixture.game);
    keys.tile = board.tile(4, 4);
    keys.tile->setTerrain(Terrain::LAVA());
    EXPECT_TRUE(keys.keyDown(34));
    EXPECT_EQ(board.player->consecutiveKillTurns->getValue(), 1);
    EXPECT_EQ(&keys.tile->getTerrain(), &Terrain::LAVA());
    EXPECT_TRUE(keys.keyDown(59));
    EXPECT_TRUE(keys.keyDown(34));
    EXPECT_EQ(&keys.tile->getTerrain(), &Terrain::FLOOR());
    EXPECT_EQ(board.player->consecutiveKillTurns->getValue(), 1);
    // With shift held every key is taken, even one that does nothing.
    EXPECT_TRUE(keys.keyDown(29));
}

// E gives the warrior energy; J, K, M and N each put a demon on the tile under the mouse.
TEST(KeyHandlerTest, KeysAdjustTheWarriorAndPlaceDemons) {
    DebugMode mode(true);
    test::Board board;
    KeysOver keys(&board.fixture.game);
    board.player->energy->setValue(50);
    EXPECT_TRUE(keys.keyDown(33));
    EXPECT_EQ(board.player->energy->getValue(), 60);
    int s = 2;
    for (int key : {38, 39, 41, 42}) {
        SCOPED_TRACE(key);
        keys.tile = board.tile(3, s++);
        EXPECT_TRUE(keys.keyDown(key));
        EXPECT_NE(dynamic_cast<TavrinoDemon *>(keys.tile->getBlocker().get()), nullptr);
    }
    // Over no tile nothing is placed.
    keys.tile = nullptr;
    EXPECT_TRUE(keys.keyDown(38));
}

// Shift and S leaves the level (mode code 1102); after the shift is released, S stuns the demon there.
TEST(KeyHandlerTest, ReleasingShiftTurnsSkippingBackIntoStunning) {
    DebugMode mode(true);
    test::Board board;
    auto demon = board.place(test::monster(), 4, 4);
    // Only an entity with a mind can be stunned.
    demon->mind = vuz::make<IdleMind>(demon.get());
    KeysOver keys(&board.fixture.game);
    keys.tile = board.tile(4, 4);
    keys.keyDown(59);
    EXPECT_TRUE(keys.keyDown(47));
    EXPECT_EQ(board.mode->codes, std::vector<int32_t>{1102});
    EXPECT_FALSE(demon->isStunned());
    EXPECT_TRUE(keys.keyUp(59));
    EXPECT_TRUE(keys.keyDown(47));
    EXPECT_TRUE(demon->isStunned());
    EXPECT_EQ(board.mode->codes, std::vector<int32_t>{1102});
}

// The keys that act without shift are taken, the reserved ones too; the others pass.
TEST(KeyHandlerTest, OnlyBoundKeysAreTaken) {
    DebugMode mode(true);
    test::Board board;
    KeysOver keys(&board.fixture.game);
    struct Case {
        int key;
        bool taken;
    } cases[] = {{7, true},  {16, true},  {48, true},  {53, true},  {133, true}, {9, true},
                 {31, true}, {141, true}, {29, false}, {30, false}, {62, false}, {137, false}};
    for (auto &c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(keys.keyDown(c.key), c.taken);
    }
    // Key 0 and key 9 told the mode the warrior is at an exit.
    EXPECT_EQ(board.mode->calls, (std::vector<std::string>{"atLevelExit 0", "atLevelExit -1"}));
}

TEST(KeyHandlerTest, LogsTheTileUnderTheMouse) {
    DebugMode mode(true);
    test::Board board;
    KeysOver keys(&board.fixture.game);
    keys.keyDown(53);
    keys.tile = board.tile(4, 4);
    keys.keyDown(48);
    auto lines = board.fixture.lines("debug");
    std::string all;
    for (auto &line : lines)
        all += line + "\n";
    EXPECT_NE(all.find("no tile at cursor"), std::string::npos);
    EXPECT_NE(all.find("====="), std::string::npos);
    EXPECT_NE(all.find("at cursor: " + keys.tile->toString()), std::string::npos);
    EXPECT_NE(all.find("non-null neighbour count = "), std::string::npos);
    EXPECT_NE(all.find("\nSTATIC: bg_base width: 32.0\n"), std::string::npos); // the current art's tile width
    EXPECT_NE(all.find("Terrain: "), std::string::npos);
}

} // namespace
} // namespace zerel
