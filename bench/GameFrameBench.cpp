// A display frame of the game as the player meets it: the launcher's own game on the platform layer, headless
// (SDL's offscreen driver, the software GL of EGL's surfaceless platform), on the board of the first lesson,
// beside the same frame with the pause menu open over the board. Each frame ends with glFinish, so the
// software rasteriser's work is inside the frame; the process's CPU time counts its threads too.
//
//     cmake -B build/release -DCMAKE_BUILD_TYPE=Release -DZEREL_BENCH=ON -DBUILD_TESTING=ON
//     cmake --build build/release -j3 --target GameFrameBench && build/release/bench/GameFrameBench

#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>

#include "backends/ios/IOSGraphics.h"
#include "backends/ios/launcher/IOSLauncher.h"
#include "engine/HUD/HUD.h"
#include "engine/Mode.h"
#include "engine/menu/GameMenu.h"
#include "engine/world/World.h"
#include "support/game/GameState.h"
#include "support/ios/IOSHarness.h"

namespace {

using namespace std::chrono_literals;
using namespace vuz;

// The game started by its launcher, past its first lesson's opening menu, idle on the board.
class IdleBoard {
public:
    IdleBoard() : bundle_(), harness_(std::make_shared<IOSLauncher>()) {
        harness_.useDefaultInput();
        harness_.launch();
        frames(40);
        // The lesson opens with its instructions; closing them leaves the board alone on the screen.
        zerel::HUD &hud = zerel::HUD::getInstance();
        if (hud.gameMenuVisible) hud.gameMenu->hide();
        frames(40);
    }
    // The game's process-wide state goes while the application and its GL context are still there.
    ~IdleBoard() { test::resetGameState(); }
    IdleBoard(const IdleBoard &) = delete;
    IdleBoard &operator=(const IdleBoard &) = delete;

    // Opens the pause menu and lets its fade-in end.
    void pause() {
        zerel::World::getNotNullInstance().mode->showPauseMenu();
        frames(60);
    }
    bool menuOpen() const { return zerel::HUD::getInstance().gameMenuVisible; }

    void frame() {
        harness_.frameAfter(16ms);
        harness_.graphics().makeCurrent();
        glFinish();
    }
    void frames(int count) {
        for (int i = 0; i < count; i++)
            frame();
    }

private:
    // The game's bundle while the game runs.
    struct Bundle {
        Bundle() { setenv("ZEREL_BUNDLE", ZEREL_ASSETS, 1); }
        ~Bundle() { unsetenv("ZEREL_BUNDLE"); }
    } bundle_;
    test::IOSHarness harness_;
};

void BM_BoardFrame(benchmark::State &state) {
    IdleBoard game;
    if (game.menuOpen()) state.SkipWithError("a menu is still open over the board");
    for (auto _ : state)
        game.frame();
}
BENCHMARK(BM_BoardFrame)->MeasureProcessCPUTime();

void BM_PausedFrame(benchmark::State &state) {
    IdleBoard game;
    game.pause();
    if (!game.menuOpen()) state.SkipWithError("the pause menu did not open");
    for (auto _ : state)
        game.frame();
}
BENCHMARK(BM_PausedFrame)->MeasureProcessCPUTime();

} // namespace
