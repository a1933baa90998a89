/*
 * Tests the warrior: kill streak and cool-downs over turns, new levels, death, doll sprites, held
 * items, and how a tap becomes a step, a planned walk, a wait or the use of an armed ability.
 * PlayerTest calls the turn methods by hand and reads the mode's tallies. PlayerSelectionTest
 * starts with the world waiting for the player, selects a tile, activates the selection and runs
 * frames to let the monsters' turn pass. The stab tests follow a step to the blows that land after
 * it. Some overlays and a hint are static members of Player, so tests that change them put them
 * back.
 */
#include "engine/entity/Player.h"

#include <gtest/gtest.h>

#include <tuple>

#include "engine/HUD/Resource.h"
#include "engine/ability/InspectAbility.h"
#include "engine/ai/SmartMind.h"
#include "engine/common/C.h"
#include "engine/entity/Item.h"
#include "engine/entity/Ladder.h"
#include "engine/graphics/TileSprite.h"
#include "engine/managers/MM.h"
#include "engine/tile/Tile.h"
#include "game/features/Portal.h"
#include "support/game/Board.h"
#include "vuz/graphics/g2d/Sprite.h"

namespace zerel {
namespace {

using vuz::Ref;

// A cool-down that writes its name to a shared log at each turn end.
class Countdown : public Resource {
public:
    // The log is kept by reference and must still exist at each turn end that writes to it.
    Countdown(const std::string &label, std::vector<std::string> &log)
        : Resource(label, 2, 3, vuz::Color::WHITE), label(label), log(log) {}
    // Does not call the base class, so a turn end leaves a line in the log and nothing else.
    void onTurnComplete() override { log.push_back(label); }
    std::string label;
    std::vector<std::string> &log;
};

// Sets the owner by hand instead of calling addEntity(), so the item is not entered in the
// player's list. The caller still has to store it in spear, sandals or shield.
Ref<Item> carried(Player &player, const std::string &key, const Ref<Resource> &resource) {
    auto item = vuz::make<Item>();
    item->key = key;
    item->resource = resource;
    item->owner = &player;
    return item;
}

class PlayerTest : public ::testing::Test {
protected:
    void SetUp() override { board.place(board.player, 4, 4); }
    // Gives the demon a mind without abilities that is not asleep, and returns it so that a test
    // can set further flags such as interrupted.
    Ref<SmartMind> awake(const Ref<test::TestMonster> &demon) {
        auto mind = vuz::make<SmartMind>(demon.get(), std::vector<Ref<Ability>>{});
        mind->sleeping = false;
        demon->mind = mind;
        return mind;
    }
    std::vector<std::string> counted() {
        std::vector<std::string> out;
        // rfind() with position 0 can match at the start of the string alone, so this keeps the
        // tallies that begin with the word and drops kills and others.
        for (auto &tally : board.mode->tallies)
            if (tally.rfind("onPlayerTurnCounted", 0) == 0) out.push_back(tally);
        return out;
    }

