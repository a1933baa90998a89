#include "engine/world/World.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/WorldCamera.h"
#include "engine/ability/Ability.h"
#include "engine/ability/Effect.h"
#include "engine/ai/Mind.h"
#include "engine/tile/Tile.h"
#include "engine/world/Level.h"
#include "support/game/Board.h"
#include "support/game/Raised.h"
#include "vuz/graphics/Pixmap.h"
#include "vuz/graphics/PixmapIO.h"
#include "vuz/math/Rectangle.h"
#include "vuz/math/Vector3.h"

namespace zerel {
namespace {

using vuz::Ref;
using TS = World::TurnState;

// A mind that records its calls and earns a bonus turn in the phases it is told to.
class ScriptedMind : public Mind {
public:
    ScriptedMind(Entity *owner, std::vector<std::string> &log, bool bonus1, bool bonus2)
        : Mind(owner), log(log), bonus1(bonus1), bonus2(bonus2) {
        sleeping = false;
    }
    void doPlanning() override { log.push_back(owner->key + " plan"); }
    bool doExecution(int32_t phase, bool bonus) override {
        log.push_back(owner->key + " execute " + std::to_string(phase) + (bonus ? " bonus" : ""));
        if (act && phase == 1) {
            owner->delayTween = true;
            act->useOnTile(owner, owner->getTile());
        }
        return phase == 1 ? bonus1 : bonus2;
    }
    std::vector<std::string> &log;
    bool bonus1, bonus2;
    Ref<Ability> act;
};

// An effect the test completes by hand.
class HeldEffect : public Effect {
public:
    explicit HeldEffect(std::vector<std::string> &log) : log(log) {}
    void startDrawing() override { log.push_back(creator->user->key + " effect starts"); }
    bool isComplete() override { return done; }
    std::vector<std::string> &log;
    bool done = false;
};

// Acts on its user's tile and shows it through a held effect.
class Act : public Ability {
public:
    Act(Entity *user, std::vector<std::string> &log) : Ability(user) { effect = vuz::make<HeldEffect>(log); }
    bool doUse(Tile *) override { return true; }
    HeldEffect &held() { return static_cast<HeldEffect &>(*effect); }
};

class WorldTest : public ::testing::Test {
protected:
    WorldTest() {
        board.place(board.player, 4, 1);
        world.setState(TS::WAITING_FOR_PLAYER);
    }
    Ref<ScriptedMind> scripted(const std::string &key, int r, int s, bool bonus1 = false, bool bonus2 = false) {
        auto demon = board.place(test::monster(key), r, s);
        auto mind = vuz::make<ScriptedMind>(demon.get(), log, bonus1, bonus2);
        demon->mind = mind;
        return mind;
    }
    int saves() { return static_cast<int>(std::count(game().calls.begin(), game().calls.end(), "saveWorldToFile")); }
    test::FakeGame &game() { return board.fixture.game; }

