/*
 * Exercises a board tile: which entities it accepts, the flags and characters that follow from
 * terrain and occupants, path distances, effects, overlays, inspection and layout printing. The
 * tests work on a level built by GameFixture and usually prepare one tile with setTerrain before
 * adding entities to it. In the current art an effect becomes an entity, counted through the
 * shared registry Entity::M, while the legacy art keeps a fading colour on the tile itself.
 * Tile::VERBOSE, the tile size and the random generator are shared between tests, so a test that
 * touches them resets or seeds them.
 */
#include "engine/tile/Tile.h"

#include <gtest/gtest.h>

#include "engine/component/Locomotion.h"
#include "engine/component/Mortality.h"
#include "engine/entity/AnimatedEffect.h"
#include "engine/entity/Exit.h"
#include "engine/entity/Monster.h"
#include "engine/entity/Player.h"
#include "engine/graphics/TileSprite.h"
#include "engine/tile/Terrain.h"
#include "engine/world/Level.h"
#include "engine/world/LevelLayout.h"
#include "engine/world/World.h"
#include "support/game/GameFixture.h"
#include "support/scene/RecordingBatch.h"
#include "vuz/graphics/g2d/Sprite.h"
#include "vuz/math/MathUtils.h"
#include "vuz/math/RandomXS128.h"
#include "vuz/utils/Text.h"

