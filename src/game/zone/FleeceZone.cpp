/*
 * Generates a level in one try that may fail, and decides what its altar offers. A try places the
 * start, the altar or portal, lakes, the ladder and monsters, then checks that the goals can be
 * reached from the start. The altar's offers are drawn separately from its own seed, filtered by
 * what the run has taken, its depth and what is unlocked, and filled up with the least offered
 * choices. Offer counts live in choicesPassed: recordChoicesOffered raises them, and the
 * comparator reads them back when fillers are sorted.
 */
#include "game/zone/FleeceZone.h"

#include <algorithm>

#include "engine/HUD/Resource.h"
#include "engine/ai/Mind.h"
#include "engine/common/L.h"
#include "engine/common/T.h"
#include "engine/component/Mortality.h"
#include "engine/entity/Ladder.h"
#include "engine/entity/Monster.h"
#include "engine/entity/Player.h"
#include "engine/tile/Tile.h"
#include "engine/world/Level.h"
#include "engine/world/LevelLayout.h"
#include "engine/world/World.h"
#include "game/features/Altar.h"
#include "game/features/Fleece.h"
#include "game/features/Portal.h"
#include "game/upgrades/Choice.h"
#include "game/upgrades/God.h"
#include "game/zone/Demons.h"
#include "vuz/math/MathUtils.h"
#include "vuz/math/RandomXS128.h"

