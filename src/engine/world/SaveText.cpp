/*
 * Turns a run in progress into JSON text and builds a run back from such text. Writing walks the
 * mode, the entity registry and Level's tile list, and tags the mode and each saved entity with
 * its class, so that reading can construct the same kind before it reads its own members. Reading
 * has to work on shared state, because the current world, the registries, the board and the path
 * finder are reached through statics. RunState therefore holds the previous run while build fills
 * a new World; a failure in the build puts that run back, while success drops it, saves and gives
 * the player the turn.
 */
#include "engine/world/SaveText.h"

#include <algorithm>
#include <vector>

#include "engine/Mode.h"
#include "engine/PathFinder.h"
#include "engine/ZerelGame.h"
#include "engine/ability/Ability.h"
#include "engine/ai/Mind.h"
#include "engine/entity/Entity.h"
#include "engine/entity/Item.h"
#include "engine/entity/Player.h"
#include "engine/tile/Terrain.h"
#include "engine/tile/Tile.h"
#include "engine/world/J.h"
#include "engine/world/Level.h"
#include "engine/world/World.h"
#include "vuz/utils/Json.h"
#include "vuz/utils/JsonReader.h"
#include "vuz/utils/JsonValue.h"
#include "vuz/utils/SerializationException.h"
#include "vuz/utils/StringWriter.h"
#include "vuz/utils/Text.h"

namespace zerel {

using vuz::Ref;
using vuz::SerializationException;

namespace {

// Opens the object of a tagged kind (as the named member, or an array element) with its "class" member.
void writeKindStart(vuz::Json &json, const vuz::Object &object, const char *name = nullptr) {
    std::string tag = J::tagOf(object);
    // Checked before the object is opened. The caller writes the remaining members after the tag
    // and must close the object itself.
    if (tag.empty()) throw SerializationException("No save tag for " + vuz::Class::of(object)->getName());
    if (name)
        json.writeObjectStart(name);
    else
        json.writeObjectStart();
    json.writeValue("class", vuz::Value(tag));
}

// Terrains are compared by address, so a tile matches only the very same Terrain object. With lava
// on tiles 12 and 13 this writes "lava" as [12,13], in the order of the tile list.
void writeIndexes(vuz::Json &json, const std::string &name, Terrain &terrain) {
    json.writeArrayStart(name);
    for (auto &tile : Level::sortedTileList())
        if (&tile->getTerrain() == &terrain) json.writeValue(vuz::Value(tile->getIndex()));
    json.writeArrayEnd();
}

// Lets write leave out terrains with no tile on the board, so no empty arrays appear under
// "terrain".
bool hasTerrain(Terrain &terrain) {
    auto &tiles = Level::sortedTileList();
    return std::any_of(tiles.begin(), tiles.end(),
                       [&](const Ref<Tile> &tile) { return &tile->getTerrain() == &terrain; });
}

// Everything of a run that lives outside the world object: the current world, the registries, the statics the
// entities and abilities reach their world through, and the board the path finder searches.
struct RunState {
    Ref<World> current;
    std::vector<Ref<Entity>> entities;
    std::vector<Ref<Mind>> minds;
    // The World constructor points both statics at the new world, so their old values are kept
    // here.
    World *entityWorld, *abilityWorld;
    std::vector<Ref<Tile>> board;

