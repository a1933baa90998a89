/*
 * Checks that a run written as text can be rebuilt from it, and that a damaged text is refused
 * without touching the running world. World::saveToString writes the mode, the entities and the
 * terrain; World::load builds a new world from such a text and makes it World::I. Kinds are looked
 * up by tag in J::db, which, like World::I, Entity::M and the version, is shared by the whole
 * program, so LentTags cleans up after each test. SaveTextTest works with small kinds of its own,
 * RunSaveTest with the kit and the demons of the game.
 */
#include "engine/world/SaveText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/HUD/Resource.h"
#include "engine/ZerelGame.h"
#include "engine/ai/Mind.h"
#include "engine/entity/Item.h"
#include "engine/entity/Ladder.h"
#include "engine/graphics/TileSprite.h"
#include "engine/tile/Terrain.h"
#include "engine/tile/Tile.h"
#include "engine/world/J.h"
#include "engine/world/Level.h"
#include "game/abilities/Passives.h"
#include "game/features/Altar.h"
#include "game/features/Bomb.h"
#include "game/items/Spear.h"
#include "game/items/WarriorKit.h"
#include "game/monsters/TavrinoDemon.h"
#include "support/game/Board.h"
#include "support/game/Raised.h"
#include "vuz/graphics/g2d/Sprite.h"
#include "vuz/utils/Json.h"
#include "vuz/utils/JsonValue.h"
#include "vuz/utils/SerializationException.h"

namespace zerel {
namespace {

using vuz::Ref;

// A mode with one member of its own.
class SavedMode : public test::FakeMode, public vuz::Json::Serializable {
public:
    void write(vuz::Json &json) override { json.writeValue("depth", vuz::Value(depth)); }
    // requireInt raises an exception that names the member when it is absent, which the refused
    // texts below depend on.
    void read(vuz::Json &, const Ref<vuz::JsonValue> &value) override { depth = J::requireInt(*value, "depth"); }
    int32_t depth = 0;
};

// The warrior with its health among the members, as the full warrior saves its resources.
class SavedPlayer : public test::TestPlayer {
public:
    void write(vuz::Json &json) override {
        // Entity::write comes first, so the tile and the statuses stand before hp in the text, as
        // the expected strings have them.
        Entity::write(json);
        json.writeValue("hp", vuz::Value(health->getValue()));
    }
    void read(vuz::Json &json, const Ref<vuz::JsonValue> &value) override {
        // The base part puts the warrior on his tile and restores his statuses; hp is this class's
        // own member and must be present.
        Entity::read(json, value);
        health->setValue(J::requireInt(*value, "hp"));
    }
};

// A type of its own, because a save tag belongs to one exact type. A kind derived from TestMonster
// without its own tag cannot be saved.
class SavedMonster : public test::TestMonster {};

// A thing lying on the board; its holder saves it.
class Pebble : public Item {};

// Lends save tags to a test's own kinds (the text carries version 30, as start-up would read it from the bundle)
// and, declared after the board, drops the run read in the test and gives the real kinds back before the board
// goes.
class LentTags {
public:
    // The members below are initialised before this body runs, so version_ still receives the old
    // number and not 30.
    explicit LentTags(std::vector<std::string> tags) : tags_(std::move(tags)) { ZerelGame::VERSION = 30; }
    ~LentTags() {
        ZerelGame::VERSION = version_;
        for (auto &tag : tags_) {
            auto real = kinds_.find(tag);
            // A tag with no earlier kind was invented by the test and is removed; one that had a
            // kind gets it back.
            if (real == kinds_.end())
                J::db().erase(tag);
            else
                J::add(tag, real->second.type, real->second.make);
        }
        if (World::I) {
            World::I->player = nullptr;
            World::I->mode = nullptr;
        }
        Entity::M.clear();
        Level::sortedTileList().clear();
    }

private:
    // A copy, not a reference: the fixtures overwrite entries of the real table, and this is what
    // they are restored from.
    const std::map<std::string, J::Kind> kinds_ = J::db();
    const int32_t version_ = ZerelGame::VERSION;
    std::vector<std::string> tags_;
};

// The board's kinds under their tags while a test runs; the engine's own player kind afterwards.
class SaveTextTest : public ::testing::Test {
protected:
    // The members exist by now, so lent has already copied the real kinds when they are replaced
    // here. The board and its world each need the saved player.
    SaveTextTest() {
        J::add<SavedMode>("MODE_TEST");
        J::add<SavedPlayer>("PLAYER");
        J::add<SavedMonster>("FOOTMAN");
        board.world().mode = mode;
        board.player = player;
        board.world().player = player;
    }

