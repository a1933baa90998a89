// A stage of 10^4 quad actors in nested groups (ten groups of ten groups of a hundred; half of the actors
// running a move that never ends), acting, drawing into the headless context's frame buffer and hit-testing,
// beside the sprite batch alone drawing the same quads and a flat scan of the same rectangles, so that the scene
// graph's own cost shows. Draws end with glFinish, on a headless ES 2.0 context. The argument of the draw, frame
// and hit benchmarks is 1 when the groups transform the batch (a flush per group), 0 when they only offset
// their children.
//
//     build/release/bench/StageBench

#include <benchmark/benchmark.h>

#include <vector>

#include "support/TestGraphics.h"
#include "support/gl/GLContext.h"
#include "support/scene/QuadActor.h"
#include "vuz/graphics/Color.h"
#include "vuz/graphics/g2d/SpriteBatch.h"
#include "vuz/math/MathUtils.h"
#include "vuz/scenes/scene2d/Group.h"
#include "vuz/scenes/scene2d/Stage.h"
#include "vuz/scenes/scene2d/actions/Actions.h"

// After the engine's headers, whose GL constants share the C header's macro names.
#include <GLES2/gl2.h>

using namespace vuz;

namespace {

constexpr int SIZE = 256;
constexpr int GROUPS = 10, SUBGROUPS = 10, LEAVES = 100;
constexpr int ACTORS = GROUPS * SUBGROUPS * LEAVES;
constexpr float QUAD = 8;

struct Quad {
    float x, y;
    Color color;
};

struct Context {
    test::GLContext context{test::GLContext::ES2, SIZE, SIZE};
    test::TestGraphics graphics{SIZE, SIZE};
    Ref<Texture> white = test::QuadActor::whiteTexture();
    // Every actor's quad in stage coordinates, in drawing order.
    std::vector<Quad> quads = randomQuads();

    static std::vector<Quad> randomQuads() {
        MathUtils::resetRandom();
        std::vector<Quad> out;
        for (int i = 0; i < ACTORS; i++)
            out.push_back({MathUtils::random(0.0f, SIZE - QUAD), MathUtils::random(0.0f, SIZE - QUAD),
                           Color(MathUtils::random(), MathUtils::random(), MathUtils::random(), 1)});
        return out;
    }
};

Context &context() {
    static Context instance;
    return instance;
}

// A stage with its own sprite batch holding the quads: group g at (4g, 0), its subgroup s at (0, 4s), and the
// leaves placed so that they land on their quads.
Ref<Stage> makeStage(bool transform) {
    Context &c = context();
    Ref<Stage> stage = make<Stage>();
    int i = 0;
    for (int g = 0; g < GROUPS; g++) {
        Ref<Group> group = make<Group>();
        group->setPosition(4.0f * g, 0);
        group->setTransform(transform);
        for (int s = 0; s < SUBGROUPS; s++) {
            Ref<Group> subgroup = make<Group>();
            subgroup->setPosition(0, 4.0f * s);
            subgroup->setTransform(transform);
            for (int l = 0; l < LEAVES; l++, i++) {
                const Quad &quad = c.quads[i];
                Ref<test::QuadActor> actor = make<test::QuadActor>(c.white);
                actor->setBounds(quad.x - 4.0f * g, quad.y - 4.0f * s, QUAD, QUAD);
                actor->setColor(quad.color);
                if (i % 2 == 0)
                    actor->addAction(
                        Actions::forever(Actions::sequence(Actions::moveBy(4, 0, 0.5f), Actions::moveBy(-4, 0, 0.5f))));
                subgroup->addActor(actor);
            }
            group->addActor(subgroup);
        }
        stage->addActor(group);
    }
    return stage;
}

void drawFrame(Stage &stage) {
    stage.draw();
    glFinish();
}

// The peer: the same quads, tints and batch size, straight into a sprite batch.
void BM_BatchAlone(benchmark::State &state) {
    Context &c = context();
    auto batch = make<SpriteBatch>();
    for (auto _ : state) {
        batch->begin();
        for (const Quad &quad : c.quads) {
            batch->setColor(quad.color.r, quad.color.g, quad.color.b, quad.color.a);
            batch->draw(c.white, quad.x, quad.y, QUAD, QUAD);
        }
        batch->end();
        glFinish();
    }
    state.SetItemsProcessed(state.iterations() * ACTORS);
    batch->dispose();
}

void BM_StageDraw(benchmark::State &state) {
    Ref<Stage> stage = makeStage(state.range(0) != 0);
    for (auto _ : state)
        drawFrame(*stage);
    state.SetItemsProcessed(state.iterations() * ACTORS);
    stage->dispose();
}

void BM_StageAct(benchmark::State &state) {
    Ref<Stage> stage = makeStage(false);
    for (auto _ : state)
        stage->act(1 / 60.0f);
    state.SetItemsProcessed(state.iterations() * ACTORS);
    stage->dispose();
}

void BM_StageFrame(benchmark::State &state) {
    Ref<Stage> stage = makeStage(state.range(0) != 0);
    for (auto _ : state) {
        stage->act(1 / 60.0f);
        drawFrame(*stage);
    }
    state.SetItemsProcessed(state.iterations() * ACTORS);
    stage->dispose();
}

std::vector<float> randomPoints() {
    MathUtils::resetRandom();
    std::vector<float> out;
    for (int i = 0; i < 2 * ACTORS; i++)
        out.push_back(MathUtils::random(0.0f, static_cast<float>(SIZE)));
    return out;
}

// Items are hits: 10^4 points a round.
void BM_StageHit(benchmark::State &state) {
    Ref<Stage> stage = makeStage(state.range(0) != 0);
    std::vector<float> points = randomPoints();
    for (auto _ : state)
        for (int i = 0; i < ACTORS; i++)
            benchmark::DoNotOptimize(stage->hit(points[2 * i], points[2 * i + 1], true));
    state.SetItemsProcessed(state.iterations() * ACTORS);
    stage->dispose();
}

// The peer: the topmost of the same rectangles under each point, by a scan from the last drawn.
void BM_FlatHit(benchmark::State &state) {
    Context &c = context();
    std::vector<float> points = randomPoints();
    for (auto _ : state)
        for (int i = 0; i < ACTORS; i++) {
            float x = points[2 * i], y = points[2 * i + 1];
            const Quad *found = nullptr;
            for (auto quad = c.quads.rbegin(); quad != c.quads.rend(); ++quad)
                if (x >= quad->x && x < quad->x + QUAD && y >= quad->y && y < quad->y + QUAD) {
                    found = &*quad;
                    break;
                }
            benchmark::DoNotOptimize(found);
        }
    state.SetItemsProcessed(state.iterations() * ACTORS);
}

} // namespace

BENCHMARK(BM_BatchAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StageDraw)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StageAct)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StageFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StageHit)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FlatHit)->Unit(benchmark::kMillisecond);
