#include "engine/entity/Player.h"

#include <gtest/gtest.h>

#include "engine/HUD/Resource.h"
#include "engine/ai/SmartMind.h"
#include "engine/common/C.h"
#include "engine/entity/Item.h"
#include "engine/graphics/TileSprite.h"
#include "engine/managers/MM.h"
#include "engine/tile/Tile.h"
#include "support/game/Board.h"
#include "vuz/graphics/g2d/Sprite.h"

namespace zerel {
namespace {

using vuz::Ref;

// A cool-down that writes its name to a shared log at each turn end.
class Countdown : public Resource {
public:
    Countdown(const std::string &label, std::vector<std::string> &log)
        : Resource(label, 2, 3, vuz::Color::WHITE), label(label), log(log) {}
    void onTurnComplete() override { log.push_back(label); }
    std::string label;
    std::vector<std::string> &log;
};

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
    Ref<SmartMind> awake(const Ref<test::TestMonster> &demon) {
        auto mind = vuz::make<SmartMind>(demon.get(), std::vector<Ref<Ability>>{});
        mind->sleeping = false;
        demon->mind = mind;
        return mind;
    }
    std::vector<std::string> counted() {
        std::vector<std::string> out;
        for (auto &tally : board.mode->tallies)
            if (tally.rfind("onPlayerTurnCounted", 0) == 0) out.push_back(tally);
        return out;
    }

    test::Board board;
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
    EXPECT_EQ(player.getResource("skull"), nullptr);
    EXPECT_EQ(player.getBarResources(), std::vector<Ref<Resource>>{player.health});
    EXPECT_EQ(player.intrinsicMovePassives.size, 1);
    EXPECT_NE(player.inspect, nullptr);
    EXPECT_TRUE(player.skipTileInteraction);
    EXPECT_EQ(player.addStatus(Status::Type::STUNNED, 2), nullptr);
    EXPECT_FALSE(player.isStunned());
    EXPECT_THROW(player.setTile(nullptr), vuz::ArgumentException);
}

TEST_F(PlayerTest, KillStreakCountsOncePerActionAndEmptiesWithoutKills) {
    auto &streak = *player.consecutiveKillTurns;
    auto a = test::monster("ARCHER"), b = test::monster();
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
    awake(hurt)->interrupted = true;
    awake(calm);
    auto &streak = *player.consecutiveKillTurns;
    streak.setValue(2);
    player.bonusTurn = true;
    player.onKill(hurt.get(), false);
    player.onTurnComplete();
    EXPECT_EQ(streak.getValue(), 3); // full, but kept for the end of the last bonus turn
    EXPECT_TRUE(counted().empty());
    EXPECT_TRUE(hurt->isStunned());
    EXPECT_FALSE(calm->isStunned());
    EXPECT_EQ(player.monstersKilledThisTurn, 1);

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
    player.addResource("zeta", vuz::make<Countdown>("zeta", log), false);
    player.addResource("alpha", vuz::make<Countdown>("alpha", log), false);
    player.spear = carried(player, "SPEAR", vuz::make<Countdown>("spear", log));
    player.sandals = carried(player, "BOOTS", vuz::make<Countdown>("sandals", log));
    player.shield = carried(player, "BUCKLER", vuz::make<Countdown>("shield", log));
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
    player.deactivateUntilNextLevel(held);
    EXPECT_EQ(player.getBarResources(), std::vector<Ref<Resource>>{player.health});
    EXPECT_EQ(player.passives.size, 1); // the stab only
    EXPECT_EQ(player.depthPassive, held);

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
        test::Board board(nullptr, c.saTiles);
        board.place(board.player, 4, 4);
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
        if (!c.saTiles) EXPECT_EQ(board.player->graphic->getTextureString(), "dung_tombstone");
    }
}

TEST(PlayerDollTest, ArtPerTileArt) {
    for (bool saTiles : {true, false}) {
        SCOPED_TRACE(saTiles);
        test::Board board(nullptr, saTiles);
        auto &player = *board.player;
        board.place(board.player, 4, 4);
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
    EXPECT_EQ(std::vector<float>({hand.getWidth(), hand.getHeight(), hand.getOriginX(), hand.getOriginY()}),
              std::vector<float>({40, 42, 20, 17}));
    Player::resize(false);
    EXPECT_EQ(Player::selectedSprite->getTextureString(), "tile_outline");
    EXPECT_NE(Player::selectedSprite->sprite->getWidth(), 40);
}

TEST_F(PlayerTest, HoldingItems) {
    auto charge = vuz::make<Resource>("charge", 1, 1, vuz::Color::WHITE);
    player.addResource("charge", charge, false);
    auto item = vuz::make<Item>();
    item->resourceString = "charge";
    player.dollDirty = false;
    EXPECT_TRUE(player.addEntity(item));
    EXPECT_EQ(item->owner, &player);
    EXPECT_EQ(item->resource, charge);
    EXPECT_TRUE(player.dollDirty);
    player.spear = item;
    EXPECT_TRUE(player.hasSpear());
    item->hidden = true;
    EXPECT_FALSE(player.hasSpear());
    EXPECT_TRUE(player.removeEntity(item));
    EXPECT_EQ(item->resource, nullptr);
    EXPECT_EQ(item->owner, nullptr); // the spear's holder is dropped
}

} // namespace
} // namespace zerel