    // Lava, rock, water and grass; the warrior hurt, shielded and stunned-proof; two monsters with statuses;
    // a ladder and a pebble.
    void varied() {
        mode->depth = 3;
        // The tiles are set in one order and written in another: the text follows the drawing
        // order, highest first, so (5,5) comes before (4,4) and the lava reads [505,404].
        for (auto [r, s] : {std::pair{4, 4}, {5, 5}})
            board.at(r, s)->setTerrain(Terrain::LAVA());
        board.at(2, 3)->setTerrain(Terrain::ROCK());
        board.at(6, 4)->setTerrain(Terrain::WATER());
        board.at(3, 3)->setTerrain(Terrain::GRASS());
        board.at(7, 7)->setTerrain(Terrain::ROCK());
        board.at(8, 4)->setTerrain(Terrain::NULL_()); // a hand-made layout may leave a playing cell void
        board.place(player, 4, 5);
        player->health->setValue(2);
        player->addStatus(Status::Type::SHIELD, 3);
        player->addStatus(Status::Type::INVULN, 1);
        auto first = board.place(vuz::make<SavedMonster>(), 6, 6);
        first->addStatus(Status::Type::BLEEDING, 4);
        first->addStatus(Status::Type::SLEEPING, 2);
        first->addStatus(Status::Type::PRAYABLE, -1);
        // This one has no status, so its entry in the text ends after the tile.
        board.place(vuz::make<SavedMonster>(), 1, 5);
        board.place(vuz::make<Ladder>(), 4, 9);
        // Its type has no save tag. For an item lying about that is no error: it is left out and
        // the save goes on.
        board.place(vuz::make<Pebble>(), 3, 6);
    }

    // Where each entity of the current registry stands, with its statuses, in registry order.
    static std::vector<std::string> entities() {
        std::vector<std::string> out;
        Entity::M.each([&](const Ref<Entity> &entity) {
            // A line reads like FOOTMAN(6,6) BLEEDING=4 SLEEPING=2 PRAYABLE=-1, with the statuses
            // in the order the entity holds them.
            std::string line = J::tagOf(*entity) + test::Board::where(*entity);
            for (int32_t i = 0; i < entity->statuses.size; i++)
                line += std::string(" ") + Status::getKey(entity->statuses.items[i]->type) + "=" +
                        std::to_string(entity->statuses.items[i]->getTurnsRemaining());
            out.push_back(line);
        });
        return out;
    }
    // Two letters of each terrain key in drawing order, so that whole boards can be compared as
    // one string.
    static std::string terrains() {
        std::string out;
        for (auto &tile : Level::sortedTileList())
            out += tile->getTerrain().key.substr(0, 2);
        return out;
    }