    // Must run before the new World is made, because that constructor clears both registries. The
    // entities and minds are copied, not removed.
    static RunState takeAside() {
        RunState state{World::I, {}, {}, Entity::world, Ability::world, {}};
        Entity::M.each([&](const Ref<Entity> &entity) { state.entities.push_back(entity); });
        Mind::M.each([&](const Ref<Mind> &mind) { state.minds.push_back(mind); });
        // Swapping with the still empty vector moves the tiles out and leaves the static list
        // empty for the new level.
        state.board.swap(Level::sortedTileList());
        return state;
    }
    void putBack() {
        // The registries may hold objects of the failed build, so they are emptied before the old
        // ones return in the order they were visited.
        Entity::M.clear();
        Mind::M.clear();
        for (auto &entity : entities)
            Entity::M.add(entity);
        for (auto &mind : minds)
            Mind::M.add(mind);
        Entity::world = entityWorld;
        Ability::world = abilityWorld;
        // The swap also moves any tiles of the failed build into this state, which releases them
        // when it is destroyed.
        Level::sortedTileList().swap(board);
        // Has to follow the swap, so that the path finder is given the restored tiles.
        PathFinder::INSTANCE().setTiles(Level::sortedTileList());
        World::I = current;
    }
};

// A new object of the tagged kind named by the node's "class" member, which must be a T.
template <class T> Ref<T> construct(const vuz::JsonValue &node, const std::string &member) {
    if (!node.isObject()) throw SerializationException("Member " + member + " is not an object");
    auto tagNode = node.get("class");
    if (!tagNode || !tagNode->isString()) throw SerializationException("Missing member: " + member + ".class");
    std::string tag = tagNode->asString().value_or("");
    // The cast gives null both when nothing was created and when the tag names a kind that is not
    // a T, such as an entity's tag under "mode"; both end in the same error.
    auto made = std::dynamic_pointer_cast<T>(J::create(tag));
    if (!made) throw SerializationException("Unknown class tag in member " + member + ".class: " + tag);
    return made;
}

// The returned reference points into the parsed tree, so it is valid only while the root is alive.
const vuz::JsonValue &requireArray(const vuz::JsonValue &root, const std::string &member) {
    auto node = root.get(member);
    if (!node) throw SerializationException("Missing member: " + member);
    if (!node->isArray()) throw SerializationException("Member " + member + " is not an array");
    return *node;
}

// The playing tiles listed by index in the array.
std::vector<Tile *> tilesOf(Level &level, const vuz::JsonValue &array, const std::string &member) {
    // The whole array is resolved before the caller changes a tile, so an index that is refused
    // leaves that array's tiles unchanged.
    std::vector<Tile *> tiles;
    for (auto item = array.child(); item; item = item->next())
        tiles.push_back(J::requireTile(level, *item, member));
    return tiles;
}

// Ignores case and gives null for an unknown key, which readBoard turns into an error.
Terrain *terrainOf(const std::string &key) {
    for (Terrain *terrain : Terrain::values())
        if (vuz::equalsIgnoreCase(terrain->key, key)) return terrain;
    return nullptr;
}

// "lava" is required, even if empty, while "terrain" may be absent. Tiles listed in neither keep
// the terrain the level was created with.
void readBoard(World &world, const vuz::JsonValue &root) {
    Level &level = *world.level;
    for (Tile *tile : tilesOf(level, requireArray(root, "lava"), "lava"))
        tile->setTerrain(Terrain::LAVA());
    auto terrains = root.get("terrain");
    if (!terrains) return;
    if (!terrains->isObject()) throw SerializationException("Member terrain is not an object");
    for (auto kind = terrains->child(); kind; kind = kind->next()) {
        std::string key(kind->name().value_or(""));
        Terrain *terrain = terrainOf(key);
        if (!terrain) throw SerializationException("Unknown terrain in member terrain: " + key);
        if (!kind->isArray()) throw SerializationException("Member terrain." + key + " is not an array");
        for (Tile *tile : tilesOf(level, *kind, "terrain." + key))
            tile->setTerrain(*terrain);
    }
}

void readEntities(World &world, const vuz::JsonValue &root) {
    const vuz::JsonValue &entities = requireArray(root, "entities");
    int32_t i = 0;
    for (auto node = entities.child(); node; node = node->next(), i++) {
        // Counted from 0, so a failure in the third entity is traced as entities[2].
        std::string member = "entities[" + vuz::toText(i) + "]";
        auto entity = construct<Entity>(*node, member);
        try {
            entity->read(J::json(), node);
        } catch (SerializationException &e) {
            e.addTrace(member);
            throw;
        }
        // The first player read becomes the world's player; a later one does not replace it.
        if (auto player = std::dynamic_pointer_cast<Player>(entity); player && !world.player) world.player = player;
    }
    if (!world.player) throw SerializationException("Missing member: entities (no PLAYER)");
}

// The order matters: the mode is read while the world has no level or player yet, so whatever it
// needs from them belongs in restore, which runs last.
void build(World &world, const vuz::JsonValue &root) {
    auto modeNode = root.get("mode");
    if (!modeNode) throw SerializationException("Missing member: mode");
    world.mode = construct<Mode>(*modeNode, "mode");
    try {
        world.mode->read(J::json(), modeNode);
    } catch (SerializationException &e) {
        e.addTrace("mode");
        throw;
    }
    world.level = Level::createAndSetLayout(&world, nullptr);
    readBoard(world, root);
    readEntities(world, root);
    // The monsters' distance map first: the mode's restore may ask about the board.
    world.player->updateMonsterDistMap();
    world.mode->restore(&world);
}

} // namespace

std::string SaveText::write(World &world) {
    if (!world.mode) throw SerializationException("Missing member: mode (the world has no mode)");
    vuz::Json &json = J::json();
    auto text = vuz::make<vuz::StringWriter>();
    // The JSON writer is shared, so it is pointed at a fresh buffer for each save.
    json.setWriter(text);
    json.writeObjectStart();
    json.writeValue("version", vuz::Value(ZerelGame::VERSION));

    writeKindStart(json, *world.mode, "mode");
    world.mode->write(json);
    json.writeObjectEnd();

    json.writeArrayStart("entities");
    Entity::M.each([&](const Ref<Entity> &entity) {
        if (!entity->hasTile() || dynamic_cast<Item *>(entity.get())) return;
        writeKindStart(json, *entity);
        entity->write(json);
        json.writeObjectEnd();
    });
    json.writeArrayEnd();

    // Written even when no tile is lava, because readBoard refuses a text without this member.
    writeIndexes(json, "lava", Terrain::LAVA());
    json.writeObjectStart("terrain");
    for (Terrain *terrain : Terrain::values())
        if (terrain != &Terrain::FLOOR() && terrain != &Terrain::LAVA() && hasTerrain(*terrain))
            writeIndexes(json, terrain->key, *terrain);
    json.writeObjectEnd();

    json.writeObjectEnd();
    return text->toString();
}

Ref<World> SaveText::read(const std::string &text) {
    Ref<vuz::JsonValue> root = vuz::JsonReader().parse(text);
    if (!root || !root->isObject()) throw SerializationException("The save text is not an object");
    // Taken only after the text has parsed as an object, so malformed text fails with nothing to
    // put back.
    RunState previous = RunState::takeAside();
    Ref<World> world;
    try {
        world = vuz::make<World>();
        // The mode and the entities are made while the new world is the current one, as they expect.
        World::I = world;
        try {
            build(*world, *root);
        } catch (SerializationException &) {
            // Passed on unchanged, so the member trace is kept; other standard exceptions are
            // wrapped below with their cause.
            throw;
        } catch (const std::exception &e) {
            throw SerializationException(std::string("Error reading save text: ") + e.what(), std::current_exception());
        }
    } catch (...) {
        // Nothing of the half-built run survives; the previous one comes back untouched.
        Entity::M.clear();
        Mind::M.clear();
        World::I = nullptr;
        // The world is null when its constructor threw. Otherwise its links to the player, mode
        // and level are cut before it is let go.
        if (world) {
            world->player = nullptr;
            world->mode = nullptr;
            world->level = nullptr;
            world = nullptr;
        }
        previous.putBack();
        throw;
    }
    // The previous run is released here, outside the try, so nothing after this point can bring it
    // back.
    previous = RunState{};
    world->game->saveWorldToFile();
    // The turn is still RESET until this call, which also starts the player's turn and so relies
    // on the player that readEntities made sure of.
    world->setState(World::TurnState::WAITING_FOR_PLAYER);
    return world;
}

} // namespace zerel