    test::Board board;
    // Bound to the object that board owns, so it must be declared after board.
    test::TestPlayer &player = *board.player;
};

TEST_F(PlayerTest, TheWarriorAsMade) {
    EXPECT_EQ(board.world().player, board.player);
    EXPECT_EQ(player.key, "PLAYER");
    EXPECT_EQ(player.alignment, Entity::ALIGNMENT_ALLY);
    EXPECT_EQ(player.health->getValue(), 3);
    EXPECT_EQ(player.health->getMax(), 3);
    EXPECT_EQ(player.energy->getValue(), 100);
    EXPECT_EQ(player.consecutiveKillTurns->getMax(), 3);
    EXPECT_EQ(player.getResource("health"), player.health);
    EXPECT_EQ(player.getResource("energy"), player.energy);
    // The streak exists from the start but is not registered under this name; a test further down
    // adds it by hand.
    EXPECT_EQ(player.getResource("skull"), nullptr);
    EXPECT_EQ(player.getBarResources(), std::vector<Ref<Resource>>{player.health});
    EXPECT_EQ(player.intrinsicMovePassives.size, 1);
    EXPECT_NE(player.inspect, nullptr);
    EXPECT_TRUE(player.skipTileInteraction);
    // The warrior refuses a stun: no status object comes back.
    EXPECT_EQ(player.addStatus(Status::Type::STUNNED, 2), nullptr);
    EXPECT_FALSE(player.isStunned());
    EXPECT_THROW(player.setTile(nullptr), vuz::ArgumentException);
}

TEST_F(PlayerTest, KillStreakCountsOncePerActionAndEmptiesWithoutKills) {
    auto &streak = *player.consecutiveKillTurns;
    auto a = test::monster("ARCHER"), b = test::monster();
    // Two kills in one action raise the streak by one, though the mode hears of both. The first
    // turn end keeps the 1 because there was a kill; the second had none and empties it.
    player.onKill(a.get(), false);
    player.onKill(b.get(), true);
    EXPECT_EQ(streak.getValue(), 1);
    EXPECT_EQ(board.mode->tallies, (std::vector<std::string>{"onPlayerKill ARCHER", "onPlayerKill FOOTMAN indirect"}));
    player.onTurnComplete();
    EXPECT_EQ(streak.getValue(), 1);
    player.onTurnComplete(); // an action without a kill
    EXPECT_EQ(streak.getValue(), 0);
    EXPECT_EQ(counted(), (std::vector<std::string>{"onPlayerTurnCounted killed", "onPlayerTurnCounted none"}));
    streak.setValue(3);
    player.onKill(a.get(), false); // full: emptied, then counts one
    EXPECT_EQ(streak.getValue(), 1);
    // The streak stands at 1 here. Each round ends a turn that had a kill, which keeps the count,
    // and then kills once more: 2, then 3.
    for (int i = 0; i < 2; i++) {
        player.onTurnComplete();
        player.onKill(a.get(), false);
    }
    EXPECT_EQ(streak.getValue(), 3);
    player.onTurnComplete(); // full at a turn end without a bonus turn: emptied
    EXPECT_EQ(streak.getValue(), 0);
}

TEST_F(PlayerTest, ABonusTurnDefersTheTurnCountersAndStunsInterruptedMonsters) {
    auto hurt = board.place(test::monster(), 2, 4);
    auto calm = board.place(test::monster(), 6, 6);
    // Interrupted is what sets the two monsters apart: at the end of the bonus turn hurt is
    // stunned and calm is not.
    awake(hurt)->interrupted = true;
    awake(calm);
    auto &streak = *player.consecutiveKillTurns;
    streak.setValue(2);
    player.bonusTurn = true;
    // Reports a kill without hurting the monster, so hurt is still on the board to be stunned. The
    // streak goes from 2 to 3.
    player.onKill(hurt.get(), false);
    player.onTurnComplete();
    EXPECT_EQ(streak.getValue(), 3); // full, but kept for the end of the last bonus turn
    EXPECT_TRUE(counted().empty());
    EXPECT_TRUE(hurt->isStunned());
    EXPECT_FALSE(calm->isStunned());
    EXPECT_EQ(player.monstersKilledThisTurn, 1);

    // Without a further bonus turn the delayed work is done at the next turn end: the turn is
    // counted and both kill counters go back to 0.
    player.bonusTurn = false;
    player.onKill(calm.get(), false); // the streak was full: emptied, then one
    player.onTurnComplete();
    EXPECT_EQ(streak.getValue(), 1);
    EXPECT_EQ(counted(), std::vector<std::string>{"onPlayerTurnCounted killed"});
    EXPECT_EQ(player.monstersKilledThisTurn, 0);
    EXPECT_EQ(player.monstersKilledThisAction, 0);
}

TEST_F(PlayerTest, CooldownsCountDownInOrderUnlessASwiftLeapWasMade) {
    std::vector<std::string> log;
    // Added before alpha on purpose: the log must come out in name order, not in the order of
    // adding.
    player.addResource("zeta", vuz::make<Countdown>("zeta", log), false);
    player.addResource("alpha", vuz::make<Countdown>("alpha", log), false);
    player.spear = carried(player, "SPEAR", vuz::make<Countdown>("spear", log));
    player.sandals = carried(player, "BOOTS", vuz::make<Countdown>("sandals", log));
    player.shield = carried(player, "BUCKLER", vuz::make<Countdown>("shield", log));
    // With this set, the turn end skips the cool-downs and passes the flag on to
    // didSwiftLeapLastTurn. onTurnStart() clears the flag for this turn, and the next turn end
    // clears the one for the last turn and counts again.
    player.didSwiftLeapThisTurn = true;
    player.dollDirty = false;
    player.onTurnComplete();
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(player.didSwiftLeapLastTurn);
    EXPECT_FALSE(player.dollDirty);

    player.onTurnStart();
    EXPECT_FALSE(player.didSwiftLeapThisTurn);
    player.onTurnComplete();
    EXPECT_FALSE(player.didSwiftLeapLastTurn);
    // The named resources in name order, then the shield's, the sandals' and the spear's.
    EXPECT_EQ(log, (std::vector<std::string>{"alpha", "zeta", "shield", "sandals", "spear"}));
    EXPECT_TRUE(player.dollDirty); // the spear's art shows its cool-down
}

TEST_F(PlayerTest, ANewLevelRefillsAndResets) {
    auto shieldCharge = vuz::make<Resource>("bash", 2, 3, vuz::Color::WHITE);
    auto spearCharge = vuz::make<Resource>("throw", 1, 3, vuz::Color::WHITE);
    player.shield = carried(player, "BUCKLER", shieldCharge);
    player.spear = carried(player, "SPEAR", spearCharge);
    player.energy->setValue(10);
    player.bonusTurn = true;
    player.didSwiftLeapLastTurn = player.didSwiftLeapThisTurn = true;
    struct Held : ManualPassive {
        bool trigger(Entity &) override { return false; }
    };
    auto held = vuz::make<Held>();
    player.addResource("skull", player.consecutiveKillTurns, true);
    player.addIntrinsic(held);
    // Takes the passive out of the active list and parks it in depthPassive. onLevelChanged() puts
    // it back, so the size goes from 1 to 2 and depthPassive is null again.
    player.deactivateUntilNextLevel(held);
    EXPECT_EQ(player.getBarResources(), std::vector<Ref<Resource>>{player.health});
    EXPECT_EQ(player.passives.size, 1); // the stab only
    EXPECT_EQ(player.depthPassive, held);

    // Energy goes up from 10 to 100, while the resources of shield and spear go down to 0.
    player.onLevelChanged();
    EXPECT_EQ(player.energy->getValue(), 100);
    EXPECT_EQ(shieldCharge->getValue(), 0);
    EXPECT_EQ(spearCharge->getValue(), 0);
    EXPECT_FALSE(player.bonusTurn);
    EXPECT_FALSE(player.didSwiftLeapLastTurn);
    EXPECT_FALSE(player.didSwiftLeapThisTurn);
    EXPECT_EQ(player.depthPassive, nullptr);
    EXPECT_EQ(player.passives.size, 2);
    EXPECT_EQ(board.mode->tallies, std::vector<std::string>{"onPlayerDescended"});
}

TEST_F(PlayerTest, TurnStartWarnsOfAStalemateOnlyWhenTheWarriorIsStuck) {
    player.onTurnStart();
    EXPECT_EQ(board.mode->getWarning(), nullptr);
    EXPECT_FALSE(player.isTurnTaken());
    EXPECT_TRUE(player.skipTileInteraction);
    // Fills each tile around the warrior, so no step is left. The first onTurnStart(), on the open
    // board, gave no warning.
    for (auto &neighbour : board.tile(4, 4)->getNeighbours())
        board.place(test::monster(), neighbour->r, neighbour->s);
    player.onTurnStart();
    ASSERT_NE(board.mode->getWarning(), nullptr);
    auto &lines = board.mode->getWarning()->menuObjects;
    ASSERT_GE(lines.size(), 1u);
    EXPECT_EQ(std::get<std::string>(lines[0]), MM::format("MENU_STALEMATE_GENERAL"));
    EXPECT_EQ(board.plays("stalemate"), 1);
}

TEST_F(PlayerTest, TakingTheTurnTwiceOnlyLogs) {
    player.onTurnStart();
    player.setTurnTaken();
    player.setTurnTaken();
    EXPECT_TRUE(player.isTurnTaken());
    int lines = 0;
    // The comparison adds 1 for each matching line. The first setTurnTaken() must be silent, so
    // exactly one line is expected.
    for (auto &line : board.fixture.app.lines())
        lines += line.message == "turn already taken";
    EXPECT_EQ(lines, 1);
}

TEST(PlayerDeathTest, DeathEndsTheRunWithTheCause) {
    enum class Killer { NONE, MONSTER, SELF };
    struct Case {
        Killer killer;
        bool saTiles;
    };
    for (const Case &c : {Case{Killer::NONE, true}, Case{Killer::MONSTER, true}, Case{Killer::SELF, false}}) {
        SCOPED_TRACE(static_cast<int>(c.killer));
        // Built anew for each case, because the tile art is chosen when the board is made and a
        // dead warrior cannot serve the next case.
        test::Board board(nullptr, c.saTiles);
        board.place(board.player, 4, 4);
        // Present in each case but the attacker in one, so with no attacker set its cause must not
        // turn up in the game-over call.
        auto archer = board.place(test::monster("ARCHER"), 2, 4);
        std::string cause;
        if (c.killer == Killer::MONSTER) {
            board.player->setAttacker(archer.get(), true);
            cause = archer->getCause();
        }
        if (c.killer == Killer::SELF) {
            board.player->setAttacker(board.player.get(), false);
            cause = board.player->getCause();
        }
        board.player->die();
        EXPECT_EQ(board.world().turn, World::TurnState::GAMEOVER);
        EXPECT_EQ(board.mode->calls.back(), "gameOver death " + cause);
        // The warrior is not freed: it stays on its tile; the legacy art shows a tombstone.
        EXPECT_TRUE(board.player->hasTile());
        if (!c.saTiles) {
            EXPECT_EQ(board.player->graphic->getTextureString(), "dung_tombstone");
        }
    }
}

TEST(PlayerDollTest, ArtPerTileArt) {
    for (bool saTiles : {true, false}) {
        SCOPED_TRACE(saTiles);
        test::Board board(nullptr, saTiles);
        auto &player = *board.player;
        board.place(board.player, 4, 4);
        // Gives "-" for a sprite that is switched off and "?" for one that is shown without a
        // texture, so the two cannot be mixed up in a failure.
        auto art = [&](int i) {
            auto &sprite = *player.doll[static_cast<size_t>(i)];
            return sprite.active ? sprite.getTextureString().value_or("?") : std::string("-");
        };
        player.updateDoll();
        EXPECT_EQ(player.graphic->getTextureString(), "doll_body");
        if (saTiles) {
            EXPECT_EQ(art(Player::DOLL_RINV), "doll_fullarm");
            for (int i : {Player::DOLL_HEAD, Player::DOLL_LARM, Player::DOLL_RARM, Player::DOLL_LINV})
                EXPECT_EQ(art(i), "-");
            player.hasFleece = true;
            // In this art the fleece changes the body, but the crown leaves the head sprite off.
            // In the other branch the same two things give a robe and a coloured crown on the
            // head.
            player.crowned = true;
            player.updateDoll();
            EXPECT_EQ(player.graphic->getTextureString(), "doll_body_fleece");
            EXPECT_EQ(art(Player::DOLL_HEAD), "-");
        } else {
            EXPECT_EQ(art(Player::DOLL_HEAD), "doll_helm");
            EXPECT_EQ(art(Player::DOLL_RARM), "doll_fullarm");
            EXPECT_EQ(art(Player::DOLL_LARM), "doll_fullarm");
            EXPECT_EQ(art(Player::DOLL_RINV), "-");
            player.hasFleece = true;
            player.crown();
            player.updateDoll();
            EXPECT_EQ(player.graphic->getTextureString(), "doll_robe");
            EXPECT_EQ(art(Player::DOLL_HEAD), "doll_crown");
            EXPECT_EQ(player.doll[Player::DOLL_HEAD]->baseColor, C::hColor(30));
        }
        EXPECT_FALSE(player.dollDirty);
        // Must switch off each doll sprite, including those that updateDoll() has just shown.
        player.hide();
        for (auto &sprite : player.doll)
            EXPECT_FALSE(sprite->active);
    }
}

TEST(PlayerResizeTest, LargeOverlaysHaveFixedSizes) {
    test::Board board;
    Player::resize(true);
    EXPECT_EQ(Player::selectedSprite->getTextureString(), "tile_outline_large");
    EXPECT_EQ(Player::tappySprite->getTextureString(), "ui_hand_large");
    auto &outline = *Player::selectedSprite->sprite;
    auto &hand = *Player::tappySprite->sprite;
    EXPECT_EQ(std::vector<float>({outline.getWidth(), outline.getHeight(), outline.getOriginX(), outline.getOriginY()}),
              std::vector<float>({40, 34, 20, 17}));
    // The hand is 42 high but has the outline's origin of 17, not its own middle of 21, so both
    // overlays share one anchor.
    EXPECT_EQ(std::vector<float>({hand.getWidth(), hand.getHeight(), hand.getOriginX(), hand.getOriginY()}),
              std::vector<float>({40, 42, 20, 17}));
    // The sprites are static, so the small size has to be set again for later tests.
    Player::resize(false);
    EXPECT_EQ(Player::selectedSprite->getTextureString(), "tile_outline");
    EXPECT_NE(Player::selectedSprite->sprite->getWidth(), 40);
}

TEST_F(PlayerTest, AtAnExitAndAtAPortal) {
    board.place(vuz::make<Ladder>(), 4, 5);
    board.place(vuz::make<Portal>(), 4, 6);
    // Each row is the column, then whether it counts as an exit and as a portal. A portal counts
    // as both, a ladder as an exit alone.
    const std::tuple<int, bool, bool> cases[] = {{4, false, false}, {5, true, false}, {6, true, true}};
    for (auto [s, exit, portal] : cases) {
        SCOPED_TRACE(s);
        board.place(board.player, 4, s);
        EXPECT_EQ(player.isAtExit(), exit);
        EXPECT_EQ(player.isAtPortal(), portal);
    }
}

TEST_F(PlayerTest, HoldingItems) {
    auto charge = vuz::make<Resource>("charge", 1, 1, vuz::Color::WHITE);
    player.addResource("charge", charge, false);
    auto item = vuz::make<Item>();
    // addEntity() uses this name to find the player's resource, so the item shares the very object
    // added above and not a copy. removeEntity() breaks the link again.
    item->resourceString = "charge";
    player.dollDirty = false;
    EXPECT_TRUE(player.addEntity(item));
    EXPECT_EQ(item->owner, &player);
    EXPECT_EQ(item->resource, charge);
    EXPECT_TRUE(player.dollDirty);
    player.spear = item;
    EXPECT_TRUE(player.hasSpear());
    item->hidden = true;
    // A hidden spear does not count as held, although the field still points to it.
    EXPECT_FALSE(player.hasSpear());
    EXPECT_TRUE(player.removeEntity(item));
    EXPECT_EQ(item->resource, nullptr);
    EXPECT_EQ(item->owner, nullptr); // the spear's holder is dropped
}

// An awake mind that never acts; with interrupting set, each monsters' turn reports a monster moving in view.
class Idle : public Mind {
public:
    explicit Idle(Entity *owner) : Mind(owner) { sleeping = false; }
    void doPlanning() override {}
    bool doExecution(int32_t, bool) override {
        // Raised on the shared world, not on the player; by the time the world waits again the
        // planned walk has been dropped.
        if (interrupting) Entity::world->interruptQueue = true;
        return false;
    }
    bool interrupting = false;
};

// An armed ability with a fixed list of targets; a use takes the turn.
class Aimed : public Ability {
public:
    TileList targets;
    int uses = 0;
    TileList getTargetableTiles() override { return targets; }
    // Counts the use and reports success in one expression, since the count is above 0 after the
    // increment.
    bool doUse(Tile *) override { return ++uses > 0; }
};

class PlayerSelectionTest : public ::testing::Test {
protected:
    PlayerSelectionTest() {
        board.place(board.player, 4, 4);
        // Taps do nothing in other states, so each test starts from here.
        world.setState(World::TurnState::WAITING_FOR_PLAYER);
        // As after every turn: no monster is awake, so no island holds one.
        player.updateMonsterDistMap();
    }
    // A monster whose awake mind puts it (and the tiles around) on the warrior's island.
    Ref<test::TestMonster> watcher(int r, int s) {
        auto demon = board.place(test::monster(), r, s);
        // idle points to the mind of the latest watcher, so a second call would make it lose the
        // first. The distance map is refreshed below because a new awake mind changes which island
        // holds a monster.
        idle = vuz::make<Idle>(demon.get());
        demon->mind = idle;
        player.updateMonsterDistMap();
        return demon;
    }
    // Taps: select, then activate as a tap does.
    void tap(Tile *t) {
        player.setSelected(t);
        player.activateSelected(false);
    }
    // Frames until the world waits for the player again (or the limit).
    void untilWaiting() {
        // Both conditions are asked, as a turn already taken is not a wait for the player. The
        // limit of 200 frames at 0.05 s stops after 10 s of game time; reaching it is not an error
        // here, so the checks after the call must notice.
        for (int i = 0; i < 200 && !(world.getState() == World::TurnState::WAITING_FOR_PLAYER && !player.isTurnTaken());
             i++)
            board.frames(1, 0.05f);
    }
    std::string at() { return test::Board::where(player); }
    Tile::TargetingState state(int r, int s) { return board.tile(r, s)->targetingState; }