namespace zerel {
namespace {

using vuz::Ref;

// A test entity whose blocking and passing are set per case.
class TileThing : public Monster {
public:
    TileThing(bool blocks, bool passable) : blocks(blocks), passable(passable) {}
    bool isBlocker() override { return blocks; }
    bool isPassable() override { return passable; }
    // Only INVULN can be switched on; any other status reads as absent, whatever Monster would
    // answer.
    bool hasStatus(Status::Type type) override { return type == Status::Type::INVULN && invulnerable; }
    bool blocks, passable, invulnerable = false;
};

// The defaults give a passable blocker. thing(false) can share a tile with a blocker, and
// thing(false, false) closes a tile without being its blocker.
Ref<TileThing> thing(bool blocks = true, bool passable = true) {
    return vuz::make<TileThing>(blocks, passable);
}

// The cast also matches subclasses, so countOf<AnimatedEffect>() takes in blood, bash and fireball
// effects together.
template <class T> int countOf() {
    int n = 0;
    for (auto it = &Entity::M.iterator(); it->hasNext();)
        if (dynamic_cast<T *>(it->next().get())) n++;
    return n;
}

class TileTest : public ::testing::Test {
protected:
    Ref<Tile> tile(int r, int s) { return level->getTileAtRS(r, s); }
    // Hands back the same tile (4, 5) on each call, so a second call also changes the terrain
    // under a reference the test already holds.
    Ref<Tile> withTerrain(Terrain &terrain) {
        auto t = tile(4, 5);
        t->setTerrain(terrain);
        return t;
    }
    // Must stay declared above level: members are initialised in this order and level is built by
    // calling world. Destruction runs the other way, so the level reference is dropped before the
    // fixture.
    test::GameFixture world;
    Ref<Level> level = world.buildLevel(nullptr);
};

TEST_F(TileTest, AddableByTerrainAndBlocker) {
    // Addable is not the same as walkable: lava and water take entities although nobody can walk
    // there, while rock, brick and NULL_ refuse even a non-blocker.
    struct Case {
        Terrain *terrain;
        bool blocker, addable;
    } cases[] = {{&Terrain::ROCK(), false, false}, {&Terrain::BRICK(), false, false}, {&Terrain::NULL_(), false, false},
                 {&Terrain::LAVA(), false, true},  {&Terrain::WATER(), true, true},   {&Terrain::FLOOR(), true, true}};
    for (auto &c : cases) {
        SCOPED_TRACE(c.terrain->key);
        auto t = withTerrain(*c.terrain);
        EXPECT_EQ(t->isAddable(thing(c.blocker)), c.addable);
    }
    auto floor = withTerrain(Terrain::FLOOR());
    auto first = thing();
    EXPECT_TRUE(floor->addEntity(first));
    EXPECT_EQ(floor->getBlocker(), first);
    EXPECT_FALSE(floor->addEntity(thing())); // a second blocker
    EXPECT_TRUE(floor->addEntity(thing(false)));
    EXPECT_TRUE(floor->hasMonster());
    // The non-blocker was added last, yet the blocker still counts as the top.
    EXPECT_EQ(floor->getTop(), first);
}

TEST_F(TileTest, AddAndRemoveKeepTheFlags) {
    auto floor = withTerrain(Terrain::FLOOR());
    auto wall = thing(false, false);
    ASSERT_TRUE(floor->addEntity(wall));
    EXPECT_TRUE(floor->noPass);
    EXPECT_FALSE(floor->isWalkable());
    // Removing an entity that is not on the tile reports false and must leave noPass alone,
    // because the wall is still there.
    EXPECT_FALSE(floor->removeEntity(thing()));
    EXPECT_TRUE(floor->noPass);
    EXPECT_TRUE(floor->removeEntity(wall));
    EXPECT_FALSE(floor->noPass);
    EXPECT_TRUE(floor->isWalkable());
    auto exit = vuz::make<Exit>();
    floor->addEntity(exit);
    EXPECT_TRUE(floor->hasExit());
    floor->removeEntity(exit);
    EXPECT_TRUE(floor->hasExit()); // the exit flag stays
}

// With VERBOSE, laying out a tile that holds entities says where they go; an empty tile or a quiet one says nothing.
TEST_F(TileTest, VerboseResizeLogsTheEntityLocations) {
    auto floor = withTerrain(Terrain::FLOOR());
    auto empty = tile(4, 4);
    ASSERT_TRUE(floor->addEntity(thing()));
    // Filters the captured debug lines by message text and starts afresh on each call, so it can
    // be asked before and after VERBOSE is set.
    auto logged = [&] {
        std::vector<std::string> found;
        for (auto &line : world.lines("debug"))
            if (line.find("setting entity locations") != std::string::npos) found.push_back(line);
        return found;
    };
    floor->resize();
    EXPECT_TRUE(logged().empty());
    Tile::VERBOSE = true;
    empty->resize();
    floor->resize();
    // Cleared before the expectation, so the static flag is off again whether or not the
    // comparison holds.
    Tile::VERBOSE = false;
    EXPECT_EQ(logged(), std::vector<std::string>{"zerel::Tile: setting entity locations to " +
                                                 vuz::toText(floor->getX()) + ", " + vuz::toText(floor->getY())});
}

TEST_F(TileTest, CharactersNamesAndFlags) {
    // The character follows movement: ' ' where one can walk, '~' where one can only fly, '#'
    // where neither is possible. In these rows name and info also go with walkable, so water reads
    // the same as lava. Reeds differ from floor only in blocking sight.
    struct Case {
        Terrain *terrain;
        char c;
        const char *name, *info;
        bool walkable, flyable, transparent;
    } cases[] = {
        {&Terrain::FLOOR(), ' ', "Floor", "Plain ground.", true, true, true},
        {&Terrain::ROCK(), '#', "Lava", "Burns.", false, false, false},
        {&Terrain::LAVA(), '~', "Lava", "Burns.", false, true, true},
        {&Terrain::WATER(), '~', "Lava", "Burns.", false, true, true},
        {&Terrain::REEDS(), ' ', "Floor", "Plain ground.", true, true, false},
        {&Terrain::NULL_(), '#', "Lava", "Burns.", false, false, false},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.terrain->key);
        auto t = withTerrain(*c.terrain);
        EXPECT_EQ(t->getChar(), c.c);
        EXPECT_EQ(t->getName(), c.name);
        EXPECT_EQ(t->getInfo(), c.info);
        EXPECT_EQ(t->isWalkable(), c.walkable);
        EXPECT_EQ(t->isFlyable(), c.flyable);
        EXPECT_EQ(t->isTransparent(), c.transparent);
    }
    // The occupant wins over the terrain: the floor's ' ' from the table becomes '$' once a player
    // stands on it.
    auto floor = withTerrain(Terrain::FLOOR());
    floor->addEntity(vuz::make<Player>());
    EXPECT_EQ(floor->getChar(), '$');
}

TEST_F(TileTest, GrassDrawsOnceForItsMirror) {
    // Both generators start from seed 21, and the twin repeats the draws expected of setTerrain in
    // the same order: nextInt(2) for the frame, then nextBoolean for the mirror. Swapping them or
    // adding a draw puts the two out of step, which the closing nextLong comparison catches. The
    // level is already built at this point, so its own draws do not matter.
    vuz::MathUtils::random_().setSeed(21);
    vuz::RandomXS128 twin(21);
    auto grass = withTerrain(Terrain::GRASS());
    EXPECT_EQ(grass->bg_char->frame, twin.nextInt(2)); // its random static frame
    EXPECT_EQ(grass->bg_char->flippedX, twin.nextBoolean());
    EXPECT_EQ(vuz::MathUtils::random_().nextLong(), twin.nextLong()); // and nothing else drew
}

TEST_F(TileTest, PathabilityByLocomotion) {
    HumanLocomotion walker;
    BirdLocomotion flier;
    auto lava = withTerrain(Terrain::LAVA());
    EXPECT_FALSE(lava->isPathableBy(&walker));
    EXPECT_TRUE(lava->isPathableBy(&flier));
    // Without a locomotion there is no way to move, so the tile is not pathable.
    EXPECT_FALSE(lava->isPathableBy(nullptr));
    auto floor = tile(3, 3);
    EXPECT_TRUE(floor->isPathableBy(&walker));
    // A tile keeps two distances side by side, and the flag picks the flying one. With 3 stored
    // for fliers and 7 for the rest, the same monster reads 3 with a BirdLocomotion, 7 with a
    // HumanLocomotion and 0 with none.
    lava->setDijDist(3, true);
    lava->setDijDist(7, false);
    auto flying = thing();
    flying->locomotion = vuz::make<BirdLocomotion>();
    EXPECT_EQ(lava->getDijDist(*flying), 3);
    flying->locomotion = vuz::make<HumanLocomotion>();
    EXPECT_EQ(lava->getDijDist(*flying), 7);
    flying->locomotion = nullptr;
    EXPECT_EQ(lava->getDijDist(*flying), 0);
    EXPECT_TRUE(lava->sharesIslandWithMonster());
}

TEST_F(TileTest, EffectsInTheCurrentArt) {
    auto floor = withTerrain(Terrain::FLOOR());
    auto victim = thing();
    victim->mortality = vuz::make<GlassMortality>();
    floor->addEntity(victim);
    floor->setEffect(DamageType::RAW);
    EXPECT_EQ(countOf<AnimatedEffect::BloodEffect>(), 1);
    EXPECT_TRUE(floor->hasEffect());
    victim->invulnerable = true;
    floor->setEffect(DamageType::RAW); // counts as protected: no blood
    EXPECT_EQ(countOf<AnimatedEffect::BloodEffect>(), 1);
    floor->setEffect(DamageType::BASH);
    // The second argument is a delay, which must arrive unchanged in the effect's graphic.
    floor->setEffect(DamageType::FIRE, 0.3f);
    EXPECT_EQ(countOf<AnimatedEffect::BashEffect>(), 1);
    auto fireballs = Entity::M.findSingleOrNull<AnimatedEffect::FireballEffect>();
    // An assertion rather than an expectation, since the next lines dereference the result.
    ASSERT_TRUE(fireballs);
    EXPECT_EQ(fireballs->graphic->delayRemaining, 0.3f);
    EXPECT_EQ(fireballs->graphic->sprite->getScaleX(), 1.5f * 1.25f);
    // An effect plays once and then marks itself dead.
    vuz::test::RecordingBatch batch;
    auto bash = Entity::M.findSingleOrNull<AnimatedEffect::BashEffect>();
    // Ten frames of 0.05 bound the loop at 0.5 in total, so an effect that never ends fails the
    // check below instead of hanging the test.
    for (int i = 0; i < 10 && !bash->dead; i++)
        bash->render(batch, 0.05f);
    EXPECT_TRUE(bash->dead);
}

TEST_F(TileTest, EffectsAndOverlaysInTheLegacyArt) {
    // The art is switched first and the level rebuilt afterwards, so the tiles under test are made
    // for the legacy art and not the ones the fixture built at the start.
    world.setSaTiles(false);
    level = world.buildLevel(nullptr);
    auto floor = tile(4, 5);
    vuz::test::RecordingBatch batch;
    floor->renderOverlay(batch, 1);
    EXPECT_TRUE(batch.calls.empty());
    floor->setEffect(DamageType::FIRE);
    // The legacy art adds no effect entity; the damage colour is put on the tile and drawn by its
    // overlay.
    EXPECT_EQ(countOf<AnimatedEffect>(), 0);
    EXPECT_EQ(floor->effectColor, dataOf(DamageType::FIRE).color);
    // Two frames of 0.1 give alpha 1 and then 0.75, so the first frame still shows the effect at
    // full strength.
    floor->render(batch, 0.1f);
    EXPECT_FLOAT_EQ(floor->effectColor.a, 1.0f);
    floor->render(batch, 0.1f);
    EXPECT_FLOAT_EQ(floor->effectColor.a, 0.75f); // fades with the time left
    batch.calls.clear();
    floor->renderOverlay(batch, 1);
    EXPECT_EQ(batch.calls.size(), 1u);
    EXPECT_EQ(floor->overlay->baseColor, floor->effectColor);
    floor->setEffect(DamageType::NONE);
    EXPECT_FALSE(floor->hasEffect());
    // A covered entity tints the base an entity stands on.
    auto below = thing(false);
    below->graphic->set(vuz::Color(0.5f, 0, 0, 1));
    floor->addEntity(below);
    floor->addEntity(thing());
    // Runs after both entities are in place: the blocker is on top, which leaves the non-blocker
    // as the covered one. Its red 0.5 turns into 0.6 and its green 0 into 0.1, so both channels
    // are raised by 0.1.
    floor->setFG();
    EXPECT_NEAR(floor->bg_base->getColor().r, 0.6f, 1e-6);
    EXPECT_NEAR(floor->bg_base->getColor().g, 0.1f, 1e-6);
}

// Back from the large tiles (a window made smaller), the ground and lava draw at the normal tile art's size again,
// as on a board laid out at that size; not at the large art's size, overlapping their neighbours.
TEST_F(TileTest, TerrainSpritesTakeTheNormalSizeBackAfterTheLargeTiles) {
    auto lava = withTerrain(Terrain::LAVA()), floor = tile(4, 6);
    ASSERT_EQ(floor->t, &Terrain::FLOOR());
    // Puts width, height and origin into one text, so a sprite with the right size but a wrong
    // pivot also fails the comparison.
    auto size = [](const Ref<Tile> &t) {
        const vuz::Sprite &sprite = *t->bg_char->sprite;
        return std::to_string(sprite.getWidth()) + "x" + std::to_string(sprite.getHeight()) + " about " +
               std::to_string(sprite.getOriginX()) + "," + std::to_string(sprite.getOriginY());
    };
    std::string normalFloor = size(floor), normalLava = size(lava);
    // The static call changes the size shared by the tiles; each tile then needs its own resize()
    // to lay out its sprites for it.
    Tile::resize(true);
    floor->resize();
    lava->resize();
    // Proves that the large size took effect. Without this, the equalities below would also hold
    // if resizing did nothing.
    EXPECT_NE(size(floor), normalFloor);
    // Besides being the step under test, this puts the shared size back for the tests that follow.
    Tile::resize(false);
    floor->resize();
    lava->resize();
    EXPECT_EQ(size(floor), normalFloor);
    EXPECT_EQ(size(lava), normalLava);
}

TEST_F(TileTest, OverlaysInTheCurrentArt) {
    auto floor = tile(4, 5);
    vuz::test::RecordingBatch batch;
    floor->setEffect(DamageType::NONE);
    floor->renderOverlay(batch, 0.5f);
    EXPECT_TRUE(batch.calls.empty());
    // Targeting alone is enough to draw an overlay, with no effect on the tile, and the value
    // passed to renderOverlay becomes its alpha.
    floor->setTargeting(Tile::TargetingState::PATH);
    floor->renderOverlay(batch, 0.5f);
    EXPECT_EQ(batch.calls.size(), 1u);
    EXPECT_EQ(floor->overlay->getColor().a, 0.5f);
    floor->setMark(2);
    floor->renderOverlay(batch, 0.5f);
    EXPECT_EQ(floor->overlay->getColor(), vuz::Color::WHITE); // the opaque debug colour does not tint here
    tile(0, 0)->renderOverlay(batch, 1);
    EXPECT_EQ(batch.calls.size(), 2u); // a cell without ground draws nothing
}

TEST_F(TileTest, InspectionShowsTheBlockerTheTopOrTheTile) {
    class Named : public Entity {
    public:
        // Blocking is a plain field, so one class can play both the things lying on the tile and
        // the one standing there.
        bool isBlocker() override { return blocks; }
        std::string getName() override { return "named"; }
        std::string getInfo() override { return ""; }
        std::optional<std::string> getDetail() override { return std::nullopt; }
        vuz::Ref<vuz::Drawable> getDrawable() override { return nullptr; }
        bool blocks = false;
    };
    auto mode = vuz::make<test::FakeMode>();
    // inspect() shows its result through the world's mode, so the fake has to be in place before
    // the first call.
    world.world->mode = mode;
    auto floor = tile(4, 5);
    floor->inspect();
    auto lying = vuz::make<Named>();
    floor->addEntity(lying);
    floor->inspect();
    auto standing = vuz::make<Named>();
    standing->blocks = true;
    floor->addEntity(standing);
    // The blocker now sits between two non-blockers, so it cannot be chosen merely for being added
    // first or last.
    floor->addEntity(vuz::make<Named>());
    floor->inspect();
    // Stops the test here on a wrong count, because entries 0 to 2 are read below.
    ASSERT_EQ(mode->shown.size(), 3u);
    // An inspection shows the inspected thing's picture first.
    auto inspected = [&](int i) {
        auto builder = std::dynamic_pointer_cast<GameMenu::InspectableBuilder>(mode->shown[i]);
        // Compares addresses as vuz::Object pointers on both sides, so the check is about which
        // object is shown and not about equal contents.
        return std::get<vuz::Ref<vuz::Object>>(builder->menuObjects.at(0)).get();
    };
    EXPECT_EQ(inspected(0), static_cast<vuz::Object *>(floor.get()));
    EXPECT_EQ(inspected(1), static_cast<vuz::Object *>(lying.get()));
    EXPECT_EQ(inspected(2), static_cast<vuz::Object *>(standing.get()));
    world.world->mode = nullptr;
}

TEST_F(TileTest, PrintLayoutWritesOneLinePerColumn) {
    // Nine columns of 7 to 11 cells, the longest in the middle. Each cell missing against 11 costs
    // two more spaces of indent: the first column has 7 cells, so it gets 10 + (11 - 7) * 2 = 18
    // spaces, and the middle one gets 10.
    auto layout = LevelLayout::create911({"#      ", "        ", "         ", "          ", "    ~      ", "          ",
                                          "         ", "        ", "       "});
    level = world.buildLevel(layout.get());
    testing::internal::CaptureStdout();
    level->printLayout(*layout);
    std::string text = testing::internal::GetCapturedStdout();
    auto first = text.substr(0, text.find('\n'));
    EXPECT_EQ(first, std::string(10 + 8, ' ') + "{'#',' ',' ',' ',' ',' ',' ',},");
    // Finds the longest column by its '~' and steps back 10 characters to include the indent
    // before its brace.
    auto middle = text.substr(text.find("{' ',' ',' ',' ','~'") - 10);
    EXPECT_EQ(middle.substr(0, 10), std::string(10, ' '));
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 9);
}

} // namespace
} // namespace zerel
