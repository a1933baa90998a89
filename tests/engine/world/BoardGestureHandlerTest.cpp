/*
 * Checks how touches on the board become requests to the warrior in the two control styles that
 * the game's swipe flag selects. Without swipe, a press or pan selects the tile under the finger
 * and a tap or release activates it. With swipe, a pan selects the neighbour in the direction the
 * HUD's swipe line answers, and a release or fling forces the activation; an armed ability brings
 * selection by finger position back. TouchPlayer records the requests as text, and the handler is
 * called directly, without a detector in between.
 */
#include "engine/world/BoardGestureHandler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/WorldCamera.h"
#include "engine/tile/Tile.h"
#include "support/game/Board.h"
#include "vuz/math/Rectangle.h"

namespace zerel {
namespace {

using Calls = std::vector<std::string>;

// Records what the board asks of the warrior.
class TouchPlayer : public test::TestPlayer {
public:
    // Only records and does not pass the call on, so no tile is really selected and an activation
    // can be checked without a selection before it.
    void setSelected(Tile *tile) override {
        calls.push_back(tile ? "select " + std::to_string(tile->r) + "," + std::to_string(tile->s) : "select none");
    }
    void activateSelected(bool forced) override { calls.push_back(forced ? "activate forced" : "activate"); }
    bool isTargetingAbility() override { return armed; }
    Calls calls;
    bool armed = false;
};

// The warrior at (4, 5), the centre of a 256 by 320 screen; one tile up on screen is (4, 6).
class BoardInputTest : public ::testing::Test {
protected:
    // The board and its world each hold a reference to the player, so both must be given the
    // recording one. The camera gets a screen and a view of the same 256 by 320 size.
    BoardInputTest() {
        board.player = player;
        board.world().player = player;
        board.place(player, 4, 5);
        board.world().camera->resize(256, 320, vuz::Rectangle(0, 0, 256, 320));
    }
    World::BoardGestureHandler &handler() { return *board.world().gestureListener; }
    // Keeps just the two HUD calls that the table speaks of, so other calls to the HUD do not
    // disturb the comparison.
    Calls hud() {
        Calls out;
        for (auto &call : board.hud.calls)
            if (call == "updateStatus" || call == "setSwipeLine") out.push_back(call);
        return out;
    }

