// Widget layout per frame: 10^3 label-sized widgets in five nested tables of 10 x 20 cells, stacked in an
// outer table inside a clipping container (a scroll pane's stand-in), acting and drawing on a stage into the
// headless context's frame buffer. Beside it the peer: the same quads at the same places in plain groups,
// acting and drawing without any layout. Frames end with glFinish, on a headless ES 2.0 context.
//
// Unchanged: nothing changed since the last frame, so layout only validates. OneChange: one widget changes its
// preferred size every frame, so its table and the tables above it lay out again. Relayout and Validate time
// the layout step alone (no drawing) after one change and without one.
//
//     build/release/bench/LayoutBench

#include <benchmark/benchmark.h>

#include <vector>

#include "support/TestGraphics.h"
#include "support/gl/GLContext.h"
#include "support/scene/QuadActor.h"
#include "vuz/graphics/g2d/Batch.h"
#include "vuz/scenes/scene2d/Group.h"
#include "vuz/scenes/scene2d/Stage.h"
#include "vuz/scenes/scene2d/ui/Container.h"
#include "vuz/scenes/scene2d/ui/Table.h"
#include "vuz/scenes/scene2d/ui/Widget.h"

// After the engine's headers, whose GL constants share the C header's macro names.
#include <GLES2/gl2.h>

using namespace vuz;

namespace {

constexpr int SIZE = 256;
constexpr int TABLES = 5, ROWS = 10, COLUMNS = 20;
constexpr int WIDGETS = TABLES * ROWS * COLUMNS;

// A widget the size of a short label that fills its bounds with a tinted quad.
class LabelStub : public Widget {
public:
    explicit LabelStub(Ref<Texture> white) : white_(std::move(white)) {}

    float prefWidth = 12, prefHeight = 5;
    float getPrefWidth() override { return prefWidth; }
    float getPrefHeight() override { return prefHeight; }

    void draw(Batch &batch, float parentAlpha) override {
        validate();
        const Color &color = getColor();
        batch.setColor(color.r, color.g, color.b, color.a * parentAlpha);
        batch.draw(white_, getX(), getY(), getWidth(), getHeight());
    }

private:
    Ref<Texture> white_;
};

struct Context {
    test::GLContext context{test::GLContext::ES2, SIZE, SIZE};
    test::TestGraphics graphics{SIZE, SIZE};
    Ref<Texture> white = test::QuadActor::whiteTexture();
};

Context &context() {
    static Context instance;
    return instance;
}

struct LaidOut {
    Ref<Stage> stage;
    std::vector<Ref<LabelStub>> widgets;
};

LaidOut makeLaidOut() {
    Context &c = context();
    LaidOut out{make<Stage>(), {}};
    Ref<Table> outer = make<Table>();
    for (int t = 0; t < TABLES; t++) {
        Ref<Table> table = make<Table>();
        table->defaults().pad(1);
        for (int r = 0; r < ROWS; r++) {
            for (int col = 0; col < COLUMNS; col++) {
                Ref<LabelStub> widget = make<LabelStub>(c.white);
                widget->setColor(static_cast<float>(col) / COLUMNS, static_cast<float>(r) / ROWS, 0.5f, 1);
                out.widgets.push_back(widget);
                table->add(widget).left();
            }
            table->row();
        }
        outer->add(table).expandX().fillX().row();
    }
    Ref<Container> scroll = make<Container>(outer);
    scroll->fill().top().clip();
    scroll->setFillParent(true);
    out.stage->addActor(scroll);
    out.stage->act(0);
    out.stage->draw();
    return out;
}

// The peer: quads at the places the layout gave the widgets, in plain groups of the same depth.
Ref<Stage> makePlain(const LaidOut &laidOut) {
    Context &c = context();
    Ref<Stage> stage = make<Stage>();
    Ref<Group> scroll = make<Group>();
    scroll->setTransform(false);
    Ref<Group> outer = make<Group>();
    outer->setTransform(false);
    scroll->addActor(outer);
    for (int t = 0; t < TABLES; t++) {
        Ref<Group> table = make<Group>();
        table->setTransform(false);
        for (int i = t * ROWS * COLUMNS; i < (t + 1) * ROWS * COLUMNS; i++) {
            LabelStub &widget = *laidOut.widgets[static_cast<size_t>(i)];
            Vector2 at(0, 0);
            widget.localToStageCoordinates(at);
            Ref<test::QuadActor> quad = make<test::QuadActor>(c.white);
            quad->setBounds(at.x, at.y, widget.getWidth(), widget.getHeight());
            quad->setColor(widget.getColor());
            table->addActor(quad);
        }
        outer->addActor(table);
    }
    stage->addActor(scroll);
    return stage;
}

void frame(Stage &stage) {
    stage.act(1 / 60.0f);
    stage.draw();
    glFinish();
}

// Every frame one widget, in turn, changes its preferred width.
void changeOne(LaidOut &laidOut, int64_t frame) {
    LabelStub &widget = *laidOut.widgets[static_cast<size_t>(frame * 7919 % WIDGETS)];
    widget.prefWidth = widget.prefWidth == 12 ? 14 : 12;
    widget.invalidateHierarchy();
}

void BM_PlainFrame(benchmark::State &state) {
    LaidOut laidOut = makeLaidOut();
    Ref<Stage> stage = makePlain(laidOut);
    for (auto _ : state)
        frame(*stage);
    state.SetItemsProcessed(state.iterations() * WIDGETS);
    stage->dispose();
    laidOut.stage->dispose();
}

void BM_LayoutFrameUnchanged(benchmark::State &state) {
    LaidOut laidOut = makeLaidOut();
    for (auto _ : state)
        frame(*laidOut.stage);
    state.SetItemsProcessed(state.iterations() * WIDGETS);
    laidOut.stage->dispose();
}

void BM_LayoutFrameOneChange(benchmark::State &state) {
    LaidOut laidOut = makeLaidOut();
    int64_t frames = 0;
    for (auto _ : state) {
        changeOne(laidOut, frames++);
        frame(*laidOut.stage);
    }
    state.SetItemsProcessed(state.iterations() * WIDGETS);
    laidOut.stage->dispose();
}

// The layout step alone: the root's validation, as drawing starts it.
void BM_Validate(benchmark::State &state) {
    LaidOut laidOut = makeLaidOut();
    auto &scroll = dynamic_cast<Container &>(*laidOut.stage->getRoot().getChild(0));
    for (auto _ : state)
        scroll.validate();
    state.SetItemsProcessed(state.iterations() * WIDGETS);
    laidOut.stage->dispose();
}

void BM_Relayout(benchmark::State &state) {
    LaidOut laidOut = makeLaidOut();
    auto &scroll = dynamic_cast<Container &>(*laidOut.stage->getRoot().getChild(0));
    int64_t frames = 0;
    for (auto _ : state) {
        changeOne(laidOut, frames++);
        // Down the invalidated chain: the container, the outer table, the changed widget's table.
        scroll.validate();
    }
    state.SetItemsProcessed(state.iterations() * WIDGETS);
    laidOut.stage->dispose();
}

} // namespace

#define LAYOUT_BENCHMARK(name) BENCHMARK(name)->Unit(benchmark::kMicrosecond)

LAYOUT_BENCHMARK(BM_PlainFrame);
LAYOUT_BENCHMARK(BM_LayoutFrameUnchanged);
LAYOUT_BENCHMARK(BM_LayoutFrameOneChange);
LAYOUT_BENCHMARK(BM_Validate);
LAYOUT_BENCHMARK(BM_Relayout);