    test::Board board;
    // Built after the board and before the fixture's constructor body registers its kinds, so it
    // sees the real ones. Members are destroyed in reverse, so it also cleans up while the board
    // still exists.
    LentTags lent{{"MODE_TEST", "FOOTMAN", "PLAYER"}};
    Ref<SavedMode> mode = vuz::make<SavedMode>();
    Ref<SavedPlayer> player = vuz::make<SavedPlayer>();
};

// Tiles are written as r * 100 + s, so 405 is (4,5). Lava has a list of its own, other terrain is
// grouped by key, and floor is not written because a tile named nowhere becomes floor.
const char *const VARIED =
    "{version:30,mode:{class:MODE_TEST,depth:3},entities:[{class:PLAYER,tile:405,SHIELD:3,INVULN:1,hp:2},"
    "{class:FOOTMAN,tile:606,BLEEDING:4,SLEEPING:2,PRAYABLE:-1},{class:FOOTMAN,tile:105},{class:LADDER,tile:409}],"
    "lava:[505,404],terrain:{void:[804],grass:[303],rock:[707,203],water:[604]}}";

TEST_F(SaveTextTest, AVariedRunIsWrittenExactlyAndReadBackToTheSameWorld) {
    varied();
    std::string text = board.world().saveToString();
    EXPECT_EQ(text, VARIED);
    // Taken before loading, since entities() and terrains() read the shared registry and tile
    // list, which then belong to the new world.
    auto before = entities();
    auto board1 = terrains();
    // Emptied so that the later comparison shows only what loading asks of the game, which is a
    // single save to file.
    board.fixture.game.calls.clear();

    Ref<World> loaded = World::load(text);
    ASSERT_EQ(World::I, loaded);
    EXPECT_NE(loaded.get(), &board.world());
    // Writing the rebuilt run again compares all that the text covers at once, including the order
    // of its entries.
    EXPECT_EQ(loaded->saveToString(), text) << "the rebuilt run writes the same text";
    EXPECT_EQ(terrains(), board1);
    auto after = entities();
    EXPECT_EQ(after.size(), 4u) << "the pebble is not saved";
    std::vector<std::string> expected(before.begin(), before.end());
    expected.erase(std::remove_if(expected.begin(), expected.end(),
                                  [](const std::string &line) {
                                      // The pebble, and the board's own warrior, which stands nowhere.
                                      return line.find("(3,6)") != std::string::npos ||
                                             line.find("none") != std::string::npos;
                                  }),
                   expected.end());
    // The two registries need not hold the entities in the same order, so both lists are sorted
    // before they are compared.
    std::sort(expected.begin(), expected.end());
    std::sort(after.begin(), after.end());
    EXPECT_EQ(after, expected);
    auto reloadedPlayer = std::dynamic_pointer_cast<SavedPlayer>(loaded->player);
    ASSERT_TRUE(reloadedPlayer);
    EXPECT_EQ(reloadedPlayer->health->getValue(), 2);
    EXPECT_EQ(std::dynamic_pointer_cast<SavedMode>(loaded->mode)->depth, 3);
    EXPECT_EQ(loaded->getState(), World::TurnState::WAITING_FOR_PLAYER);
    EXPECT_EQ(board.fixture.game.calls, std::vector<std::string>{"saveWorldToFile"});
    // Entities reach their world through this shared pointer, so it must follow the change of
    // World::I.
    EXPECT_EQ(Entity::world, loaded.get());
}

TEST_F(SaveTextTest, AnOlderTextWithoutTerrainLoadsWithLavaOnFloorAndEveryStatusKey) {
    // Three things differ from a current text: there is no terrain member, one status key is in
    // lower case, and STUNNED has no turns left. The lower-case key is read as SLEEPING, and the
    // status with 0 turns does not appear on the warrior.
    std::string text = "{version:26,mode:{class:MODE_TEST,depth:1},entities:[{class:PLAYER,tile:405,STUNNED:0,"
                       "hp:3},{class:FOOTMAN,tile:603,sleeping:2,SHIELD:1,INVULN:2,BLEEDING:3,PRAYABLE:4}],"
                       "lava:[103,204]}";
    auto loaded = World::load(text);
    EXPECT_EQ(&loaded->level->getTileAtIndex(103)->getTerrain(), &Terrain::LAVA());
    EXPECT_EQ(&loaded->level->getTileAtIndex(204)->getTerrain(), &Terrain::LAVA());
    int floors = 0;
    for (auto &tile : Level::sortedTileList())
        floors += &tile->getTerrain() == &Terrain::FLOOR();
    // The board has 79 playing tiles and two of them are lava.
    EXPECT_EQ(floors, 77);
    auto lines = entities();
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ(lines, (std::vector<std::string>{"FOOTMAN(6,3) SLEEPING=2 SHIELD=1 INVULN=2 BLEEDING=3 PRAYABLE=4",
                                               "PLAYER(4,5)"}));
}

// Both members are written even when there is nothing in them. For lava that matters, because a
// text without it is refused.
TEST_F(SaveTextTest, AnEmptyBoardWritesEmptyLavaAndTerrain) {
    board.place(player, 4, 5);
    EXPECT_EQ(board.world().saveToString(),
              "{version:30,mode:{class:MODE_TEST,depth:0},entities:[{class:PLAYER,tile:405,hp:3}],lava:[],"
              "terrain:{}}");
}

// member is a part of the message that must appear, usually the name of the offending member or
// tag.
struct BadText {
    const char *name;
    std::string text;
    const char *member;
};

class BadSaveText : public SaveTextTest, public ::testing::WithParamInterface<BadText> {};

// A list that loads without complaint, so that a case using it fails only for the fault it is
// about.
const std::string GOOD_ENTITIES = "entities:[{class:PLAYER,tile:405,hp:3}]";

TEST_P(BadSaveText, IsRefusedNamingTheMemberAndLeavesTheRunningWorldAlone) {
    // A full board, so that anything a failed load removed or left behind would show in the
    // comparisons.
    varied();
    std::string before = board.world().saveToString();
    auto registry = entities();
    World *current = World::I.get();
    std::string message = test::raised<vuz::SerializationException>([&] { World::load(GetParam().text); });
    EXPECT_NE(message.find(GetParam().member), std::string::npos) << message;
    EXPECT_EQ(World::I.get(), current);
    EXPECT_EQ(Entity::world, current);
    // A load may fail after it has made some entities. None of them may remain in the shared
    // registry.
    EXPECT_EQ(entities(), registry);
    EXPECT_EQ(board.world().saveToString(), before) << "the board, its terrain and its entities are untouched";
    // The same object must still stand on its tile; an equal text alone would not show that.
    EXPECT_EQ(board.at(4, 5)->getBlocker(), player);
}

// Some faults need more than a lookup. LADDER is a known tag but no mode, tile 1 is (0,1), which
// is in the grid but has no ground, and tile 405 is a valid place until the terrain makes it rock.
// None of these texts has a version, yet the message names the member in question, so its absence
// is not what is refused.
INSTANTIATE_TEST_SUITE_P(
    Table, BadSaveText,
    ::testing::Values(
        BadText{"unknownEntityTag",
                "{mode:{class:MODE_TEST,depth:1},entities:[{class:PLAYER,tile:405,hp:3},"
                "{class:DRAGON,tile:606}],lava:[]}",
                "DRAGON"},
        BadText{"typeNameInsteadOfTag",
                "{mode:{class:MODE_TEST,depth:1},entities:[{class:zerel::Ladder,tile:409}],lava:[]}", "zerel::Ladder"},
        BadText{"unknownModeTag", "{mode:{class:MODE_NONE}," + GOOD_ENTITIES + ",lava:[]}", "MODE_NONE"},
        BadText{"entityTagAsMode", "{mode:{class:LADDER}," + GOOD_ENTITIES + ",lava:[]}", "mode.class: LADDER"},
        BadText{"noMode", "{" + GOOD_ENTITIES + ",lava:[]}", "mode"},
        BadText{"modeMember", "{mode:{class:MODE_TEST}," + GOOD_ENTITIES + ",lava:[]}", "depth"},
        BadText{"noLava", "{mode:{class:MODE_TEST,depth:1}," + GOOD_ENTITIES + "}", "lava"},
        BadText{"lavaOffTheBoard", "{mode:{class:MODE_TEST,depth:1}," + GOOD_ENTITIES + ",lava:[1]}", "lava"},
        BadText{"noEntities", "{mode:{class:MODE_TEST,depth:1},lava:[]}", "entities"},
        BadText{"noTile", "{mode:{class:MODE_TEST,depth:1},entities:[{class:PLAYER,hp:3}],lava:[]}", "tile"},
        BadText{"noClass", "{mode:{class:MODE_TEST,depth:1},entities:[{tile:405}],lava:[]}", "entities[0].class"},
        BadText{"noHp", "{mode:{class:MODE_TEST,depth:1},entities:[{class:PLAYER,tile:405}],lava:[]}", "hp"},
        BadText{"statusNotANumber",
                "{mode:{class:MODE_TEST,depth:1},entities:[{class:PLAYER,tile:405,SHIELD:x,hp:3}],lava:[]}", "SHIELD"},
        BadText{"tileOnRock", "{mode:{class:MODE_TEST,depth:1}," + GOOD_ENTITIES + ",lava:[],terrain:{rock:[405]}}",
                "tile"},
        BadText{"unknownTerrain",
                "{mode:{class:MODE_TEST,depth:1}," + GOOD_ENTITIES + ",lava:[],terrain:{marble:[303]}}", "marble"},
        BadText{"noPlayer", "{mode:{class:MODE_TEST,depth:1},entities:[{class:FOOTMAN,tile:606}],lava:[]}", "PLAYER"},
        BadText{"notAnObject", "[1,2]", "not an object"}, BadText{"unparsable", "{mode:{class:MODE_TEST", "Error"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(SaveTextTest, AKindWithoutATagIsNotWrittenAndNeitherIsAnEntityOffTheBoard) {
    board.place(player, 4, 5);
    class Stranger : public test::TestMonster {};
    // A monster standing on the board belongs to the run, so its missing tag stops the save with
    // an exception, unlike the pebble's.
    board.place(vuz::make<Stranger>(), 6, 6);
    std::string message = test::raised<vuz::SerializationException>([&] { board.world().saveToString(); });
    EXPECT_NE(message.find("No save tag for"), std::string::npos) << message;
    // Never placed on the board. An entity is saved by its tile, so writing it directly raises an
    // exception.
    auto loose = vuz::make<SavedMonster>();
    EXPECT_EQ(test::raised<vuz::RuntimeException>([&] { loose->write(J::json()); }), "write entity with no tile");
}

TEST_F(SaveTextTest, UnknownTagsAreLoggedAndGiveNoKind) {
    EXPECT_EQ(J::get("DRAGON"), nullptr);
    EXPECT_EQ(J::create("DRAGON"), nullptr);
    // LADDER is one of the engine's own tags and is found without being lent.
    EXPECT_EQ(J::get("LADDER"), vuz::Class::of<Ladder>());
    auto errors = board.fixture.lines("error");
    EXPECT_NE(std::find(errors.begin(), errors.end(), "STATIC: missing value for key: DRAGON"), errors.end());
}

// The warrior with his kit and the demons as the game makes them, in a mode that gives the run's upgrades back
// through the player's restore hook.
class KitMode : public test::FakeMode {
public:
    void write(vuz::Json &json) override {
        Mode::write(json);
        json.writeValue("depth", vuz::Value(depth));
    }
    void read(vuz::Json &, const Ref<vuz::JsonValue> &value) override { depth = J::requireInt(*value, "depth"); }
    void restoreUpgrades(Player &player) override {
        calls.push_back("restoreUpgrades");
        // An empty std::function throws when it is called, so the hook is checked first; one of
        // the damaged runs clears it on purpose.
        if (upgrades) upgrades(player);
    }
    void restore(World *) override { calls.push_back("restore"); }
    int32_t depth = 4;
    // The run's upgrades, given again to a warrior read back.
    static inline std::function<void(Player &)> upgrades;
};

class RunSaveTest : public ::testing::Test {
protected:
    // The player's kit hook is replaced here; kit took the old one when the members were
    // initialised. The upgrades are set before any world is saved or loaded, as a warrior read
    // back is given them again.
    RunSaveTest() {
        J::add<KitMode>("MODE_TEST");
        J::add<test::TestPlayer>("PLAYER");
        Player::giveKit = WarriorKit::give;
        // The run's one upgrade: the regeneration streak.
        KitMode::upgrades = [](Player &p) { p.addIntrinsic(vuz::make<Passives::RegenerationPassive>()); };
        board.world().mode = mode;
    }
    // Both hooks are static and would otherwise still act in the tests that follow.
    ~RunSaveTest() override {
        Player::giveKit = kit;
        KitMode::upgrades = nullptr;
    }

    // Mid-run: the warrior hurt, tired, carrying the fleece, his spear thrown, the buckler cooling down, a
    // regeneration streak used up on this level, a swift leap last turn, a bonus turn pending after two kills;
    // the four demons (the demolitionist and the wizard cooling down), a lit bomb, an altar, a ladder.
    void midRun() {
        Player &p = player();
        board.place(board.player, 4, 5);
        p.tavrinoify();
        // Given through the same function that loading uses, so the saved and the restored warrior
        // get their upgrade the same way.
        KitMode::upgrades(p);
        p.consecutiveKillTurns->setValue(2);
        p.health->setValue(1);
        p.energy->setValue(40);
        p.gainFleece();
        // Moving the spear onto a tile takes it out of the warrior's hands, and the text then
        // tells where it lies: spearTile:408.
        p.spear->setAndMoveToTile(board.at(4, 8));
        p.shield->resource->setValue(3);
        p.didSwiftLeapLastTurn = true;
        p.bonusTurn = true;
        p.monstersKilledThisTurn = 2;
        // Kept so that its picture can be compared with that of the demon which replaces it after
        // loading.
        demolisher = TavrinoDemon::createBomb(board.at(6, 6));
        cooling(*demolisher, 2);
        TavrinoDemon::createSword(board.at(2, 4))->addStatus(Status::Type::STUNNED, 2);
        TavrinoDemon::createBow(board.at(1, 6));
        cooling(*TavrinoDemon::createWizard(board.at(7, 3)), 1);
        board.place(vuz::make<Bomb>(), 5, 4);
        auto altar = board.place(vuz::make<Altar>(), 3, 7);
        altar->seed = 77;
        altar->setPrayable();
        board.place(vuz::make<Ladder>(), 4, 9);
        // Last: held back until the next level, its streak off the bar.
        p.deactivateUntilNextLevel(p.intrinsicKillPassives.items[p.intrinsicKillPassives.size - 1]);
        board.at(4, 4)->setTerrain(Terrain::LAVA());
    }
    // The turns and the look are separate, so both are set. The text holds only the turns, and
    // loading has to restore the look from them.
    static void cooling(TavrinoDemon &demon, int32_t turns) {
        demon.mind->abilities.front()->remainingCooldown = turns;
        demon.setGraphicCooldown(true);
    }
    Player &player() { return *World::I->player; }

    const std::function<void(Player &)> kit = Player::giveKit;
    test::Board board;
    LentTags lent{{"MODE_TEST", "PLAYER"}};
    Ref<KitMode> mode = vuz::make<KitMode>();
    Ref<TavrinoDemon> demolisher;
};

// Members at their usual value are left out: the bowman has neither a cool-down nor a status and
// is written with class and tile alone. The spelling of the tags is part of the format and must
// not be changed.
const char *const MID_RUN =
    "{version:30,mode:{class:MODE_TEST,depth:4},entities:[{class:PLAYER,tile:405,hp:1,energy:40,fleece:true,"
    "spearTile:408,bash_cd:3,consec:2,swift:true,regen_used:true,kills_this_turn:2,bonus_turn:true},"
    "{class:DEMOLISHER,tile:606,cd:2},{class:FOOTMAN,tile:204,STUNNED:2},{class:BOWMAN,tile:106},"
    "{class:WIZARD,tile:703,cd:1},{class:BOMB,tile:504},{class:ALTER,tile:307,PRAYABLE:-1,seed:77},"
    "{class:LADDER,tile:409}],lava:[404],terrain:{}}";

TEST_F(RunSaveTest, AMidRunWorldReadsBackToTheSameWorld) {
    midRun();
    std::string text = board.world().saveToString();
    EXPECT_EQ(text, MID_RUN);

    Ref<World> loaded = World::load(text);
    ASSERT_EQ(World::I, loaded);
    EXPECT_EQ(loaded->saveToString(), text);
    auto &calls = std::dynamic_pointer_cast<KitMode>(loaded->mode)->calls;
    // The upgrades come first and the mode's own restore afterwards; the used-up streak can only
    // be marked on a warrior who already has it.
    EXPECT_EQ(calls, (std::vector<std::string>{"restoreUpgrades", "restore"}));
    Player &p = player();
    EXPECT_EQ(p.health->getValue(), 1);
    EXPECT_EQ(p.energy->getValue(), 40);
    EXPECT_TRUE(p.hasFleece);
    ASSERT_TRUE(p.spear && p.shield && p.sandals);
    // A thrown spear still belongs to the kit but has no owner while it lies on the board.
    EXPECT_EQ(p.spear->owner, nullptr);
    EXPECT_EQ(test::Board::where(*p.spear), "(4,8)");
    EXPECT_FALSE(p.hasSpear());
    EXPECT_EQ(p.shield->resource->getValue(), 3);
    EXPECT_EQ(p.consecutiveKillTurns->getValue(), 2);
    ASSERT_NE(p.depthPassive, nullptr);
    EXPECT_EQ(p.passives.size, 1) << "the stab only: the streak waits for the next level";
    EXPECT_TRUE(p.didSwiftLeapLastTurn);
    EXPECT_TRUE(p.bonusTurn);
    EXPECT_EQ(p.monstersKilledThisTurn, 2);
    EXPECT_EQ(loaded->getState(), World::TurnState::WAITING_FOR_PLAYER);
    // The demons are awake; the cooling ones look it.
    int demons = 0;
    // The registry of minds is shared too. Exactly four show that those of the old world are gone
    // and the new ones were entered once.
    Mind::M.each([&](const Ref<Mind> &mind) {
        demons++;
        EXPECT_FALSE(mind->sleeping);
    });
    EXPECT_EQ(demons, 4);
    auto back = std::dynamic_pointer_cast<TavrinoDemon>(loaded->level->getTileAtIndex(606)->getBlocker());
    ASSERT_TRUE(back);
    // Both pictures are the cooling one, although the text says only cd:2.
    EXPECT_EQ(back->graphic->getTextureString(), demolisher->graphic->getTextureString());
    EXPECT_EQ(back->mind->abilities.front()->remainingCooldown, 2);
    auto altar = std::dynamic_pointer_cast<Altar>(loaded->level->getTileAtIndex(307)->getBlocker());
    ASSERT_TRUE(altar);
    EXPECT_EQ(altar->seed, 77);
}

// A thrown spear lies pointing the way it flew; a restore shows it so again.
TEST_F(RunSaveTest, AThrownSpearKeepsItsDirection) {
    midRun();
    // The angle is written only when there is one to keep; the run above has no spearAngle. The
    // value 210.5 has an exact float form, so it can be compared without a tolerance.
    player().spear->graphic->sprite->setRotation(210.5f);
    std::string text = board.world().saveToString();
    EXPECT_NE(text.find("spearTile:408,spearAngle:210.5,"), std::string::npos) << text;
    World::load(text);
    EXPECT_EQ(player().spear->graphic->sprite->getRotation(), 210.5f);
    EXPECT_EQ(World::I->saveToString(), text);
}

TEST_F(RunSaveTest, AFreshWarriorWritesOnlyHisHealthAndEnergyAndHoldsHisKitWhenRead) {
    // The run's one upgrade: the spear became the staff, whose beam has a cool-down.
    KitMode::upgrades = [](Player &p) { std::static_pointer_cast<Spear>(p.spear)->upgradeBeam(); };
    board.place(board.player, 4, 5);
    player().tavrinoify();
    KitMode::upgrades(player());
    // The upgraded spear's cool-down is saved as beam_cd, the one member here besides health and
    // energy.
    player().spear->resource->setValue(1);
    std::string text = board.world().saveToString();
    EXPECT_EQ(text, "{version:30,mode:{class:MODE_TEST,depth:4},entities:[{class:PLAYER,tile:405,hp:3,energy:100,"
                    "beam_cd:1}],lava:[],terrain:{}}");
    auto loaded = World::load(text);
    EXPECT_TRUE(player().hasSpear());
    // The text does not mention the staff. The spear turns into it through the mode's hook, and
    // its cool-down is set on the result.
    EXPECT_EQ(player().spear->key, "STAFF");
    EXPECT_EQ(player().spear->resource->getValue(), 1);
    EXPECT_EQ(player().consecPassive, nullptr);
    EXPECT_EQ(loaded->saveToString(), text);
}

struct DamagedRun {
    const char *name;
    // The first occurrence of from is replaced by to, so from must be long enough to hit the
    // intended entry.
    std::string from, to;
    const char *member;
};

class DamagedRunText : public RunSaveTest, public ::testing::WithParamInterface<DamagedRun> {};

TEST_P(DamagedRunText, IsRefusedNamingTheMemberAndLeavesTheRunningWorldAlone) {
    midRun();
    std::string text = board.world().saveToString();
    auto at = text.find(GetParam().from);
    // Should the format change so that from no longer occurs, the case stops here instead of
    // loading an undamaged text.
    ASSERT_NE(at, std::string::npos) << GetParam().from;
    std::string damaged = text.substr(0, at) + GetParam().to + text.substr(at + GetParam().from.size());
    // This text stays as it is. Without the hook the warrior read back has no streak, so
    // regen_used refers to something he does not have.
    if (std::string(GetParam().name) == "noStreak") KitMode::upgrades = nullptr;
    World *current = World::I.get();
    std::string message = test::raised<vuz::SerializationException>([&] { World::load(damaged); });
    EXPECT_NE(message.find(GetParam().member), std::string::npos) << message;
    EXPECT_EQ(World::I.get(), current);
    // The running world writes the same text as before, so the failed load has changed nothing
    // that is saved.
    EXPECT_EQ(board.world().saveToString(), text);
}

// Health must lie between 1 and his 3 hearts, so 0 and 4 are the nearest refused values. The
// number 4294967298 is 2 to the power of 32 plus 2: cut to 32 bits it would pass as a valid 2.
// Tile 1299 would be column 12, row 99, and tile 606 is already taken by the demolitionist when
// the bomb is read.
INSTANTIATE_TEST_SUITE_P(
    Table, DamagedRunText,
    ::testing::Values(
        DamagedRun{"noEnergy", "energy:40,", "", "energy"}, DamagedRun{"hpNotANumber", "hp:1", "hp:one", "hp"},
        DamagedRun{"hpNegative", "hp:1", "hp:-100", "hp"}, DamagedRun{"hpNone", "hp:1", "hp:0", "hp"},
        DamagedRun{"hpAboveHisHearts", "hp:1", "hp:4", "hp"}, DamagedRun{"hpHuge", "hp:1", "hp:99999999", "hp"},
        DamagedRun{"hpPast32Bits", "hp:1", "hp:4294967298", "hp"},
        DamagedRun{"spearOffTheBoard", "spearTile:408", "spearTile:1299", "spearTile"},
        DamagedRun{"spearNegative", "spearTile:408", "spearTile:-5", "spearTile"},
        DamagedRun{"cooldownNotANumber", "bash_cd:3", "bash_cd:[3]", "bash_cd"},
        DamagedRun{"noStreak", "regen_used:true", "regen_used:true", "regen_used"},
        DamagedRun{"demonCooldown", "cd:2", "cd:soon", "cd"}, DamagedRun{"altarWithoutSeed", ",seed:77", "", "seed"},
        DamagedRun{"modeMember", "depth:4", "deep:4", "depth"},
        DamagedRun{"bombTileTaken", "BOMB,tile:504", "BOMB,tile:606", "tile"}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace zerel
