/*
 * Logs each demon at the moment it is placed and later compares those snapshots with what is left
 * on the board. A generator calls begin before its first draw and placed for each demon; check and
 * the counting methods belong after the level is made, because whether a demon was kept is read
 * live. The beam walk is computed apart from the demon's mind, so that the two can be compared.
 */
#include "support/game/DemonPlacements.h"

#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "engine/ai/Mind.h"
#include "engine/common/T.h"
#include "engine/entity/Monster.h"
#include "engine/tile/Tile.h"
#include "engine/world/Level.h"
#include "game/monsters/Bowman.h"
#include "game/monsters/Demolisher.h"
#include "game/monsters/Swordman.h"
#include "game/monsters/Wizard.h"
#include "vuz/math/MathUtils.h"
#include "vuz/math/RandomXS128.h"
#include "vuz/utils/Exceptions.h"

namespace zerel::test {

// Read from the demon now, not stored at placement, so anything that takes it off its tile later
// changes the answer.
bool Placement::kept() const {
    return demon->hasTile();
}

void PlacementLog::begin(Level &level) {
    auto &random = vuz::MathUtils::random_();
    // Both state words are saved and put back around the draw, so the generator's own next draw
    // from this list gives the same tile.
    int64_t s0 = random.getState(0), s1 = random.getState(1);
    near = T::getRandomTileFromList(level.startTile->getNeighbours());
    random.setState(s0, s1);
    placements.clear();
}

void PlacementLog::placed(Level &level, Tile *tile, int32_t index, const vuz::Ref<Monster> &demon, bool connected) {
    Tile *start = level.startTile.get();
    auto &mind = *demon->mind;
    // Reach is evaluated here because entities placed or moved later could change it. Without a
    // near tile, both near answers are false.
    placements.push_back({index, std::static_pointer_cast<Tile>(tile->shared_from_this()), demon, kindOf(*demon),
                          connected, mind.canTargetTile(start), near && mind.canTargetTile(near.get()),
                          beamReaches(tile, start), near && beamReaches(tile, near.get())});
}

int32_t PlacementLog::check(const std::function<Demons::Kind(const Placement &)> &kindFor,
                            const std::function<bool(const Placement &)> &refused) const {
    int32_t kept = 0;
    for (auto &p : placements) {
        SCOPED_TRACE("placement " + std::to_string(&p - placements.data()) + " at (" + std::to_string(p.tile->r) + "," +
                     std::to_string(p.tile->s) + ")");
        // A demon taken back does not use up its index: with three placements and the second taken
        // back, the expected indices are 0, 1, 1 and the result is 2.
        EXPECT_EQ(p.index, kept);
        EXPECT_EQ(p.kind, kindFor(p));
        if (p.kind == Demons::Kind::WIZARD) {
            EXPECT_EQ(p.reachesStart, p.beamStart);
            EXPECT_EQ(p.reachesNear, p.beamNear);
        }
        EXPECT_EQ(p.kept(), !p.reachesStart && !p.reachesNear && !refused(p));
        kept += p.kept();
    }
    return kept;
}

int32_t PlacementLog::keptOf(Demons::Kind kind) const {
    return static_cast<int32_t>(std::count_if(placements.begin(), placements.end(),
                                              [&](const Placement &p) { return p.kind == kind && p.kept(); }));
}

int32_t PlacementLog::takenBackOf(Demons::Kind kind) const {
    return static_cast<int32_t>(std::count_if(placements.begin(), placements.end(),
                                              [&](const Placement &p) { return p.kind == kind && !p.kept(); }));
}

vuz::Ref<Monster> findDemon(Demons::Kind kind) {
    vuz::Ref<Monster> found;
    Entity::M.each([&](const vuz::Ref<Entity> &entity) {
        auto demon = std::dynamic_pointer_cast<Monster>(entity);
        // The tests run in this order so that kindOf, which throws for other monsters, sees only
        // monsters on a tile, and none after the first match.
        if (!found && demon && demon->hasTile() && kindOf(*demon) == kind) found = demon;
    });
    return found;
}

bool beamReaches(Tile *from, Tile *target) {
    for (auto &first : from->neighbours) {
        // The position in neighbours is the direction, and following the same index from tile to
        // tile keeps the beam straight.
        int32_t dir = static_cast<int32_t>(&first - from->neighbours.data());
        Tile *q = first.get();
        for (int32_t step = 1; step <= 5 && q && !q->hasNullTerrain(); step++) {
            // The target is compared before the flying test, so a blocking tile is itself reached:
            // if the third tile blocks, steps 1 to 3 count and 4 and 5 do not.
            if (q == target) return true;
            if (!q->isFlyable()) break;
            q = q->neighbours[dir].get();
        }
    }
    return false;
}

Demons::Kind kindOf(Monster &demon) {
    if (dynamic_cast<Swordman *>(&demon)) return Demons::Kind::FOOTMAN;
    if (dynamic_cast<Bowman *>(&demon)) return Demons::Kind::ARCHER;
    if (dynamic_cast<Demolisher *>(&demon)) return Demons::Kind::DEMOLITIONIST;
    if (dynamic_cast<Wizard *>(&demon)) return Demons::Kind::WIZARD;
    throw vuz::ArgumentException("not a demon of the four kinds: " + demon.key);
}

} // namespace zerel::test
