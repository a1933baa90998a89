/*
 * Checks abilities on a small hex board: which tiles they may target, which tiles an area covers,
 * how a target scores, and what a use costs or sets off. The fixture builds a fresh board with one
 * monster as user for each test, and a recording ability stands in where the effect itself doesn't
 * matter. Uses with an effect only queue it in the world, so those tests start the queue and
 * advance the bullet by hand. Several tests move the user or player first, since targets and areas
 * are measured from where they stand.
 */
#include "engine/ability/Ability.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/HUD/Resource.h"
#include "engine/ability/Effect.h"
#include "engine/ability/InspectAbility.h"
#include "engine/ability/Shoot.h"
#include "engine/entity/Bullet.h"
#include "engine/entity/Item.h"
#include "engine/tile/Terrain.h"
#include "engine/tile/Tile.h"
#include "engine/world/LevelLayout.h"
#include "support/game/Board.h"
#include "support/game/Raised.h"

namespace zerel {
namespace {

using vuz::Ref;
using TT = Ability::TargetingType;
using AOE = Ability::AOEType;

// Serves only as failure output, so that a wrong area count also shows which tiles were in it.
std::string names(const Ability::TileList &tiles) {
    std::string out;
    for (auto &tile : tiles)
        out += "(" + std::to_string(tile->r) + "," + std::to_string(tile->s) + ")";
    return out;
}

// The size check has to come first: for a tail longer than the text the unsigned subtraction would
// wrap round and compare would throw.
bool endsWith(const std::string &text, const std::string &tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

bool has(const Ability::TileList &tiles, const Ref<Tile> &tile) {
    return std::find(tiles.begin(), tiles.end(), tile) != tiles.end();
}

// Records its uses; each affected tile counts as used unless told otherwise.
class Probe : public Ability {
public:
    using Ability::Ability;
    // The tile is recorded before the result is known, so a use that reports failure is still
    // listed in used.
    bool doUseOnTile(Tile *tile) override {
        used.push_back(tile);
        return works;
    }
    std::vector<Tile *> used;
    bool works = true;
};

class AbilityTest : public ::testing::Test {
protected:
    // Sets only the targeting type and range; area, cool-down, cost and the targeting flags keep
    // their defaults until a test changes them.
    Ref<Probe> probe(TT type, int minRange, int maxRange) {
        auto ability = vuz::make<Probe>(user.get());
        ability->targetingType = type;
        ability->minRange = minRange;
        ability->maxRange = maxRange;
        return ability;
    }
    // The wall at index 7 of the fifth row is tile (4,7) and the lava in the row below is (5,5).
    // Members are initialised in the order they are declared, so rock must stay above board, which
    // takes its raw pointer, and board above user, which is placed through it.
    Ref<LevelLayout> rock = LevelLayout::create911({"       ", "        ", "         ", "          ", "       #   ",
                                                    "     ~    ", "         ", "        ", "       "});
    test::Board board{rock.get()};
    Ref<test::TestMonster> user = board.place(test::monster("USER"), 4, 5);
};

TEST_F(AbilityTest, TargetableTilesByType) {
    struct Case {
        const char *name;
        TT type;
        int minRange, maxRange;
        int r, s;
        // An inner tile has 6 neighbours and 12 tiles at distance two, so the old area 1..2
        // expects 6 + 12 = 18. The whole grid is 9 rows of 11 cells, 99 in all.
        size_t count;
    } cases[] = {
        {"self", TT::SELF, 0, 0, 4, 5, 1},
        {"melee in the middle", TT::MELEE, 0, 0, 4, 5, 6},
        {"melee at the edge: the grid cells around it", TT::MELEE, 0, 0, 0, 2, 4},
        {"line of sight 0..13 is the whole grid", TT::LOS, 0, 13, 4, 5, 99},
        {"line of sight ring 1..1", TT::LOS, 1, 1, 4, 5, 6},
        {"old area 1..2", TT::OLD, 1, 2, 4, 5, 18},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The user has to move before the ability is asked, because the targets are worked out
        // from its current tile.
        board.place(user, c.r, c.s);
        EXPECT_EQ(probe(c.type, c.minRange, c.maxRange)->getTargetableTiles().size(), c.count);
    }
    board.place(user, 4, 5);
    // The area offers neither liquid nor blocked tiles when told not to.
    auto area = probe(TT::OLD, 1, 2);
    // An occupied tile inside the area gives the blocked rule something to leave out.
    board.place(test::monster(), 4, 4);
    EXPECT_TRUE(has(area->getTargetableTiles(), board.tile(5, 5))); // lava
    EXPECT_TRUE(has(area->getTargetableTiles(), board.tile(4, 7))); // rock: liquid means "not walkable"
    area->liquidTargeting = false;
    area->blockedTargeting = false;
    EXPECT_FALSE(has(area->getTargetableTiles(), board.tile(5, 5)));
    EXPECT_FALSE(has(area->getTargetableTiles(), board.tile(4, 4)));
    // The three missing tiles are the lava at (5,5), the rock at (4,7) and the monster's tile at
    // (4,4).
    EXPECT_EQ(area->getTargetableTiles().size(), 18u - 3u);
    // Passive abilities have no targets.
    EXPECT_TRUE(probe(TT::PASSIVE, 0, 0)->getTargetableTiles().empty());
    // The empty list comes with a logged error, which must be the latest line in the error log.
    EXPECT_TRUE(
        endsWith(board.fixture.lines("error").back(), "Probe: passive abilities should never call getTargetableTiles"));
    // An OLD ability of range 0 targets its user's tile.
    EXPECT_TRUE(probe(TT::OLD, 0, 0)->isSelfTargeting());
    EXPECT_FALSE(probe(TT::OLD, 0, 1)->isSelfTargeting());
}

TEST_F(AbilityTest, DirectionalLinesStopAtWallsUnlessInRange) {
    // From (4,5) a reach of 4 along the row ends at (4,9), with the wall at (4,7) halfway.
    auto line = probe(TT::DIR, 1, 4);
    auto targets = line->getTargetableTiles();
    EXPECT_TRUE(has(targets, board.tile(4, 6)));
    EXPECT_TRUE(has(targets, board.tile(4, 7)));  // the wall itself
    EXPECT_FALSE(has(targets, board.tile(4, 8))); // nothing behind it
    // The tiles in range ignore walls, so they show what the ability could reach, while the
    // targetable tiles show what it may be aimed at now.
    auto reach = line->getTilesInRange();
    EXPECT_TRUE(has(reach, board.tile(4, 8)));
    EXPECT_TRUE(has(reach, board.tile(4, 9)));
    line->passesWalls = true;
    EXPECT_TRUE(has(line->getTargetableTiles(), board.tile(4, 9)));
}

TEST_F(AbilityTest, AreaShapes) {
    struct Case {
        const char *name;
        AOE type;
        int range;
        int r, s, tr, ts; // origin and target
        // A full circle of 2 is 1 + 6 + 12 = 19 tiles. At the corner (0,2) only the target and its
        // 4 neighbours remain, giving 5. The cone adds 3 near tiles and then 5 far ones, and a
        // range of 9 gives no more than 2 does.
        size_t count;
    } cases[] = {
        {"none", AOE::NONE, 0, 4, 5, 4, 6, 1},
        {"ring 1", AOE::RING, 1, 4, 5, 4, 3, 6},
        {"ring 2", AOE::RING, 2, 4, 5, 4, 3, 12},
        {"circle 0", AOE::CIRCLE, 0, 4, 5, 4, 3, 7},
        {"circle 2", AOE::CIRCLE, 2, 4, 5, 4, 3, 19},
        {"circle 2 at the corner: the ring leaves the board at once", AOE::CIRCLE, 2, 4, 5, 0, 2, 5},
        {"ray 3 stops at the wall", AOE::RAY_FROM_USER, 3, 4, 5, 4, 6, 2},
        {"user to target", AOE::USER_TO_TARGET, 0, 4, 5, 4, 2, 3},
        {"cone 0", AOE::CONE_120, 0, 4, 5, 4, 4, 0},
        {"cone 1", AOE::CONE_120, 1, 4, 5, 4, 4, 3},
        {"cone 2", AOE::CONE_120, 2, 4, 5, 4, 4, 8},
        {"cone 9", AOE::CONE_120, 9, 4, 5, 4, 4, 8},
        {"cone 2 at the edge", AOE::CONE_120, 2, 0, 3, 0, 2, 4},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.name);
        board.place(user, c.r, c.s);
        // Melee merely makes this an ability that needs a target. The area is computed for the
        // tile passed in, even one out of melee reach such as (4,3) from (4,5).
        auto ability = probe(TT::MELEE, 0, 0);
        ability->aoeType = c.type;
        ability->aoeRange = c.range;
        auto area = ability->getAffectedTiles(board.at(c.tr, c.ts));
        EXPECT_EQ(area.size(), c.count) << names(area);
    }
    // The cone's far row comes first.
    board.place(user, 4, 5);
    auto cone = probe(TT::MELEE, 0, 0);
    cone->aoeType = AOE::CONE_120;
    cone->aoeRange = 2;
    auto area = cone->getAffectedTiles(board.at(4, 4));
    // Of the cone's 8 tiles the 5 far ones fill indexes 0 to 4, so index 5 is the first near tile,
    // here the target itself.
    EXPECT_EQ(area[1], board.tile(4, 3));
    EXPECT_EQ(area[5], board.tile(4, 4));
    // A targeting ability without a target has no area.
    EXPECT_TRUE(cone->getAffectedTiles(nullptr).empty());
    EXPECT_TRUE(endsWith(board.fixture.lines("error").back(), "Probe: getAffectedTiles called with invalid target"));
}

TEST_F(AbilityTest, ScoresByAlignment) {
    auto blast = probe(TT::OLD, 1, 2);
    blast->aoeType = AOE::CIRCLE;
    blast->aoeRange = 1;
    // The player counts as an enemy here because the ability's user is a monster.
    board.place(board.player, 4, 3);
    EXPECT_FLOAT_EQ(blast->getScore(board.at(4, 3)), 4.0f);  // one enemy
    // Centred on (4,4), a circle of 1 covers both neighbours, the player at (4,3) and the user at
    // (4,5). Hitting itself pulls the score from 4 down to -2.
    EXPECT_FLOAT_EQ(blast->getScore(board.at(4, 4)), -2.0f); // the enemy and the user itself
    EXPECT_FLOAT_EQ(blast->getScore(board.at(2, 2)), -1.0f); // nobody
    EXPECT_FALSE(blast->hasPositiveScore(board.at(2, 2)));
    // A plain entity belongs to neither side, so it neither raises nor lowers the score.
    auto neutral = board.place(vuz::make<Entity>(), 2, 2);
    EXPECT_FLOAT_EQ(blast->getScoreForEntity(*neutral), 0.0f);
}

TEST_F(AbilityTest, CoolDownsAndFailedUses) {
    auto ability = probe(TT::MELEE, 0, 0);
    // A maximum of 1 leaves the ability usable straight after a use; a maximum of 2 blocks it
    // until the cool-down has been stepped twice.
    ability->maxCooldown = 1;
    EXPECT_TRUE(ability->use(board.at(4, 6)));
    EXPECT_TRUE(ability->isUsable());
    ability->maxCooldown = 2;
    EXPECT_TRUE(ability->use(board.at(4, 6)));
    EXPECT_FALSE(ability->isUsable());
    EXPECT_FALSE(ability->use(board.at(4, 6)));
    EXPECT_EQ(ability->used.size(), 2u); // the refused use did nothing
    ability->stepCooldown();
    EXPECT_FALSE(ability->isUsable());
    ability->stepCooldown();
    EXPECT_TRUE(ability->isUsable());
    ability->works = false;
    EXPECT_FALSE(ability->use(board.at(4, 6)));
    EXPECT_TRUE(ability->isUsable()); // no cool-down after a use that did nothing
    ability->user = nullptr;
    // A missing user is reported in the error log and the use returns false, whereas
    // self-targeting without a target raises an exception.
    EXPECT_FALSE(ability->use(board.at(4, 6)));
    EXPECT_TRUE(endsWith(board.fixture.lines("error").back(), "Probe: both user and target must be set"));
    // Searching backwards from position 0 can only match at the very start, so a result of 0 means
    // the message begins with this text.
    EXPECT_EQ(test::raised<vuz::StateException>([&] {
                  ability->useSelfTargeting(user.get());
              }).rfind("no target set for ability: ", 0),
              0u);
}

TEST_F(AbilityTest, APlayersUseTakesTheTurnAndPaysTheItem) {
    auto spear = vuz::make<Item>();
    spear->resource = vuz::make<Resource>(3, 3);
    test::FakeItemSlot slot;
    spear->slot = &slot;
    ASSERT_TRUE(spear->setOwner(board.player.get()));
    // An ability built from an item knows the item but has no user yet; useOnTile is given the
    // user with each use.
    auto thrust = vuz::make<Probe>(spear.get());
    EXPECT_EQ(thrust->item, spear.get());
    EXPECT_EQ(thrust->user, nullptr);
    thrust->targetingType = TT::PASSIVE;
    thrust->resourceCost = 2;
    board.place(board.player, 2, 4);
    // The failing use comes first, to show that it takes neither the turn nor any of the 3 points
    // before the working one pays 2.
    thrust->works = false;
    EXPECT_FALSE(thrust->useOnTile(board.player.get(), board.at(2, 5)));
    EXPECT_FALSE(board.player->isTurnTaken());
    EXPECT_EQ(spear->resource->getValue(), 3);
    thrust->works = true;
    EXPECT_TRUE(thrust->useOnTile(board.player.get(), board.at(2, 5)));
    EXPECT_TRUE(board.player->isTurnTaken());
    EXPECT_EQ(spear->resource->getValue(), 1);
    EXPECT_EQ(slot.flashes, 1);
    EXPECT_FALSE(thrust->isUsable()); // 1 left, 2 needed
}

TEST_F(AbilityTest, AProjectileHitsOnArrival) {
    auto victim = board.place(test::monster("VICTIM"), 4, 8);
    auto shot = vuz::make<Shoot>(user.get(), "arrow", vuz::Color::WHITE, 2, 4);
    // The wall at (4,7) would otherwise end the line before it reached the victim at (4,8).
    board.tile(4, 7)->setTerrain(Terrain::FLOOR());
    EXPECT_TRUE(has(shot->getTargetableTiles(), board.tile(4, 8)));
    EXPECT_FALSE(has(shot->getTargetableTiles(), board.tile(4, 6))); // never a neighbour
    EXPECT_TRUE(shot->use(board.at(4, 8)));
    EXPECT_FALSE(victim->isDead()); // the effect waits for the monsters' drawing
    ASSERT_EQ(board.world().queuedEffects.size(), 1u);
    // Starting the effect plays the sound and creates the bullet, but does not hurt the victim
    // yet.
    board.world().startNextEffect();
    EXPECT_EQ(board.plays("shoot"), 1);
    auto bullet = Entity::M.findSingleOrNull<Bullet>();
    ASSERT_TRUE(bullet);
    // The bullet belongs to the target tile from the start, so its tile doesn't tell whether it
    // has arrived; only its update brings the hit.
    EXPECT_EQ(bullet->getTile(), board.at(4, 8));
    EXPECT_FALSE(victim->isDead());
    bullet->update(1.0f);
    EXPECT_TRUE(victim->isDead());
    EXPECT_EQ(victim->getAttacker(), user.get());
    EXPECT_TRUE(bullet->isDead()); // hidden, removed at the turn's end
    EXPECT_TRUE(board.world().queuedEffects.front()->isComplete());
    // A neighbour closes its whole line.
    board.place(test::monster(), 4, 6);
    EXPECT_FALSE(has(shot->getTargetableTiles(), board.tile(4, 8)));
}

// One effect object serves every use of its ability: a second use before the first one's effect started
// raises instead of silently dropping the first.
TEST_F(AbilityTest, QueuingTheSameEffectTwiceRaises) {
    board.tile(4, 7)->setTerrain(Terrain::FLOOR());
    auto shot = vuz::make<Shoot>(user.get(), "arrow", vuz::Color::WHITE, 2, 4);
    auto victim = board.place(test::monster("VICTIM"), 4, 8);
    ASSERT_TRUE(shot->use(board.at(4, 8)));
    // The second use aims at another tile, so the checks below can tell that the queued effect
    // still holds the first target.
    EXPECT_EQ(test::raised<vuz::StateException>([&] { shot->use(board.at(4, 7)); }),
              "effect of " + shot->toString() + " is already queued");
    EXPECT_EQ(board.world().queuedEffects.size(), 1u);
    EXPECT_EQ(board.world().queuedEffects.front()->dstTile, board.at(4, 8));
    // Once it started, the next use may queue it again.
    board.world().startNextEffect();
    EXPECT_TRUE(shot->use(board.at(4, 7)));
    // Dropped from the queue before it started, it no longer counts as queued.
    board.world().setState(World::TurnState::CALCULATE_MONSTERS_TURN);
    // Entering this state empties the queue, including the effect that the use above had just
    // added.
    EXPECT_TRUE(board.world().queuedEffects.empty());
    EXPECT_TRUE(shot->use(board.at(4, 8)));
}

TEST_F(AbilityTest, InspectingIsFree) {
    auto inspect = vuz::make<InspectAbility>(board.player.get());
    board.place(board.player, 2, 4);
    EXPECT_FALSE(inspect->requiresConfirmation);
    EXPECT_EQ(inspect->getTargetableTiles().size(), 99u); // every cell within 13
    EXPECT_TRUE(inspect->useOnTile(board.player.get(), board.at(4, 5)));
    EXPECT_FALSE(board.player->isTurnTaken());
    ASSERT_EQ(board.mode->shown.size(), 1u);
    // The inspection shows the inspected entity's picture first.
    auto inspection = std::dynamic_pointer_cast<GameMenu::InspectableBuilder>(board.mode->shown[0]);
    ASSERT_TRUE(inspection);
    // The picture is held as a base object, so the user is cast to the same base before the
    // pointers are compared.
    EXPECT_EQ(std::get<vuz::Ref<vuz::Object>>(inspection->menuObjects.at(0)).get(),
              static_cast<vuz::Object *>(user.get()));
    EXPECT_EQ(dataOf(DamageType::SLASH).name, "none");
    EXPECT_EQ(dataOf(DamageType::FIRE).name, "fire");
}

} // namespace
} // namespace zerel
