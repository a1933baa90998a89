/*
 * Sets demons, bombs and the warrior out on a lettered board and plays single actions, without
 * letting the minds choose them. The tests take an ability straight from a mind, use it on a tile,
 * then push the world on by hand: queued effects are started, checkTurnComplete settles movement,
 * stepCooldown counts down, and finaliseTurn ends the monsters' turn (false) or the warrior's
 * (true). Results are read from health, sprites, positions, the entity registry and the log.
 * Several tests run in both the current and the legacy art, which differ in sprite names, tints
 * and blast marks.
 */
#include "game/monsters/TavrinoDemon.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/Achievement.h"
#include "engine/Achievements.h"
#include "engine/HUD/Resource.h"
#include "engine/ability/Effect.h"
#include "engine/ability/Shoot.h"
#include "engine/ai/SmartMind.h"
#include "engine/common/C.h"
#include "engine/entity/AnimatedEffect.h"
#include "engine/graphics/TileSprite.h"
#include "engine/tile/Tile.h"
#include "game/abilities/Explode.h"
#include "game/abilities/MeleeAttack.h"
#include "game/abilities/ShootBomb.h"
#include "game/features/Bomb.h"
#include "support/game/Board.h"
#include "support/game/Kit.h"
#include "vuz/utils/Exceptions.h"

