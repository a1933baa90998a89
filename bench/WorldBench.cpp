// The monsters' turn of a level with 30 demons (every mind scoring every candidate, with the distance map from
// the warrior made first, as the warrior does at its turn's end), and one frame of the world (entity updates
// and drawing of the board through its sprite batch into a headless GL context), beside the sprite batch
// drawing the same sprites alone. Each frame ends with glFinish.
//
//     build/release/bench/WorldBench

#include <benchmark/benchmark.h>

#include <vector>

#include "engine/PathFinder.h"
#include "engine/WorldCamera.h"
#include "engine/ability/Ability.h"
#include "engine/ai/SmartMind.h"
#include "engine/entity/Entity.h"
#include "engine/graphics/TileSprite.h"
#include "engine/tile/Tile.h"
#include "engine/world/Level.h"
#include "support/game/Board.h"
#include "vuz/Vuz.h"
#include "vuz/graphics/GL20.h"
#include "vuz/graphics/g2d/Sprite.h"
#include "vuz/graphics/g2d/SpriteBatch.h"
#include "vuz/math/MathUtils.h"
#include "vuz/math/RandomXS128.h"

using namespace zerel;
using vuz::Ref;

namespace {

// A blow at a neighbour and a throw along a line; neither changes the board, so every turn costs the same.
class Reach : public Ability {
public:
    Reach(Entity *user, TargetingType type, int minRange, int maxRange) : Ability(user) {
        targetingType = type;
        this->minRange = minRange;
        this->maxRange = maxRange;
    }
    bool doUse(Tile *) override { return true; }
};

struct Level30 {
    test::Board board;
    std::vector<Ref<test::TestMonster>> demons;
    std::vector<Tile *> homes;

    Level30() {
        board.place(board.player, 4, 5);
        vuz::MathUtils::random_().setSeed(30);
        auto &tiles = Level::sortedTileList();
        while (demons.size() < 30) {
            Tile *tile = tiles[vuz::MathUtils::random(static_cast<int32_t>(tiles.size()) - 1)].get();
            if (tile->isBlocked()) continue;
            auto demon = board.place(test::monster(), tile->r, tile->s);
            auto mind = vuz::make<SmartMind>(
                demon.get(),
                std::vector<Ref<Ability>>{vuz::make<Reach>(demon.get(), Ability::TargetingType::MELEE, 0, 0),
                                          vuz::make<Reach>(demon.get(), Ability::TargetingType::AXIS, 2, 4)});
            mind->sleeping = false;
            mind->cowardice = -1;
            mind->preferedRange = demons.size() % 2 ? 1 : 3;
            demon->mind = mind;
            demons.push_back(demon);
            homes.push_back(tile);
        }
        board.world().setState(World::TurnState::WAITING_FOR_PLAYER);
    }

    // The warrior's part at its turn's end: the distance map the walkers follow and the ranges to it.
    void distances() {
        auto player = std::static_pointer_cast<Tile>(board.player->tile->shared_from_this());
        PathFinder::INSTANCE().generateDijMap(player, false);
        for (auto &tile : Level::sortedTileList())
            tile->playerRange = tile->getRange(player.get());
    }

    // Every demon back where it started, so that each turn costs the same.
    void putBack() {
        for (auto &demon : demons)
            demon->tile->removeEntity(demon);
        for (size_t i = 0; i < demons.size(); i++)
            demons[i]->setAndMoveToTile(homes[i]);
    }
};

Level30 &level() {
    static Level30 instance;
    return instance;
}

void finish() {
    vuz::Vuz::gl->glFinish();
}

void BM_MonstersTurn(benchmark::State &state) {
    Level30 &l = level();
    World &world = l.board.world();
    for (auto _ : state) {
        l.distances();
        world.setState(World::TurnState::CALCULATE_MONSTERS_TURN);
        state.PauseTiming();
        Entity::M.each([](const Ref<Entity> &entity) { entity->checkTurnComplete(false); });
        l.putBack();
        world.turn = World::TurnState::WAITING_FOR_PLAYER;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MonstersTurn)->Unit(benchmark::kMillisecond);

void BM_WorldFrame(benchmark::State &state) {
    Level30 &l = level();
    World &world = l.board.world();
    for (auto _ : state) {
        world.render(1.0f / 60);
        finish();
    }
}
BENCHMARK(BM_WorldFrame)->Unit(benchmark::kMicrosecond);

// The same sprites as the world draws (each tile's art, then the entities), straight through the batch.
void BM_BatchAlone(benchmark::State &state) {
    Level30 &l = level();
    World &world = l.board.world();
    // A sprite gets its first picture when the world first updates it: one untimed frame, so that this
    // benchmark needs no other to have run before it.
    world.render(0);
    finish();
    auto &batch = *world.batch;
    for (auto _ : state) {
        batch.setProjectionMatrix(world.camera->getCombinedMatrix());
        batch.begin();
        for (auto &tile : Level::sortedTileList()) {
            tile->bg_char->sprite->draw(batch);
            if (tile->fg) tile->fg->graphic->sprite->draw(batch);
        }
        batch.end();
        finish();
    }
}
BENCHMARK(BM_BatchAlone)->Unit(benchmark::kMicrosecond);

} // namespace
