/*
 * Builds monsters through their factories on a test board and checks what came out: key, sprite,
 * tint, side, way of moving, abilities and the mind's numbers. A table drives the main test, and
 * one board serves its rows in turn, so a monster has to leave its tile before the next row runs.
 * The other tests cover the flapping animation, a factory called on a taken tile, and a slime that
 * loses and regains size. Some outcomes are read from the log or from the entity registry
 * Entity::M.
 */
#include "game/monsters/Assembly.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/HUD/Resource.h"
#include "engine/ability/Ability.h"
#include "engine/ai/SmartMind.h"
#include "engine/common/C.h"
#include "engine/component/Locomotion.h"
#include "engine/component/Mortality.h"
#include "engine/graphics/TileSprite.h"
#include "engine/tile/Tile.h"
#include "game/monsters/Bat.h"
#include "game/monsters/Dragon.h"
#include "game/monsters/Goblin.h"
#include "game/monsters/Slime.h"
#include "game/monsters/SlimeMortality.h"
#include "game/monsters/Wolf.h"
#include "support/game/Board.h"

namespace zerel {
namespace {

using vuz::Ref;
using Anim = TileSprite::AnimationMode;

// A monster without a locomotion component cannot be asked whether it flies, so null is tested
// first; the slimes take that path.
std::string moves(Entity &monster) {
    if (!monster.locomotion) return "none";
    return monster.locomotion->canFly() ? "flies" : "walks";
}

// Joins the keys in the order the mind holds them, so the expected text fixes that order too: the
// goblin wizard gives "BEAM, Blink". No abilities gives an empty string, and an ability without a
// key shows as "?".
std::string abilityKeys(Entity &monster) {
    std::string out;
    for (auto &ability : monster.mind->abilities)
        out += std::string(out.empty() ? "" : ", ") + ability->key.value_or("?");
    return out;
}

// Every monster kind made by its factory, in the legacy art (where the tint shows).
TEST(AssemblyTest, EveryKindFromItsFactory) {
    // The rows below fill these fields by position, so the order here must match theirs.
    struct Case {
        std::function<Ref<Monster>(Tile *)> make;
        const char *key, *sprite;
        int hue, alignment;
        const char *moves, *abilities;
        int preferedRange;
        float cowardice, laziness, insanity, followLeader;
        bool fast;
    } cases[] = {
        {[](Tile *t) { return Bat::create(t); }, "bat", "mon_bat", 240, -1, "flies", "attack", 1, 0, -0.2f, 0.001f, 0,
         false},
        {[](Tile *t) { return Dragon::create(t); }, "dragon", "mon_dragon", 120, -1, "flies", "", -1, 0, -0.2f, 0.001f,
         0, false},
        {[](Tile *t) { return Wolf::create(t); }, "wolf", "mon_wolf", 30, -1, "walks", "attack", -1, -1, -0.2f, 0.001f,
         0, true},
        {[](Tile *t) { return Slime::create(t); }, "large slime", "mon_slime3", 120, 0, "none", "attack", 1, 0, 0, 1, 0,
         false},
        {[](Tile *t) { return Slime::create(t, 0); }, "tiny slime", "mon_slime0", 120, 0, "none", "attack", 1, 0, 0, 1,
         0, false},
        {[](Tile *t) { return Goblin::createSword(t); }, "goblin footman", "mon_goblin_sword", 30, -1, "walks",
         "attack", 1, 0, -0.2f, 0.1f, 1, false},
        {[](Tile *t) { return Goblin::createPike(t); }, "goblin pikeman", "mon_goblin_pike", 60, -1, "walks",
         "polearm attack", 2, 0, -0.2f, 0.1f, 1, false},
        {[](Tile *t) { return Goblin::createBow(t); }, "goblin bowman", "mon_goblin_bow", 90, -1, "walks", "Shoot", 3,
         0, -0.2f, 0.1f, 1, false},
        {[](Tile *t) { return Goblin::createPriest(t); }, "goblin priest", "mon_goblin_priest", 180, -1, "walks",
         "Protect", 3, 0, -0.2f, 0.1f, 1, false},
        {[](Tile *t) { return Goblin::createWizard(t); }, "goblin wizard", "mon_goblin_wizard", 330, -1, "walks",
         "BEAM, Blink", 3, 0, -0.2f, 0.1f, 1, false},
        {[](Tile *t) { return Goblin::createBomb(t); }, "goblin demolitionist", "mon_goblin_bomb", 0, -1, "walks",
         "throw bomb", 3, 0, -0.2f, 0.1f, 1, false},
        {[](Tile *t) { return Goblin::createKing(t); }, "goblin king", "mon_goblin_king", 270, -1, "walks", "", -1, 1,
         -0.2f, 0.1f, 1, false},
    };
    test::Board board{nullptr, false};
    for (auto &c : cases) {
        SCOPED_TRACE(c.key);
        auto monster = c.make(board.at(4, 5));
        EXPECT_EQ(monster->key, c.key);
        EXPECT_EQ(monster->getName(), "ENTITY_" + std::string(c.key) + "_NAME");
        EXPECT_EQ(monster->graphic->textureString, c.sprite);
        EXPECT_EQ(monster->graphic->baseColor, C::hColor(c.hue));
        EXPECT_EQ(monster->alignment, c.alignment);
        EXPECT_EQ(moves(*monster), c.moves);
        EXPECT_TRUE(monster->isBlocker());
        EXPECT_EQ(board.where(*monster), "(4,5)");
        // The cast is to a reference, so a mind of another type throws std::bad_cast and fails the
        // test here.
        auto &mind = dynamic_cast<SmartMind &>(*monster->mind);
        EXPECT_EQ(abilityKeys(*monster), c.abilities);
        for (auto &ability : mind.abilities)
            EXPECT_EQ(ability->user, monster.get());
        EXPECT_EQ(mind.preferedRange, c.preferedRange);
        EXPECT_EQ(mind.cowardice, c.cowardice);
        EXPECT_EQ(mind.laziness, c.laziness);
        EXPECT_EQ(mind.insanity, c.insanity);
        EXPECT_EQ(mind.followLeader, c.followLeader);
        EXPECT_EQ(mind.fastMover, c.fast);
        // Alignment 0 picks out the slimes, which shrink instead; the others have GlassMortality,
        // so a single point has to kill them.
        if (c.alignment != 0) {
            EXPECT_TRUE(dynamic_cast<GlassMortality *>(monster->mortality.get()));
            monster->damage(1, nullptr);
            EXPECT_TRUE(monster->isDead());
        }
        // Clears (4,5) for the next row. The slimes were not damaged above, so nothing else takes
        // them off the tile, and a factory called on a blocked tile yields a monster without one.
        monster->free();
    }
    EXPECT_EQ(Slime::create(board.at(4, 5))->getInfo(),
              "A gelatinous blob of slime.\nIt splits into smaller slimes when attacked. It often moves randomly and "
              "may not always attack you");
}

TEST(AssemblyTest, TheBatAndDragonFlap) {
    test::Board board;
    EXPECT_EQ(Bat::create(board.at(4, 5))->graphic->animationMode, Anim::PINGPONG_DWELL);
    EXPECT_EQ(Dragon::create(board.at(4, 6))->graphic->animationMode, Anim::PINGPONG_DWELL);
}

TEST(AssemblyTest, AGoblinThatCannotBePlacedIsStillMade) {
    test::Board board;
    // This monster blocks (4,5) first, so the factory's own placement fails. The goblin is
    // returned all the same, without a tile, and an error line is logged.
    board.place(test::monster(), 4, 5);
    auto goblin = Goblin::createSword(board.at(4, 5));
    EXPECT_EQ(goblin->key, "goblin footman");
    EXPECT_FALSE(goblin->hasTile());
    auto errors = board.fixture.lines("error");
    EXPECT_NE(std::find(errors.begin(), errors.end(), "zerel::Goblin: failed to set initial tile"), errors.end());
}

// A hurt slime shrinks and would split, but there is never room for the new one; at size 0 it dies.
TEST(AssemblyTest, AHurtSlimeShrinksWithoutSplitting) {
    test::Board board;
    auto slime = Slime::create(board.at(4, 5));
    // Cleared first, so that the check after the blow proves the damage set it.
    slime->mind->interrupted = false;
    auto &mortality = dynamic_cast<SlimeMortality &>(*slime->mortality);
    EXPECT_EQ(mortality.getResource()->getValue(), 3);
    // One point takes the size from 3 to 2, and the sprite follows it to mon_slime2.
    slime->damage(1, board.player.get());
    EXPECT_EQ(mortality.size->getValue(), 2);
    EXPECT_EQ(slime->graphic->textureString, "mon_slime2");
    EXPECT_TRUE(slime->mind->interrupted);
    EXPECT_FALSE(slime->isDead());
    // Counting by type in the registry shows that the failed split left no second slime behind.
    int slimes = 0;
    Entity::M.each([&](const Ref<Entity> &e) { slimes += dynamic_cast<Slime *>(e.get()) ? 1 : 0; });
    EXPECT_EQ(slimes, 1);
    auto debug = board.fixture.lines("debug");
    EXPECT_NE(std::find(debug.begin(), debug.end(), "zerel::SlimeMortality: couldn't make new slime"), debug.end());
    // Regeneration stops at the starting size: 2 plus 5 gives 3, not 7. The next three points then
    // bring it to exactly 0, which kills.
    mortality.regen(5);
    EXPECT_EQ(mortality.size->getValue(), 3);
    slime->damage(3, nullptr);
    EXPECT_TRUE(slime->isDead());
}

} // namespace
} // namespace zerel