namespace zerel {
namespace {

using vuz::Ref;
using Maker = std::function<Ref<TavrinoDemon>(Tile *)>;

// Records what its holder killed.
class KillLog : public KillPassive {
public:
    bool onKill(Entity &, Entity &victim) override {
        // Keeps the victim's key rather than the entity, so the log can still be read once the
        // victim is dead and off the board.
        victims.push_back(victim.key);
        return true;
    }
    std::vector<std::string> victims;
};

// The texture name is optional; an entity without one reads as "none" instead of throwing.
std::string sprite(Entity &entity) {
    return entity.graphic->textureString.value_or("none");
}

// Gives null both when nothing blocks the tile and when the blocker is something other than a
// bomb, so callers assert on it before use.
Ref<Bomb> bombOn(Tile *tile) {
    return std::dynamic_pointer_cast<Bomb>(tile->getBlocker());
}

// Walks the whole registry Entity::M, not the board's tiles, so it also finds entities that stand
// on no tile, such as a bomb that could not be placed.
int count(const std::function<bool(Entity &)> &test) {
    int n = 0;
    Entity::M.each([&](const Ref<Entity> &entity) { n += test(*entity) ? 1 : 0; });
    return n;
}

// Maps the layout letters to factories. The '$' in the layouts is the warrior, whom the board
// places itself, so it needs no entry here; a letter that is neither is refused with an exception.
test::Board::Legend demons() {
    return {{'F', [](Tile *t) { return TavrinoDemon::createSword(t); }},
            {'A', [](Tile *t) { return TavrinoDemon::createBow(t); }},
            {'D', [](Tile *t) { return TavrinoDemon::createBomb(t); }},
            {'W', [](Tile *t) { return TavrinoDemon::createWizard(t); }}};
}

TEST(TavrinoDemonTest, EachKindInBothArts) {
    struct Case {
        char letter;
        const char *key, *sprite, *attack;
        int hue, range;
        float cowardice;
    } cases[] = {
        {'F', "FOOTMAN", "sword", "attack", 30, 1, -1.0f},
        {'A', "ARCHER", "bow", "Shoot", 90, 3, 0.0f},
        {'D', "DEMOLITIONIST", "bomb", "throw bomb", 0, 3, 0.0f},
        {'W', "WIZARD", "wizard", "BEAM", 330, 3, 0.0f},
    };
    // The board is rebuilt for each art, which also brings back the demons killed at the end of
    // the inner loop.
    for (bool saTiles : {true, false}) {
        test::Board board(test::Board::strings({{'F', 2, 4}, {'A', 4, 5}, {'D', 6, 6}, {'W', 7, 4}}), demons(),
                          saTiles);
        for (auto &c : cases) {
            SCOPED_TRACE(std::string(c.key) + (saTiles ? " current art" : " legacy art"));
            auto demon = board.letterAs<TavrinoDemon>(c.letter);
            ASSERT_TRUE(demon);
            EXPECT_EQ(demon->key, c.key);
            EXPECT_EQ(demon->getName(), "ENTITY_" + std::string(c.key) + "_NAME");
            EXPECT_EQ(demon->alignment, Entity::ALIGNMENT_ENEMY);
            EXPECT_TRUE(demon->hasTile());
            EXPECT_EQ(demon->baseColor, C::hColor(c.hue));
            // The art changes the prefix alone: the footman is mon_sword in the current art and
            // mon_goblin_sword in the legacy one.
            EXPECT_EQ(sprite(*demon), (saTiles ? "mon_" : "mon_goblin_") + std::string(c.sprite));
            // Current sprites are drawn untinted, in white, while the demon's own baseColor keeps
            // the hue in both arts.
            EXPECT_EQ(demon->graphic->baseColor, saTiles ? C::white() : C::hColor(c.hue));
            auto &mind = dynamic_cast<SmartMind &>(*demon->mind);
            ASSERT_EQ(mind.abilities.size(), 1u);
            EXPECT_EQ(mind.abilities[0]->key, c.attack);
            EXPECT_EQ(mind.abilities[0]->user, demon.get());
            EXPECT_EQ(mind.preferedRange, c.range);
            EXPECT_EQ(mind.cowardice, c.cowardice);
            // Compared with a fresh SmartMind rather than with numbers, so this checks that the
            // factories leave the defaults alone, whatever those are.
            EXPECT_EQ(mind.laziness, SmartMind().laziness);
            EXPECT_EQ(mind.insanity, SmartMind().insanity);
            EXPECT_TRUE(demon->isBlocker());
            // One point of damage from anyone kills.
            demon->damage(1, nullptr);
            EXPECT_TRUE(demon->isDead());
        }
    }
}

TEST(TavrinoDemonTest, TheArchersArrowsSkipTheNeighbours) {
    test::Board board(test::Board::strings({{'A', 4, 5}}), demons());
    auto archer = board.letterAs<TavrinoDemon>('A');
    auto tiles = archer->mind->abilities[0]->getTargetableTiles();
    Tile *home = archer->getTile();
    // Without this an empty list would pass the loop below unnoticed.
    ASSERT_FALSE(tiles.empty());
    for (auto &tile : tiles) {
        EXPECT_GE(tile->getRange(home), 2);
        EXPECT_LE(tile->getRange(home), 5);
    }
    // From (4,5), the tile (4,7) is two away and the nearest the archer can hit in that line;
    // (4,6) is a neighbour and must be missing.
    EXPECT_TRUE(std::find(tiles.begin(), tiles.end(), board.tile(4, 7)) != tiles.end());
    EXPECT_TRUE(std::find(tiles.begin(), tiles.end(), board.tile(4, 6)) == tiles.end());
}

TEST(TavrinoDemonTest, TheBomberLooksCooledDownWhileItsThrowCoolsDown) {
    for (bool saTiles : {true, false}) {
        SCOPED_TRACE(saTiles ? "current art" : "legacy art");
        test::Board board(test::Board::strings({{'D', 4, 5}}), demons(), saTiles);
        auto bomber = board.letterAs<TavrinoDemon>('D');
        auto &throwBomb = *bomber->mind->abilities[0];
        std::string look = saTiles ? "mon_bomb" : "mon_goblin_bomb";
        ASSERT_TRUE(throwBomb.useOnTile(bomber.get(), board.at(4, 8)));
        ASSERT_TRUE(bombOn(board.at(4, 8)));
        EXPECT_EQ(sprite(*bomber), look + "_cd");
        // The count starts at 3, so after two steps one is left and the bomber still looks cooled
        // down; the third step reaches 0, which restores both the sprite and the use of the throw.
        EXPECT_EQ(throwBomb.remainingCooldown, 3);
        EXPECT_FALSE(throwBomb.isUsable());
        throwBomb.stepCooldown();
        throwBomb.stepCooldown();
        EXPECT_EQ(sprite(*bomber), look + "_cd");
        throwBomb.stepCooldown();
        EXPECT_EQ(sprite(*bomber), look);
        EXPECT_TRUE(throwBomb.isUsable());
    }
}

TEST(TavrinoDemonTest, AThrowOntoABlockedTileFailsWithoutCoolingDown) {
    test::Board board(test::Board::strings({{'D', 4, 5}, {'F', 4, 7}}), demons());
    auto bomber = board.letterAs<TavrinoDemon>('D');
    auto &throwBomb = *bomber->mind->abilities[0];
    // Taken before the throw, so that an equal count afterwards shows the failed throw left no
    // bomb in the registry.
    int entities = count([](Entity &) { return true; });
    EXPECT_FALSE(throwBomb.useOnTile(bomber.get(), board.at(4, 7)));
    EXPECT_EQ(throwBomb.remainingCooldown, 0);
    EXPECT_EQ(sprite(*bomber), "mon_bomb");
    EXPECT_EQ(count([](Entity &) { return true; }), entities); // the bomb was freed
    EXPECT_EQ(board.fixture.lines("error"), std::vector<std::string>{"zerel::Bomb: shoot bomb failed"});
}

// The bomber throws next to the warrior and a footman; the bomb waits out the monsters' turn and blows up at
// the end of the warrior's next turn, even though the bomber died in between.
TEST(TavrinoDemonTest, TheBombGoesOffAtTheEndOfTheWarriorsNextTurn) {
    for (bool saTiles : {true, false}) {
        SCOPED_TRACE(saTiles ? "current art" : "legacy art");
        test::Board board(test::Board::strings({{'D', 4, 3}, {'$', 4, 7}, {'F', 3, 6}, {'F', 6, 2}}), demons(),
                          saTiles);
        auto bomber = board.letterAs<TavrinoDemon>('D');
        // The second argument picks among equal letters in layout order: 0 is the footman at
        // (3,6), next to the bomb's tile, and 1 the one at (6,2), out of the blast.
        auto near = board.letter('F', 0), far = board.letter('F', 1);
        ASSERT_TRUE(bomber->mind->abilities[0]->useOnTile(bomber.get(), board.at(4, 6)));
        auto bomb = bombOn(board.at(4, 6));
        ASSERT_TRUE(bomb);
        EXPECT_EQ(bomb->key, "BOMB");
        EXPECT_EQ(sprite(*bomb), "proj_bomb");
        EXPECT_EQ(bomb->getTargetingAbility(), bomb->explode);
        // Ends the monsters' turn, which the bomb has to survive without a sound; the blast
        // belongs to the warrior's turn ended further down.
        board.world().finaliseTurn(false);
        EXPECT_FALSE(bomb->isDead());
        EXPECT_EQ(board.plays("explosion"), 0);

        // The bomber is killed before the blast to show that the bomb does not depend on its
        // thrower being alive.
        bomber->damage(1, nullptr);
        board.world().finaliseTurn(true);
        EXPECT_TRUE(bomb->isDead());
        EXPECT_FALSE(bomb->graphic->active);
        EXPECT_FALSE(board.at(4, 6)->isBlocked());
        EXPECT_EQ(board.plays("explosion"), 1);
        // The warrior at (4,7) is a neighbour of the bomb and loses one of his three points.
        EXPECT_EQ(board.player->health->getValue(), 2);
        EXPECT_TRUE(near->isDead());
        EXPECT_FALSE(near->hasTile());
        EXPECT_FALSE(far->isDead());
        // The explosion entity exists in the current art alone, so the count is 1 there and 0 in
        // the legacy art.
        int explosions =
            count([](Entity &e) { return dynamic_cast<AnimatedEffect::ExplosionEffect *>(&e) != nullptr; });
        EXPECT_EQ(explosions, saTiles ? 1 : 0);
        // The legacy art marks the blast's seven tiles with fire instead.
        EXPECT_EQ(board.at(4, 6)->hasEffect(), !saTiles);
        EXPECT_EQ(board.at(4, 7)->hasEffect(), !saTiles);
        // Two tiles from the bomb, so outside the seven tiles made up of its own and the six
        // around it.
        EXPECT_FALSE(board.at(4, 4)->hasEffect());
    }
}

TEST(TavrinoDemonTest, AKnockedBombCreditsItsKnockerWithTheBlast) {
    for (bool knocked : {true, false}) {
        SCOPED_TRACE(knocked ? "knocked" : "left alone");
        test::Board board(test::Board::strings({{'$', 4, 3}, {'F', 4, 7}}), demons());
        auto log = vuz::make<KillLog>();
        board.player->addIntrinsic(log);
        auto bomb = board.place(vuz::make<Bomb>(), 4, 4);
        // Both branches leave the bomb at (4,6), next to the footman at (4,7) and three tiles from
        // the warrior, so the only difference that matters is who is credited.
        if (knocked) {
            bomb->knockAwayfrom(board.player.get(), board.at(4, 3), 2);
            // The knock moves the bomb two tiles, from (4,4) to (4,6), but it takes
            // checkTurnComplete to settle it there. The knock also makes the warrior its creator,
            // which is what credits him with the kill.
            bomb->checkTurnComplete(false);
            EXPECT_EQ(board.where(*bomb), "(4,6)");
            EXPECT_EQ(bomb->creator.lock(), board.player);
        } else {
            // Lets the untouched bomb sit through a monsters' turn before it is moved by hand, as
            // a thrown one does. The knocked bomb goes off without that wait.
            board.world().finaliseTurn(false);
            bomb->setAndMoveToTile(board.at(4, 6));
        }
        board.world().finaliseTurn(true);
        EXPECT_TRUE(board.letter('F')->isDead());
        EXPECT_EQ(board.player->health->getValue(), 3);
        // The footman dies either way; the warrior's passive hears of it only when he knocked the
        // bomb.
        EXPECT_EQ(log->victims, knocked ? std::vector<std::string>{"FOOTMAN"} : std::vector<std::string>{});
    }
}

// The bash-bomb achievement counts demolitionists blown up by a bomb the warrior knocked, only in the descent.
TEST(TavrinoDemonTest, ABashedBombThatKillsADemolitionistCountsInTheDescentOnly) {
    struct Case {
        bool descent, knocked;
        int32_t progress;
    };
    // Each of the last two rows drops one of the two conditions, so neither the descent nor the
    // knock is enough alone.
    for (const Case &c : {Case{true, true, 1}, Case{true, false, 0}, Case{false, true, 0}}) {
        SCOPED_TRACE(std::string(c.descent ? "descent" : "elsewhere") + (c.knocked ? ", knocked" : ""));
        // A footman also stands beside the landing tile (4,6), at (5,6). Progress of 1, not 2,
        // shows that he adds nothing to the count.
        test::Board board(test::Board::strings({{'$', 4, 3}, {'D', 4, 7}, {'F', 5, 6}}), demons());
        // Achievement progress is static and outlives the board, so it is cleared here and again
        // after the check; otherwise one row's kill would show up in the next row or in another
        // test.
        Achievements::reset();
        auto descent = vuz::make<test::DescentMode>();
        if (c.descent) board.world().mode = descent;
        auto bomb = board.place(vuz::make<Bomb>(), 4, 4);
        if (c.knocked) {
            bomb->knockAwayfrom(board.player.get(), board.at(4, 3), 2);
            bomb->checkTurnComplete(false);
        } else {
            board.world().finaliseTurn(false);
            bomb->setAndMoveToTile(board.at(4, 6));
        }
        board.world().finaliseTurn(true);
        // The board's own mode goes back in before the checks, so the world does not keep the
        // borrowed mode when the board is torn down.
        board.world().mode = board.mode;
        EXPECT_TRUE(board.letter('D')->isDead());
        EXPECT_EQ(Achievements::getAchievement(std::string("ACH_BOMB_KILLS"))->getProgress(), c.progress);
        Achievements::reset();
    }
}

TEST(TavrinoDemonTest, TheFootmansBlowLandsWithItsBump) {
    test::Board board(test::Board::strings({{'F', 4, 5}, {'$', 4, 6}}), demons());
    auto footman = board.letterAs<TavrinoDemon>('F');
    auto &attack = *footman->mind->abilities[0];
    // A blow at an empty tile is refused and queues nothing, so the one effect counted below comes
    // from the second use.
    EXPECT_FALSE(attack.useOnTile(footman.get(), board.at(3, 5)));
    EXPECT_TRUE(board.world().queuedEffects.empty());
    ASSERT_TRUE(attack.useOnTile(footman.get(), board.at(4, 6)));
    ASSERT_EQ(board.world().queuedEffects.size(), 1u);
    EXPECT_EQ(board.player->health->getValue(), 3); // nothing before the blow is drawn
    // Using the attack only queued it. Starting the effect begins the bump, and the damage lands
    // when checkTurnComplete finishes the movement, with the footman back on his own tile.
    board.world().queuedEffects.front()->start();
    EXPECT_TRUE(footman->isTweening());
    footman->checkTurnComplete(false);
    EXPECT_EQ(board.player->health->getValue(), 2);
    EXPECT_EQ(board.where(*footman), "(4,5)");
}

TEST(TavrinoDemonTest, ADisarmedDemonOnlyStunsOrKnocks) {
    for (bool saTiles : {true, false}) {
        SCOPED_TRACE(saTiles ? "current art" : "legacy art");
        test::Board board(test::Board::strings({{'D', 4, 5}, {'F', 4, 6}}), demons(), saTiles);
        auto bomber = board.letterAs<TavrinoDemon>('D');
        auto footman = board.letter('F');
        // Disarming swaps the throw for a melee blow, so the preferred range falls from 3 to 1.
        // The sprite loses its weapon suffix and is the same in both arts; just the tint differs.
        bomber->disarm();
        EXPECT_EQ(bomber->key, "demon");
        EXPECT_EQ(sprite(*bomber), "mon_goblin");
        EXPECT_EQ(bomber->graphic->baseColor, saTiles ? C::white() : C::hColor(120));
        EXPECT_TRUE(bomber->mind->interrupted);
        auto &mind = dynamic_cast<SmartMind &>(*bomber->mind);
        EXPECT_EQ(mind.preferedRange, 1);
        ASSERT_EQ(mind.abilities.size(), 1u);
        auto &blow = *mind.abilities[0];
        EXPECT_TRUE(dynamic_cast<TavrinoDemon::DisarmedAttack *>(&blow));
        EXPECT_EQ(blow.damageType, DamageType::BLUNT);
        EXPECT_EQ(blow.targetingType, Ability::TargetingType::MELEE);
        EXPECT_FALSE(blow.useOnTile(bomber.get(), board.at(3, 5)));
        // The first blow stuns and does no harm, though one point of damage would kill a footman.
        // That stun is what turns the second blow into a knock.
        ASSERT_TRUE(blow.useOnTile(bomber.get(), board.at(4, 6)));
        EXPECT_FALSE(footman->isDead());
        EXPECT_TRUE(footman->isStunned());
        // A stunned target is knocked back instead.
        ASSERT_TRUE(blow.useOnTile(bomber.get(), board.at(4, 6)));
        // Settles the knock, which pushes the footman one tile away from the bomber, from (4,6) to
        // (4,7).
        footman->checkTurnComplete(false);
        EXPECT_EQ(board.where(*footman), "(4,7)");
    }
}

// The wizard's beam cools down for two turns, with the cooled-down look, and hurts only the other side.
TEST(TavrinoDemonTest, TheWizardsBeamBurnsTheWarriorButNotDemons) {
    test::Board board(test::Board::strings({{'W', 4, 2}, {'F', 4, 4}, {'$', 4, 6}}), demons());
    auto wizard = board.letterAs<TavrinoDemon>('W');
    auto &beam = *wizard->mind->abilities[0];
    EXPECT_EQ(beam.key, "BEAM");
    EXPECT_TRUE(beam.changesUserGraphic);
    // The beam is aimed at the neighbouring tile, which just gives the direction: it runs on
    // through the footman at (4,4) and reaches the warrior at (4,6).
    ASSERT_TRUE(beam.useOnTile(wizard.get(), board.at(4, 3)));
    EXPECT_EQ(sprite(*wizard), "mon_wizard_cd");
    EXPECT_EQ(beam.remainingCooldown, 2);
    // Starting the queued effect is enough for the beam to hurt; unlike the footman's bump, it
    // waits for no movement to finish.
    board.world().queuedEffects.front()->start();
    EXPECT_EQ(board.player->health->getValue(), 2);
    EXPECT_FALSE(board.letter('F')->isDead());
    beam.stepCooldown();
    beam.stepCooldown();
    EXPECT_EQ(sprite(*wizard), "mon_wizard");
}

TEST(TavrinoDemonTest, ALetterWithoutAMakerIsRefused) {
    try {
        // 'Q' has no entry in demons(), so the constructor itself throws, and FAIL is reached only
        // if it does not.
        test::Board board(test::Board::strings({{'Q', 4, 5}}), demons());
        FAIL() << "no error";
    } catch (const vuz::ArgumentException &e) {
        EXPECT_STREQ(e.what(), "no entity for Q");
    }
}

} // namespace
} // namespace zerel