    test::Board board;
    World &world = board.world();
    test::TestPlayer &player = *board.player;
    Ref<Idle> idle;
};

TEST_F(PlayerSelectionTest, AStepTakesOneTapOrTwoWithConfirmationOn) {
    for (bool confirm : {false, true}) {
        SCOPED_TRACE(confirm);
        board.fixture.game.confirm = confirm;
        std::string start = at();
        // The warrior goes from (4,4) to (4,5) in the first round and back in the second. The
        // board is shared by both, which is why the step sounds add up to 2.
        Tile *next = board.at(4, 4) == player.tile ? board.at(4, 5) : board.at(4, 4);
        player.setSelected(next);
        EXPECT_EQ(next->targetingState, Tile::TargetingState::PATH);
        EXPECT_EQ(player.selectionRequiresConfirmation, confirm);
        player.activateSelected(false);
        if (confirm) {
            EXPECT_EQ(at(), start);
            // Choosing the same tile a second time counts as the confirmation, so the next
            // activation steps.
            player.setSelected(next); // the same tile again changes nothing
            EXPECT_FALSE(player.selectionRequiresConfirmation);
            player.activateSelected(false);
        }
        EXPECT_EQ(player.tile, next);
        EXPECT_TRUE(player.isTurnTaken());
        EXPECT_FALSE(player.hasSelection());
        EXPECT_FALSE(player.skipTileInteraction);
        EXPECT_EQ(board.plays("step"), confirm ? 2 : 1);
        untilWaiting();
    }
}

TEST_F(PlayerSelectionTest, ASwipeActsAtOnceEvenWhenConfirmationIsNeeded) {
    board.fixture.game.confirm = true;
    player.setSelected(board.at(4, 5));
    ASSERT_TRUE(player.selectionRequiresConfirmation);
    // True stands for a swipe, which skips the second touch. It also ends with the HUD clearing
    // the swipe line.
    player.activateSelected(true);
    EXPECT_EQ(at(), "(4,5)");
    EXPECT_EQ(board.hud.calls.back(), "clearSwipeLine");
}

TEST_F(PlayerSelectionTest, AWalkOfSeveralStepsIsConfirmedOnlyWhenAMonsterSharesTheIsland) {
    for (bool monster : {false, true}) {
        SCOPED_TRACE(monster);
        board.place(board.player, 4, 1);
        untilWaiting();
        if (monster) watcher(8, 8);
        player.updateMonsterDistMap();
        Tile *goal = board.at(4, 4);
        player.setSelected(goal);
        // The path leaves out the warrior's own tile and ends with the goal: (4,2), (4,3), (4,4).
        EXPECT_EQ(player.pathTiles.size(), 3u);
        EXPECT_EQ(player.pathTiles.back().get(), goal);
        EXPECT_EQ(goal->targetingState, Tile::TargetingState::PATH);
        EXPECT_EQ(player.selectionRequiresConfirmation, monster);
        player.activateSelected(false);
        // Without a monster the first touch already plans the walk. With one it confirms nothing
        // yet and the queue stays empty.
        EXPECT_EQ(player.moveQueue.empty(), monster);
        if (monster) player.activateSelected(false); // the second touch plans it
        EXPECT_EQ(player.moveQueue.size(), 3u);
        EXPECT_EQ(at(), "(4,1)"); // planned: no step yet, no turn taken
        EXPECT_FALSE(player.isTurnTaken());
        // One frame takes the first step from the queue, so 2 of the 3 tiles are left.
        board.frames(1, 0.05f);
        EXPECT_EQ(at(), "(4,2)");
        EXPECT_EQ(player.moveQueue.size(), 2u);
        // Drops the rest of the walk, so the next round does not go on with it.
        player.clearQueue();
    }
}

TEST_F(PlayerSelectionTest, AWalkGoesOneStepPerTurnAndIsDroppedWhenAMonsterMovesInView) {
    watcher(8, 8);
    board.place(board.player, 4, 1);
    player.updateMonsterDistMap();
    player.setSelected(board.at(4, 5));
    player.activateSelected(false);
    player.activateSelected(false);
    ASSERT_EQ(player.moveQueue.size(), 4u);
    board.frames(1, 0.05f);
    EXPECT_EQ(at(), "(4,2)");
    untilWaiting();
    board.frames(1, 0.05f);
    EXPECT_EQ(at(), "(4,3)");
    // From now on the monsters' turn reports movement in view. The step to (4,3) has been made,
    // but the two tiles still queued are dropped at that turn and further frames do not move the
    // warrior.
    idle->interrupting = true;
    untilWaiting();
    EXPECT_TRUE(player.moveQueue.empty());
    board.frames(3, 0.05f);
    EXPECT_EQ(at(), "(4,3)");
    // A new selection also drops a planned walk.
    player.moveQueue.push_back(board.tile(4, 4));
    player.setSelected(board.at(6, 6));
    player.setSelected(nullptr);
    EXPECT_TRUE(player.moveQueue.empty());
}

TEST_F(PlayerSelectionTest, WaitingOnTheOwnTileNeedsTheUpgrade) {
    auto hint = vuz::make<test::FakeHint>("NO_WAITING");
    Player::WAIT_HINT = hint;
    tap(player.tile);
    EXPECT_FALSE(player.isTurnTaken());
    EXPECT_EQ(hint->shows, 1);
    player.canWait = true;
    tap(player.tile);
    EXPECT_TRUE(player.isTurnTaken());
    EXPECT_EQ(hint->shows, 1);
    // The hint is a static member, so it is taken out again for the tests that follow.
    Player::WAIT_HINT = nullptr;
}

TEST_F(PlayerSelectionTest, TheOwnTileOffersItsThingsWithTheExitLast) {
    auto item = board.place(vuz::make<Item>(), 4, 4);
    item->interactions.add(vuz::make<Item::Pickup>());
    EXPECT_TRUE(player.interactWithCurrentTile());
    ASSERT_EQ(board.mode->shown.size(), 1u);
    EXPECT_EQ(board.plays("click"), 1);
    auto ladder = board.place(vuz::make<Ladder>(), 4, 4);
    // Makes the ladder refuse. The item's menu is shown once more, but the ladder is asked last
    // and its false becomes the result.
    board.mode->leaveLevel = false;
    EXPECT_FALSE(player.interactWithCurrentTile()); // the ladder's answer is the result
    EXPECT_EQ(board.mode->shown.size(), 2u);
    EXPECT_EQ(board.mode->calls.back(), "atLevelExit 0");
}

TEST_F(PlayerSelectionTest, AnExitTheModeTakesIsNotWalkedTo) {
    board.place(vuz::make<Ladder>(), 4, 5);
    tap(board.at(4, 5));
    // The mode is told of the exit before any step. As long as it claims the code the warrior
    // stays; once ownsCodes is false the same tap walks onto the ladder.
    EXPECT_EQ(board.mode->codes, std::vector<int32_t>{Mode::SELECTED_EXIT});
    EXPECT_EQ(at(), "(4,4)");
    board.mode->ownsCodes = false;
    tap(board.at(4, 5));
    EXPECT_EQ(at(), "(4,5)");
}

TEST_F(PlayerSelectionTest, TappingAMonsterShowsOrHidesItsReachButNeverAttacks) {
    auto demon = watcher(4, 6);
    // Four taps in all: show, hide, show, and one on the sleeping monster that clears the display.
    // Each plays a click.
    tap(board.at(4, 6));
    EXPECT_EQ(player.targetingEntity, demon.get());
    EXPECT_FALSE(player.isTurnTaken());
    EXPECT_FALSE(demon->isDead());
    tap(board.at(4, 6));
    EXPECT_EQ(player.targetingEntity, nullptr);
    tap(board.at(4, 6));
    ASSERT_EQ(player.targetingEntity, demon.get());
    idle->sleeping = true;
    demon->addStatus(Status::Type::SLEEPING, 2);
    tap(board.at(4, 6));
    EXPECT_EQ(player.targetingEntity, nullptr);
    EXPECT_EQ(board.plays("click"), 4);
}

TEST_F(PlayerSelectionTest, AnArmedAbilityMarksInvalidTargetsAndIsUsedOnValidOnes) {
    auto aimed = vuz::make<Aimed>();
    aimed->targets = {board.tile(4, 6), board.tile(2, 4)};
    // Arming makes the warrior the ability's user and marks its targets on the board at once,
    // before a tile is selected.
    player.setTargeting(aimed.get());
    EXPECT_EQ(aimed->user, &player);
    EXPECT_EQ(state(4, 6), Tile::TargetingState::TARGETABLE);
    EXPECT_EQ(state(4, 5), Tile::TargetingState::NONE);
    // This neighbour would be a step for an unarmed warrior. Here it is marked INVALID, activating
    // it uses nothing, and the ability stays armed for another try.
    player.setSelected(board.at(4, 5));
    EXPECT_TRUE(player.invalidSelection);
    EXPECT_EQ(state(4, 5), Tile::TargetingState::INVALID);
    player.activateSelected(false);
    EXPECT_EQ(aimed->uses, 0);
    EXPECT_EQ(player.getTargeting(), aimed.get());
    player.setSelected(board.at(4, 6));
    EXPECT_FALSE(player.invalidSelection);
    EXPECT_EQ(state(4, 6), Tile::TargetingState::SELECTED);
    // A successful use does the whole clean-up: it takes the turn, disarms the ability and removes
    // the marks and the status line.
    player.activateSelected(false);
    EXPECT_EQ(aimed->uses, 1);
    EXPECT_TRUE(player.isTurnTaken());
    EXPECT_FALSE(player.isTargetingAbility());
    EXPECT_EQ(state(4, 6), Tile::TargetingState::NONE);
    EXPECT_EQ(player.getStatus(), std::nullopt);
}

TEST_F(PlayerSelectionTest, TheStatusLineNamesTheArmedAbility) {
    struct Case {
        const char *key;
        std::optional<std::string> text;
    };
    for (const Case &c : {Case{"INSPECT", "ENTITY_INSPECT_ABILITY"}, Case{"BASH", "ENTITY_BUCKLER_ABILITY"},
                          Case{"BEAM", "ENTITY_SPEAR_ALT_ABILITY"}, Case{"LEAP", "ENTITY_BOOTS_ABILITY"},
                          Case{"THROW", "ENTITY_SPEAR_ABILITY"}, Case{"bump", std::nullopt}}) {
        SCOPED_TRACE(c.key);
        auto aimed = vuz::make<Aimed>();
        aimed->key = c.key;
        player.setTargeting(aimed.get());
        EXPECT_EQ(player.getStatus(), c.text ? std::optional(MM::format(*c.text)) : std::nullopt);
        // setTargeting() was given a raw pointer, so the ability is disarmed before this round's
        // object is destroyed.
        player.clearTargeting();
    }
}

TEST_F(PlayerSelectionTest, DisarmingTheInspectionTellsTheTutorial) {
    player.setTargeting(player.inspect.get());
    player.clearTargeting();
    EXPECT_EQ(board.mode->codes, std::vector<int32_t>{Player::STOP_TARGETING_INSPECT});
    EXPECT_FALSE(player.isTargetingAbility());
}

TEST_F(PlayerSelectionTest, TheTutorialsPointerAllowsOnlyItsTile) {
    player.setTutorialTileTappy(board.at(4, 6));
    EXPECT_TRUE(player.hasTappyTile());
    player.setSelected(board.at(4, 5));
    // A tap elsewhere is ignored completely: nothing is selected and the mode receives no code.
    // The code on record below comes from the right tile alone.
    EXPECT_FALSE(player.hasSelection());
    player.setSelected(board.at(4, 6));
    EXPECT_EQ(player.selecting, board.at(4, 6));
    EXPECT_EQ(board.mode->codes, std::vector<int32_t>{Player::TAPPY_TAPPED});
}

TEST_F(PlayerSelectionTest, NothingHappensWhileTheWorldIsNotWaiting) {
    world.setState(World::TurnState::DRAWING_MONSTERS_TURN);
    tap(board.at(4, 5));
    EXPECT_EQ(at(), "(4,4)");
    EXPECT_FALSE(player.isTurnTaken());
}

struct StabCase {
    int monsters;
    bool confirm;
};

class PlayerStabTest : public ::testing::TestWithParam<StabCase> {};

TEST_P(PlayerStabTest, AStepStabsTheMonstersBesideBothTiles) {
    test::Board board;
    board.fixture.game.confirm = GetParam().confirm;
    board.place(board.player, 4, 4);
    board.world().setState(World::TurnState::WAITING_FOR_PLAYER);
    Tile *from = board.at(4, 4);
    Tile *to = from->getNeighbours().front().get();
    std::vector<Tile *> common;
    for (auto &n : from->getNeighbours())
        if (to->isNeighbour(n.get())) common.push_back(n.get());
    // Two neighbouring tiles have two neighbours in common here. That is also the limit for
    // StabCase::monsters, because common is indexed by it below.
    ASSERT_EQ(common.size(), 2u);
    std::vector<Ref<test::TestMonster>> demons;
    // Only the first is a footman, so two stabbed monsters still give a single "onFootmanStabbed".
    for (int i = 0; i < GetParam().monsters; i++)
        demons.push_back(board.place(test::monster(i == 0 ? "FOOTMAN" : "ARCHER"), common[i]->r, common[i]->s));
    // A monster beside only the tile left is not stabbed.
    Tile *aside = nullptr;
    for (auto &n : from->getNeighbours())
        if (n.get() != to && !to->isNeighbour(n.get())) aside = n.get();
    ASSERT_NE(aside, nullptr);
    auto bystander = board.place(test::monster(), aside->r, aside->s);

    board.player->setSelected(to);
    // Counts the tiles with a monster to stab, not both common neighbours, so it is 0 when no
    // monster is there.
    EXPECT_EQ(board.player->affectedTiles.size(), static_cast<size_t>(GetParam().monsters));
    for (auto &tile : board.player->affectedTiles)
        EXPECT_EQ(tile->targetingState, Tile::TargetingState::AFFECTED);
    board.player->activateSelected(false);
    if (GetParam().confirm) board.player->activateSelected(false);
    EXPECT_EQ(board.player->tile, to);
    // 40 frames of 0.05 s are 2 s, enough for the step's tween and the blows after it.
    board.frames(40, 0.05f);
    for (auto &demon : demons)
        EXPECT_TRUE(demon->isDead());
    EXPECT_FALSE(bystander->isDead());
    EXPECT_EQ(board.plays("stab"), GetParam().monsters);
    // The count is told at the step; a footman's stab when the blow lands, after the step's tween.
    std::vector<std::string> tallies{"onPlayerMovedPreCheck", "onStabs " + std::to_string(GetParam().monsters)};
    if (GetParam().monsters > 0) tallies.push_back("onFootmanStabbed");
    auto &seen = board.mode->tallies;
    std::vector<std::string> stabbing;
    // Kill and turn reports also land in the tallies while the frames run, so they are filtered
    // out and the order of the rest is compared.
    for (auto &t : seen)
        if (t.rfind("onPlayerKill", 0) != 0 && t.rfind("onPlayerTurnCounted", 0) != 0) stabbing.push_back(t);
    EXPECT_EQ(stabbing, tallies);
}

INSTANTIATE_TEST_SUITE_P(Counts, PlayerStabTest,
                         ::testing::Values(StabCase{0, false}, StabCase{1, true}, StabCase{2, false}));

TEST(PlayerStabPassiveTest, ShieldedMonstersLoseTheShieldAndTheCommonNeighboursAreInOrder) {
    test::Board board;
    board.place(board.player, 4, 4);
    Tile *from = board.at(4, 4), *to = board.at(4, 5);
    Player::StabPassive passive;
    // Asked directly, the passive lists both common neighbours though no monster stands there yet.
    auto tiles = passive.getAffectedTiles(*board.player, *board.player, from, to);
    ASSERT_EQ(tiles.size(), 2u);
    std::vector<Tile *> expected;
    for (auto &n : from->getNeighbours())
        if (to->isNeighbour(n.get())) expected.push_back(n.get());
    EXPECT_EQ(std::vector<Tile *>({tiles[0].get(), tiles[1].get()}), expected);
    auto demon = board.place(test::monster(), tiles[0]->r, tiles[0]->s);
    demon->addStatus(Status::Type::SHIELD);
    // onMove() is called by hand, so the warrior is first put where a finished step would have
    // left it.
    board.place(board.player, 4, 5);
    board.world().setState(World::TurnState::WAITING_FOR_PLAYER);
    EXPECT_FALSE(passive.onMove(*board.player, *board.player, from, to));
    // The blow lands during these frames, not inside onMove(), so the shield is checked after
    // them.
    board.frames(20, 0.05f);
    EXPECT_FALSE(demon->isDead());
    EXPECT_FALSE(demon->isShielded());
    EXPECT_EQ(board.plays("block"), 1);
}

} // namespace
} // namespace zerel