    test::Board board;
    vuz::Ref<TouchPlayer> player = vuz::make<TouchPlayer>();
};

enum class Step { DOWN, PAN, TAP, FLING, UP };

// The first four values set the scene, step picks the callback, and the last three are what it
// must answer, ask of the player and ask of the HUD.
struct InputCase {
    const char *name;
    bool swipe, armed;
    int direction; // what the HUD's swipe line answers
    Step step;
    bool answer;
    Calls calls;
    Calls hud;
};

class BoardInputTable : public BoardInputTest, public ::testing::WithParamInterface<InputCase> {};

TEST_P(BoardInputTable, EachCallbackSelectsOrActsAsTheStyleSays) {
    const InputCase &c = GetParam();
    board.fixture.game.swipe = c.swipe;
    player->armed = c.armed;
    board.hud.swipeDirection = c.direction;
    auto &h = handler();
    bool answer = false;
    switch (c.step) {
    case Step::DOWN:
        // Screen y grows downwards, so 160 - 42 is above the centre and hits the tile above the
        // warrior.
        answer = h.touchDown(128, 160 - 42, 0, 0);
        break;
    case Step::PAN:
        // A pan needs a press before it, from which a swipe is measured. What that press records
        // is cleared, so that the expected calls are the pan's alone.
        h.touchDown(128, 160, 0, 0);
        player->calls.clear();
        board.hud.calls.clear();
        answer = h.pan(128, 160 - 42, 0, -42);
        break;
    case Step::TAP:
        answer = h.tap(128, 160 - 42, 1, 0);
        break;
    case Step::FLING:
        answer = h.fling(0, -500, 0);
        break;
    case Step::UP:
        answer = h.touchUp(128, 160 - 42, 0, 0);
        break;
    }
    EXPECT_EQ(answer, c.answer);
    EXPECT_EQ(player->calls, c.calls);
    EXPECT_EQ(hud(), c.hud);
}

const Calls NONE;
const Calls STATUS{"updateStatus"};
const Calls LINE{"setSwipeLine"};

// The swipe rows show where the choice comes from. In swipePanDownRight the finger moves up but
// the HUD answers 2, so (5,4) is selected; in armedSwipePan the HUD answers 3, yet the tile under
// the finger, (4,6), is selected and no line is drawn.
INSTANTIATE_TEST_SUITE_P(
    Table, BoardInputTable,
    ::testing::Values(InputCase{"tapDown", false, false, -1, Step::DOWN, false, {"select 4,6"}, STATUS},
                      InputCase{"swipeDown", true, false, -1, Step::DOWN, false, {}, STATUS},
                      InputCase{"armedSwipeDown", true, true, -1, Step::DOWN, false, {"select 4,6"}, STATUS},
                      InputCase{"tapPan", false, false, -1, Step::PAN, true, {"select 4,6"}, NONE},
                      InputCase{"swipePanUp", true, false, 0, Step::PAN, true, {"select 4,6"}, LINE},
                      InputCase{"swipePanDownRight", true, false, 2, Step::PAN, true, {"select 5,4"}, LINE},
                      InputCase{"swipePanNoDirection", true, false, -1, Step::PAN, true, {"select none"}, LINE},
                      InputCase{"armedSwipePan", true, true, 3, Step::PAN, true, {"select 4,6"}, NONE},
                      InputCase{"tapTap", false, false, -1, Step::TAP, true, {"activate"}, NONE},
                      InputCase{"swipeTap", true, false, -1, Step::TAP, true, {"select 4,6", "activate"}, NONE},
                      InputCase{"tapFling", false, false, -1, Step::FLING, true, {"select none"}, NONE},
                      InputCase{"swipeFling", true, false, -1, Step::FLING, true, {"activate forced"}, NONE},
                      InputCase{"armedSwipeFling", true, true, -1, Step::FLING, true, {"select none"}, NONE},
                      InputCase{"tapUp", false, false, -1, Step::UP, true, {"activate"}, STATUS},
                      InputCase{"swipeUp", true, false, -1, Step::UP, true, {"activate forced"}, STATUS}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(BoardInputTest, ASwipeRemembersWhereTheTouchBeganAndDragsFromThere) {
    board.fixture.game.swipe = true;
    handler().touchDown(100, 200, 0, 0);
    EXPECT_EQ(board.world().startX, 100);
    EXPECT_EQ(board.world().startY, 200);
}

TEST_F(BoardInputTest, ASwipeTowardsTheBoardsEdgeSelectsNothing) {
    board.fixture.game.swipe = true;
    board.place(player, 0, 2); // the lowest cell of the first column
    // Directions 3, 4 and 5 are down, down-left and up-left. Below (0,2) the column has no ground
    // and to its left the grid ends, so there is no tile to select.
    for (int dir : {3, 4, 5}) {
        SCOPED_TRACE(dir);
        player->calls.clear();
        board.hud.swipeDirection = dir;
        // The finger's position plays no part here; the direction comes from the HUD.
        handler().pan(10, 10, 0, 0);
        EXPECT_EQ(player->calls, Calls{"select none"});
    }
}

TEST_F(BoardInputTest, TheWorldsDetectorUsesTheBoardsSettings) {
    auto &detector = *board.world().gestureDector;
    EXPECT_EQ(detector.tapSquareSize, 20.0f);
    EXPECT_EQ(detector.tapCountInterval, 400000000);
    EXPECT_EQ(detector.longPressSeconds, 0.5f);
    EXPECT_EQ(detector.maxFlingDelay, 150000000);
    // The detector reports to the same handler that the tests above call directly, so real touches
    // take the same path.
    EXPECT_EQ(detector.listener.get(), board.world().gestureListener.get());
}

} // namespace
} // namespace zerel