    test::Board board;
    World &world = board.world();
    std::vector<std::string> log;
};

TEST_F(WorldTest, ACycleOfTurns) {
    scripted("A", 4, 8);
    world.render(0.016f);
    EXPECT_EQ(world.getState(), TS::WAITING_FOR_PLAYER); // the turn is not taken: nothing changes
    board.player->setTurnTaken();
    world.render(0.016f);
    EXPECT_EQ(world.getState(), TS::DRAWING_PLAYERS_TURN);
    // Something still moves: the drawing is held.
    board.player->tweenBetweenTiles(board.at(4, 1), board.at(4, 2), Tween::TweenType::LINEAR);
    world.render(0.1f);
    EXPECT_EQ(world.getState(), TS::DRAWING_PLAYERS_TURN);
    world.render(0.2f); // the tween ends in this frame, so this frame still counts as moving
    EXPECT_EQ(world.getState(), TS::DRAWING_PLAYERS_TURN);
    world.render(0.016f);
    // Finalised, no interaction waits, the monsters' turn computed at once.
    EXPECT_EQ(world.getState(), TS::DRAWING_MONSTERS_TURN);
    EXPECT_EQ(log, (std::vector<std::string>{"A plan", "A execute 1", "A execute 2"}));
    EXPECT_EQ(board.mode->calls, std::vector<std::string>{"playerTurnComplete"});
    world.render(0.016f);
    EXPECT_EQ(world.getState(), TS::WAITING_FOR_PLAYER);
    EXPECT_EQ(board.mode->calls, (std::vector<std::string>{"playerTurnComplete", "monsterTurnComplete"}));
    EXPECT_EQ(saves(), 1); // a mind exists: the run is saved
    EXPECT_FALSE(board.player->isTurnTaken());
}

TEST_F(WorldTest, ALevelWithoutMindsIsNotSavedAtTheMonstersTurnEndButALevelStartIs) {
    world.setState(TS::CALCULATE_MONSTERS_TURN);
    world.render(0.016f);
    EXPECT_EQ(world.getState(), TS::WAITING_FOR_PLAYER);
    EXPECT_EQ(saves(), 0);
    board.level->startTile = board.tile(4, 5);
    world.onNewLevel();
    EXPECT_EQ(saves(), 1);
    EXPECT_EQ(board.where(*board.player), "(4,5)");
    EXPECT_TRUE(world.interruptQueue);
    // The fade-in and the new level's status line come before the warrior's turn start re-checks the stalemate
    // warning.
    auto &calls = board.hud.calls;
    EXPECT_EQ(std::vector<std::string>(calls.end() - 3, calls.end()),
              (std::vector<std::string>{"fadeInWorld", "updateStatus", "updateWarning"}));
    EXPECT_EQ(world.getState(), TS::WAITING_FOR_PLAYER);
}

// With the last demon dead the monsters' turn saves nothing: the warrior's own turn writes the run, after
// its tile interaction, so a step on a cleared level survives closing the game. With a mind it does not.
TEST_F(WorldTest, ALevelWithoutMindsIsSavedAtTheEndOfTheWarriorsTurn) {
    for (bool withMind : {false, true}) {
        SCOPED_TRACE(withMind ? "a mind" : "no mind");
        game().calls.clear();
        if (withMind) scripted("A", 4, 8);
        board.player->setTurnTaken();
        world.render(0.016f);
        world.render(0.016f);
        EXPECT_EQ(world.getState(), TS::DRAWING_MONSTERS_TURN);
        EXPECT_EQ(saves(), withMind ? 0 : 1);
        world.render(0.016f);
        EXPECT_EQ(world.getState(), TS::WAITING_FOR_PLAYER);
        EXPECT_EQ(saves(), 1) << "one save a turn either way";
    }
}

TEST_F(WorldTest, ABonusTurnSkipsTheMonsters) {
    scripted("A", 4, 8);
    board.player->bonusTurn = true;
    board.player->setTurnTaken();
    world.render(0.016f);
    world.render(0.016f);
    EXPECT_EQ(world.getState(), TS::WAITING_FOR_PLAYER);
    EXPECT_FALSE(board.player->bonusTurn);
    EXPECT_TRUE(log.empty());
}

TEST_F(WorldTest, AMindWithBonusesInBothPhasesActsTwiceMore) {
    scripted("A", 4, 8, true, true);
    scripted("B", 2, 8);
    world.setState(TS::CALCULATE_MONSTERS_TURN);
    EXPECT_EQ(log,
              (std::vector<std::string>{"A plan", "B plan", "A execute 1", "B execute 1", "A execute 2", "B execute 2",
                                        "A plan", "A plan", "A execute 2 bonus", "A execute 2 bonus"}));
    EXPECT_EQ(world.bonusTurnMinds.size(), 2u);
}

TEST_F(WorldTest, QueuedEffectsPlayOneAfterAnother) {
    std::vector<Ref<Act>> acts;
    for (int i = 0; i < 3; i++) {
        auto mind = scripted(std::string(1, static_cast<char>('A' + i)), 2 + 2 * i, 7);
        acts.push_back(vuz::make<Act>(mind->owner, log));
        mind->act = acts.back();
    }
    world.setState(TS::CALCULATE_MONSTERS_TURN);
    log.clear();
    ASSERT_EQ(world.queuedEffects.size(), 3u);
    EXPECT_FALSE(acts[0]->held().waitingToStart); // the first starts with the drawing
    EXPECT_TRUE(acts[1]->held().waitingToStart);
    for (int i = 0; i < 3; i++) {
        world.render(0.016f);
        world.render(0.016f);
        EXPECT_EQ(world.getState(), TS::DRAWING_MONSTERS_TURN);
        EXPECT_TRUE(acts[2]->user->delayTween);
        acts[i]->held().done = true;
        world.render(0.016f);
    }
    EXPECT_EQ(log, (std::vector<std::string>{"B effect starts", "C effect starts"}));
    EXPECT_TRUE(world.queuedEffects.empty());
    EXPECT_EQ(world.getState(), TS::DRAWING_MONSTERS_TURN); // finalised only in the next frame
    EXPECT_FALSE(acts[2]->user->delayTween);                // the held tweens were released
    world.render(0.016f);
    EXPECT_EQ(world.getState(), TS::WAITING_FOR_PLAYER);
}

TEST_F(WorldTest, GameOverSticksAndHappensOnce) {
    world.gameOver(false, "a demon");
    world.gameOver(true, "again");
    EXPECT_EQ(game().calls, std::vector<std::string>{"deleteSaveFile"});
    EXPECT_EQ(board.mode->calls, std::vector<std::string>{"gameOver death a demon"});
    EXPECT_EQ(world.getState(), TS::GAMEOVER);
    world.setState(TS::WAITING_FOR_PLAYER);
    EXPECT_EQ(world.getState(), TS::GAMEOVER);
    EXPECT_FALSE(World::isInstanceMidGame());
    world.render(0.016f); // drawn, but no step
    EXPECT_EQ(world.getState(), TS::GAMEOVER);
    world.reset();
    EXPECT_EQ(world.getState(), TS::RESET);
    EXPECT_TRUE(Entity::M.isEmpty());
}

TEST_F(WorldTest, WaitingForAnInteraction) {
    class Asking : public test::TestPlayer {
    public:
        bool interactWithCurrentTile() override { return true; }
    };
    auto asking = vuz::make<Asking>();
    world.player = asking;
    asking->skipTileInteraction = false; // a new warrior skips the interaction until it moves
    world.setState(TS::WAITING_FOR_PLAYER_INTERACTION);
    EXPECT_EQ(world.getState(), TS::WAITING_FOR_PLAYER_INTERACTION);
    world.playerInteractionComplete();
    EXPECT_EQ(world.getState(), TS::DRAWING_MONSTERS_TURN);
    world.playerInteractionComplete(); // only while waiting
    EXPECT_EQ(world.getState(), TS::DRAWING_MONSTERS_TURN);
    asking->skipTileInteraction = true;
    world.setState(TS::WAITING_FOR_PLAYER_INTERACTION);
    EXPECT_EQ(world.getState(), TS::DRAWING_MONSTERS_TURN);
}

TEST_F(WorldTest, FrameFailures) {
    world.setState(TS::RESET);
    world.render(0.016f);
    EXPECT_EQ(board.fixture.lines("error"),
              std::vector<std::string>{"zerel::World: render called before initialise complete"});
    world.setState(TS::WAITING_FOR_PLAYER);
    world.debugCrash = true;
    EXPECT_EQ(test::raised<vuz::StateException>([&] { world.render(0.016f); }), "Debug crash");
    world.level = nullptr;
    EXPECT_EQ(test::raised<vuz::StateException>([&] { world.render(0.016f); }),
              "render called will null level. turn = WAITING_FOR_PLAYER");
    world.level = board.level;
    World::abandonInstance();
    EXPECT_EQ(world.getState(), TS::ABANDONED);
    World::I = nullptr;
    World::abandonInstance(); // without a world: nothing
    EXPECT_EQ(test::raised<vuz::StateException>([] { World::getNotNullInstance(); }), "world does not exist");
    World::I = board.fixture.world;
}

TEST_F(WorldTest, TargetingOverlayFadesInAndDropsAtOnce) {
    class Aiming : public test::TestPlayer {
    public:
        bool isTargetingAbility() override { return aiming; }
        bool aiming = true;
    };
    auto aiming = vuz::make<Aiming>();
    world.player = aiming;
    world.render(0.15f);
    EXPECT_FLOAT_EQ(world.targetingAlpha, 0.3f);
    world.render(0.15f);
    EXPECT_FLOAT_EQ(world.targetingAlpha, 0.6f); // one step past 0.4, then it stops
    world.render(0.15f);
    EXPECT_FLOAT_EQ(world.targetingAlpha, 0.6f);
    aiming->aiming = false;
    world.render(0.1f);
    EXPECT_EQ(world.targetingAlpha, 0);
}

TEST_F(WorldTest, CreatingAWorldLogsAModeThatCannotBeMade) {
    auto made = World::create([]() -> Ref<Mode> { throw vuz::RuntimeException("no constructor"); });
    EXPECT_EQ(World::I, made);
    EXPECT_EQ(made->mode, nullptr);
    EXPECT_EQ(board.fixture.lines("error"),
              std::vector<std::string>{"zerel::World: Failed to create instance of Mode: no constructor"});
    World::I = board.fixture.world;
    Entity::world = board.fixture.world.get();
    Ability::world = board.fixture.world.get();
}

// One frame as the player sees it: grey around the board, the board, the warrior and a demon on the way.
TEST_F(WorldTest, AFramePicture) {
    board.world().camera->resize(256, 320, vuz::Rectangle(0, 0, 256, 320));
    auto demon = board.place(test::monster(), 4, 5);
    demon->setAndTweenToTile(board.at(4, 6), Tween::TweenType::LINEAR);
    auto &context = board.fixture.scope.context;
    context.gl().glClearColor(0, 0, 0, 1);
    context.gl().glClear(0x4000);
    world.render(0.1f);
    auto pixels = context.pixels();
    EXPECT_EQ(context.pixel(2, 2), 0x191919ffu); // the background, grey 0.1 (25.5 packs as 25)
    // The demon is half way up: its art covers the point between the two tiles.
    float midY = (board.at(4, 5)->getY() + board.at(4, 6)->getY()) / 2;
    int px = 128, py = 160 + static_cast<int>(midY - world.camera->cameraYOffset);
    uint32_t art = context.pixel(px, py); // the fixture's "hero" frames are pure blue with a little red
    EXPECT_EQ((art >> 8) & 0xff, 0xffu);
    EXPECT_EQ((art >> 16) & 0xff, 0u);
    auto picture = vuz::make<vuz::Pixmap>(256, 320, vuz::Pixmap::Format::RGBA8888);
    for (int y = 0; y < 320; y++)
        for (int x = 0; x < 256; x++)
            picture->drawPixel(x, 319 - y, static_cast<int32_t>(pixels[static_cast<size_t>(y) * 256 + x]));
    std::filesystem::create_directories(ZEREL_SCREENSHOT_DIR);
    vuz::PixmapIO::writePNG(board.fixture.files.absolute(std::string(ZEREL_SCREENSHOT_DIR) + "/world-frame.png"),
                            *picture);
}

} // namespace
} // namespace zerel