namespace zerel {

namespace {

using TileList = std::vector<vuz::Ref<Tile>>;

// Tiles are compared by pointer. The rest keep their order, and tiles of gone that are not in from
// are ignored.
void removeAll(TileList &from, const TileList &gone) {
    from.erase(
        std::remove_if(from.begin(), from.end(),
                       [&](const vuz::Ref<Tile> &t) { return std::find(gone.begin(), gone.end(), t) != gone.end(); }),
        from.end());
}

void removeWithNeighbours(TileList &from, const vuz::Ref<Tile> &tile) {
    TileList gone = tile->getNeighbours();
    gone.push_back(tile);
    removeAll(from, gone);
}

} // namespace

int FleeceZone::ChoiceComparator::compare(const vuz::Ref<Choice> &a, const vuz::Ref<Choice> &b) const {
    // Negative when a was offered less often than b, which sorts it first.
    return hz->offerCount(a) - hz->offerCount(b);
}

bool FleeceZone::attemptGeneration() {
    world->level = Level::createAndSetLayout(world, baseLayout().get());
    Level &level = *world->level;
    auto spawn = addSpawn(level);
    auto altarTile = addAltar(level.availableTiles);
    level.addLakes(4, 5, primaryFlyable());
    // Must be set before the monsters are added: addRandomMonster looks for a path to exitTile to
    // choose the kind.
    exitTile = addLadder(level);
    addMonsters(level.availableTiles);
    // A missing altar or fleece tile fails the try, so the zone tries again.
    if (!altarTile || !level.hasWalkablePath(spawn, exitTile) || !level.hasWalkablePath(spawn, altarTile)) return false;
    if (fleeceTile && !level.hasWalkablePath(spawn, fleeceTile)) return false;
    // Only the fleece depth needs a fleece tile; at other depths a null one is normal.
    return !(depth == FLEECE_DEPTH && !fleeceTile);
}

vuz::Ref<Tile> FleeceZone::addSpawn(Level &level) {
    level.clearTile(level.startTile);
    return level.startTile;
}

vuz::Ref<Tile> FleeceZone::addLadder(Level &level) {
    auto exit = level.exitTile;
    level.clearTile(exit);
    currentLadder = vuz::make<Ladder>();
    currentLadder->setAndMoveToTile(exit.get());
    return exit;
}

vuz::Ref<Tile> FleeceZone::addAltar(TileList &tiles) {
    // Dropped first, so on a portal level recordChoicesOffered finds no altar and counts nothing.
    currentAltar = nullptr;
    Level &level = *world->level;
    // A copy, so the distance limits below bind only the altar and the fleece; monsters may still
    // use those tiles.
    TileList candidates = tiles;
    removeAll(candidates, T::getTilesInsideRange(level.startTile, 0, 5));
    removeAll(candidates, T::getTilesInsideRange(level.exitTile, 0, 3));
    auto altarTile = T::getRandomTileFromList(candidates);
    fleeceTile = nullptr;
    if (!altarTile) return nullptr;
    // Taken from the shared list, so no monster is placed on the altar or right beside it.
    removeWithNeighbours(tiles, altarTile);
    if (depth <= LAST_ALTAR_DEPTH) {
        currentAltar = makeAltar(altarTile.get());
        L::debug(this, "Altar has interactions: " + currentAltar->interactions.toString());
    } else {
        vuz::make<Portal>()->setAndMoveToTile(altarTile.get());
    }
    if (depth == FLEECE_DEPTH) {
        // The candidates already leave out the surroundings of start and exit; now those of the
        // portal go too, which keeps the fleece apart from all three.
        removeAll(candidates, T::getTilesInsideRange(altarTile, 0, 3));
        fleeceTile = T::getRandomTileFromList(candidates);
        if (fleeceTile) {
            removeWithNeighbours(tiles, fleeceTile);
            vuz::make<Fleece>()->setAndMoveToTile(fleeceTile.get());
        }
    }
    return altarTile;
}

vuz::Ref<Altar> FleeceZone::makeAltar(Tile *tile) {
    auto altar = vuz::make<Altar>();
    altar->setAndMoveToTile(tile);
    // createChoices reads both god and seed, so they are filled in before the altar becomes
    // prayable.
    altar->god = &pickGod();
    altar->seed = vuz::MathUtils::random_().nextInt();
    altar->setPrayable();
    return altar;
}

void FleeceZone::addMonsters(TileList &tiles) {
    // Depth 1 gives 7 / 10 + 2 = 2 monsters, depth 10 gives 9, and from depth 50 on it stays at
    // 37.
    int32_t n = std::min(depth, 50) * 7 / 10 + 2;
    Level &level = *world->level;
    Tile *start = level.startTile.get();
    auto near = T::getRandomTileFromList(start->getNeighbours());
    int32_t placed = 0;
    while (placed < n) {
        auto tile = T::removeRandomTileFromList(tiles);
        if (!tile) break;
        auto monster = addRandomMonster(tile.get(), placed);
        // A monster that could target the start, or the one neighbour drawn above, is freed again.
        // It has to stand on its tile for the question to make sense, so it is created first. The
        // index stays the same for the next tile, and the loop stops early when the tiles run out.
        if (monster->mind &&
            (monster->mind->canTargetTile(start) || (near && monster->mind->canTargetTile(near.get()))))
            monster->free();
        else
            placed++;
    }
}

vuz::Ref<Monster> FleeceZone::addRandomMonster(Tile *tile, int32_t index) {
    auto self = std::static_pointer_cast<Tile>(tile->shared_from_this());
    return Demons::create(monsterKind(world->level->hasWalkablePath(self, exitTile), index), tile);
}

// Picks from a repeating table by index, so the mix is fixed rather than random up to depth 38.
// The footmen's share on connected tiles falls from 2 in 5 to 3 in 9 to 1 in 4, and after that
// follows the line below.
Demons::Kind FleeceZone::monsterKind(bool connected, int32_t index) {
    using Kind = Demons::Kind;
    // Only ranged kinds on tiles cut off from the exit.
    if (!connected) {
        static constexpr Kind cutOff[] = {Kind::ARCHER, Kind::ARCHER, Kind::DEMOLITIONIST, Kind::DEMOLITIONIST,
                                          Kind::WIZARD};
        return cutOff[index % 5];
    }
    if (depth <= 16) {
        static constexpr Kind shallow[] = {Kind::FOOTMAN, Kind::ARCHER, Kind::DEMOLITIONIST, Kind::FOOTMAN,
                                           Kind::WIZARD};
        return shallow[index % 5];
    }
    if (depth <= 27) {
        static constexpr Kind deeper[] = {Kind::FOOTMAN,       Kind::ARCHER,  Kind::DEMOLITIONIST,
                                          Kind::WIZARD,        Kind::FOOTMAN, Kind::ARCHER,
                                          Kind::DEMOLITIONIST, Kind::WIZARD,  Kind::FOOTMAN};
        return deeper[index % 9];
    }
    if (depth <= 38) return static_cast<Kind>(index % 4);
    // Footmen thin out along a line that reaches 0 at depth 71.
    float r = vuz::MathUtils::random();
    // Depth 39 gives about 0.242, close to the 1 in 4 before it, and depth 55 about 0.121. Beyond
    // depth 71 the value is negative.
    float threshold = static_cast<float>(depth) * -0.0075757578f + 0.5378788f;
    if (r < threshold) return Kind::FOOTMAN;
    static constexpr Kind ranged[] = {Kind::ARCHER, Kind::DEMOLITIONIST, Kind::WIZARD};
    // The index still picks the ranged kind: a fifth monster, index 4, that is no footman becomes
    // a demolitionist.
    return ranged[index % 3];
}

int32_t FleeceZone::maxHealth() {
    // Without a player, or with one lacking this kind of mortality or a health resource, the
    // result is 0, which createChoices treats as low health.
    auto *mortality = world->player ? dynamic_cast<PlayerMortality *>(world->player->mortality.get()) : nullptr;
    return mortality && mortality->health ? mortality->health->getMax() : 0;
}

God &FleeceZone::pickGod() {
    switch (depth) {
    case 4:
        return God::artemis();
    case 6:
        return God::zeus();
    case 8:
        return God::athena();
    case 10:
        return God::hermes();
    default:
        return God::filler();
    }
}

// Reseeds the shared generator, so draws made afterwards continue from the altar's seed. The same
// seed gives the same offers only while depth, taken choices, unlocks and offer counts are also
// the same.
void FleeceZone::createChoices(Altar &altar) {
    vuz::MathUtils::random_().setSeed(static_cast<int64_t>(altar.seed));
    altar.addChoice(Choice::restoration());
    if (maxHealth() < 8) altar.addChoice(Choice::fortitude());
    God *god = altar.god;
    int32_t fillers = 0;
    if (!god || god == &God::filler()) {
        fillers = 3;
    } else if (god == &God::zeus() || god == &God::hermes() || god == &God::artemis() || god == &God::athena()) {
        int32_t added = 0;
        for (auto &choice : god->getChoices())
            if (!isChoiceHidden(*choice)) {
                altar.addChoice(choice);
                added++;
            }
        // Artemis and Athena are topped up to three: if one of three choices is hidden, added is 2
        // and one filler follows. Zeus and Hermes get no fillers, however many of their choices
        // are hidden.
        if (god == &God::artemis() || god == &God::athena()) fillers = 3 - added;
    }
    if (fillers > 0) addFillers(altar, fillers);
}

void FleeceZone::createDebugChoices(Altar &altar) {
    // No filter here: taken, locked and conflicting choices are added as well.
    for (auto &choice : Choice::values())
        altar.addChoice(choice);
}

void FleeceZone::addFillers(Altar &altar, int32_t count) {
    utility::Array<vuz::Ref<Choice>> candidates;
    for (auto &type : God::filler().getChoiceTypes()) {
        auto choice = Choice::of(type);
        if (choice && !isChoiceHidden(*choice)) candidates.add(choice);
    }
    // Shuffling comes first so that choices with equal counts can change places; after the sort it
    // would undo the order. With counts 2, 0, 1, 0 and three wanted, both zeros and the 1 are
    // added.
    candidates.shuffle();
    candidates.sort(choiceComparator);
    for (int32_t i = 0; i < count && i < candidates.size; i++)
        altar.addChoice(candidates.items[i]);
}

void FleeceZone::recordChoicesOffered() {
    if (!currentAltar) return;
    for (int32_t i = 0; i < currentAltar->interactions.size; i++) {
        // Interactions that are not choices give null here and are not counted.
        auto choice = std::dynamic_pointer_cast<Choice>(currentAltar->interactions.items[i]);
        if (choice && !choice->isDisabled()) incChoiceOffered(choice);
    }
}

bool FleeceZone::isChoiceTypeTaken(std::type_index type) {
    auto registered = Choice::of(type);
    // A type without a registered choice counts as not taken: as a requirement it keeps a choice
    // hidden, as a conflict it has no effect.
    return registered && choicesTaken.contains(registered, true);
}

bool FleeceZone::isChoiceHidden(Choice &choice) {
    // Returns before all other tests, so a repeatable choice also ignores minimum depth,
    // unlocking, requirements and conflicts.
    if (choice.repeatable) return false;
    if (isChoiceTypeTaken(std::type_index(typeid(choice)))) return true;
    if (choice.getMinDepth() > depth) return true;
    if (!choice.isUnlocked()) return true;
    for (auto &type : choice.requirementTypes)
        if (!isChoiceTypeTaken(type)) return true;
    for (auto &type : choice.conflictTypes)
        if (isChoiceTypeTaken(type)) return true;
    return false;
}

void FleeceZone::setOfferCount(const vuz::Ref<Choice> &choice, int32_t count) {
    for (auto &entry : choicesPassed)
        if (entry.first == choice) {
            // Overwritten in place, so a choice keeps its position in the list when its count
            // changes.
            entry.second = count;
            return;
        }
    choicesPassed.emplace_back(choice, count);
}

void FleeceZone::incChoiceOffered(const vuz::Ref<Choice> &choice) {
    // The first offer reads 0 and so appends an entry with 1.
    setOfferCount(choice, offerCount(choice) + 1);
}

int32_t FleeceZone::offerCount(const vuz::Ref<Choice> &choice) const {
    for (auto &entry : choicesPassed)
        if (entry.first == choice) return entry.second;
    return 0;
}

} // namespace zerel
