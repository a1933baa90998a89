#include "engine/GameScreen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/HUD/HUD.h"
#include "engine/HUD/ItemSlot.h"
#include "engine/Mode.h"
#include "engine/menu/GameMenu.h"
#include "engine/utility/GestureDetector.h"
#include "engine/world/BoardGestureHandler.h"
#include "engine/world/World.h"
#include "support/game/ScreenFixture.h"
#include "vuz/Vuz.h"
#include "vuz/graphics/Mesh.h"
#include "vuz/graphics/glutils/FrameBuffer.h"
#include "vuz/graphics/glutils/ShaderProgram.h"
#include "vuz/utils/Exceptions.h"

namespace zerel {
namespace {

using test::ScreenFixture;

// The world's gesture detector in the place of its own: it counts the touches that reach it and takes them.
class BoardInput : public utility::GestureDetector {
public:
    using GestureDetector::GestureDetector;
    int touches = 0;
    bool touchDown(int, int, int, int) override { return ++touches > 0; }
};

struct BoardFixture : ScreenFixture {
    explicit BoardFixture(bool saTiles = true) : ScreenFixture(saTiles) {
        base.buildLevel(nullptr);
        board = vuz::make<BoardInput>(base.world->gestureListener);
        base.world->gestureDector = board;
    }
    ~BoardFixture() { ZerelGame::debug = false; }
    vuz::Ref<BoardInput> board;
};

// Opaque pixels other than the grey clear (a frame that never reached the screen reads as nothing).
int lit(const std::vector<uint32_t> &pixels) {
    int count = 0;
    for (uint32_t p : pixels)
        count += p != 0x1a1a1affu && (p & 0xffu) == 0xffu;
    return count;
}

// On the iOS layout nothing is drawn off-screen: no shader, no frame buffer; world and HUD go straight out.
TEST(GameScreenTest, IosLayoutDrawsStraightToTheScreen) {
    BoardFixture fixture;
    fixture.game().iosLayout = true;
    auto screen = fixture.show(vuz::make<GameScreen>(&fixture.game()));
    EXPECT_FALSE(screen->useFBO);
    EXPECT_EQ(screen->shader, nullptr);
    EXPECT_EQ(screen->fbo, nullptr);
    fixture.run(0.3f);
    screen->render(1 / 60.0f);
    auto pixels = fixture.save("game-screen");
    EXPECT_GT(lit(pixels), 256 * 320 / 3);
}

// Off the iOS layout the frame goes through the frame buffer; before the first resize only the grey clear shows.
// The frame buffer holds the board and the HUD; the copy pass then draws it over the screen's own target
// (frame buffer 0, which this off-screen context has none of, so the copy is checked by its calls).
TEST(GameScreenTest, FrameBufferFrames) {
    BoardFixture fixture;
    auto screen = vuz::make<GameScreen>(&fixture.game());
    ASSERT_TRUE(screen->useFBO);
    ASSERT_TRUE(screen->shader->isCompiled());
    screen->render(0);
    EXPECT_EQ(lit(fixture.base.scope.context.pixels()), 0);
    fixture.showNow(screen);
    ASSERT_NE(screen->fbo, nullptr);
    fixture.run(0.3f);
    auto &recorder = fixture.base.scope.context.record();
    screen->render(1 / 60.0f);
    fixture.base.scope.context.stopRecording();
    auto frame = fixture.base.scope.read(*screen->fbo->getColorBufferTexture(), 256, 320);
    EXPECT_GT(lit(frame), 256 * 320 / 3);
    // The copy writes colour only; the screen shows no alpha.
    for (uint32_t &p : frame)
        p |= 0xffu;
    fixture.save("game-screen-fbo", frame);
    // The last frame buffer bound is the screen's, then the quad is drawn as a fan of four vertices.
    std::vector<std::string> tail;
    bool screenBound = false;
    for (auto &call : recorder.calls) {
        if (call.name == "glBindFramebuffer") screenBound = call.args == "36160, 0";
        if (screenBound && call.name == "glDrawArrays") tail.push_back(call.args);
    }
    EXPECT_EQ(tail, std::vector<std::string>{"6, 0, 4"});
}

TEST(GameScreenTest, FullScreenQuadCorners) {
    BoardFixture fixture;
    auto quad = vuz::make<GameScreen>(&fixture.game())->createFullScreenQuad(800, 600);
    float vertices[16] = {};
    quad->getVertices(vertices);
    EXPECT_EQ(std::vector<float>(vertices, vertices + 16),
              (std::vector<float>{0, 0, 0, 0, 800, 0, 1, 0, 800, 600, 1, 1, 0, 600, 0, 1}));
}

TEST(GameScreenTest, ShaderThatDoesNotCompileFails) {
    BoardFixture fixture;
    auto folder = fixture.base.files.internalRoot() / "shader";
    std::filesystem::remove(folder);
    std::filesystem::create_directory(folder);
    std::ofstream(folder / "default.vertex.glsl") << "void main() { gl_Position = vec4(0.0); }\n";
    std::ofstream(folder / "default.fragment.glsl") << "not a shader\n";
    try {
        vuz::make<GameScreen>(&fixture.game());
        FAIL() << "no error";
    } catch (const vuz::VuzRuntimeException &e) {
        EXPECT_STREQ(e.what(), "Shader failed to compile");
    }
}

// Touches the HUD does not take reach the board; keys nobody takes reach the debug keys.
TEST(GameScreenTest, InputGoesToTheHudThenTheBoardThenTheDebugKeys) {
    BoardFixture fixture;
    fixture.game().iosLayout = true;
    fixture.show(vuz::make<GameScreen>(&fixture.game()));
    fixture.run(0.3f);
    fixture.input->pressTouch(128, 150, 0);
    fixture.input->releaseTouch(128, 150, 0);
    fixture.input->processEvents();
    EXPECT_EQ(fixture.board->touches, 1);
    // A touch on an item slot stays with the HUD.
    HUD::getInstance().slotsTable->validate();
    auto slot = test::HudFixture::onStage(*HUD::itemSlots[1], HUD::itemSlots[1]->getWidth() / 2, 4);
    int x = static_cast<int>(slot.x), y = 320 - static_cast<int>(slot.y);
    fixture.input->pressTouch(x, y, 0);
    fixture.input->releaseTouch(x, y, 0);
    fixture.input->processEvents();
    EXPECT_EQ(fixture.board->touches, 1);
    auto *processor = vuz::Vuz::input->getInputProcessor().get();
    EXPECT_FALSE(processor->keyDown(53));
    ZerelGame::debug = true;
    EXPECT_TRUE(processor->keyDown(53));
}

// Leaving the board fades it out through the HUD before the switch runs.
TEST(GameScreenTest, HidesThroughTheHudsFade) {
    BoardFixture fixture;
    fixture.game().iosLayout = true;
    auto screen = fixture.show(vuz::make<GameScreen>(&fixture.game()));
    fixture.run(0.3f);
    int runs = 0;
    screen->startHiding([&runs] { runs++; });
    fixture.run(0.1f);
    EXPECT_EQ(runs, 0);
    fixture.run(0.3f);
    EXPECT_EQ(runs, 1);
}

// The board waiting for the player under the pause menu, its fade-in over, drawn straight to the screen.
struct PausedFixture : BoardFixture {
    explicit PausedFixture(bool saTiles = true) : BoardFixture(saTiles) {
        game().iosLayout = true;
        screen = show(vuz::make<GameScreen>(&game()));
        base.world->turn = World::TurnState::WAITING_FOR_PLAYER;
        frames(20);
        mode->basePauseMenu = true;
        mode->showPauseMenu();
        frames(60);
    }
    void frames(int count) {
        for (int i = 0; i < count; i++)
            screen->render(1 / 60.0f);
    }
    vuz::Ref<GameScreen> screen;
};

// Pixels of two frames that differ.
int differing(const std::vector<uint32_t> &a, const std::vector<uint32_t> &b) {
    int count = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); i++)
        count += a[i] != b[i];
    return count + static_cast<int>(std::max(a.size(), b.size()) - std::min(a.size(), b.size()));
}

// The art: the current tiles or the classic ones.
class GameScreenPausedTest : public testing::TestWithParam<bool> {};

// Under the open pause menu the frame copies one still picture of the board, the HUD and the dimming, and draws
// the panel over it: it looks as the frame drawn in full does.
TEST_P(GameScreenPausedTest, StillBoardUnderTheMenuLooksAsTheFullFrame) {
    PausedFixture fixture(GetParam());
    std::string art = GetParam() ? "sa" : "classic";
    ASSERT_TRUE(HUD::getInstance().gameMenuVisible);
    ASSERT_NE(fixture.screen->boardUnderMenu, nullptr);
    fixture.screen->render(1 / 60.0f);
    auto still = fixture.base.scope.context.pixels();
    // The same frame drawn in full, the world not advanced.
    auto *gl = vuz::Vuz::gl;
    gl->glClearColor(0.1f, 0.1f, 0.1f, 1);
    gl->glClear(vuz::GL20::GL_COLOR_BUFFER_BIT);
    fixture.base.world->render(0);
    HUD::getInstance().render(0);
    auto full = fixture.base.scope.context.pixels();
    // The dimmed board and the panel; the dimming leaves the alpha under one, so they are told by colour alone.
    EXPECT_GT(
        std::count_if(full.begin(), full.end(), [](uint32_t p) { return (p >> 8) != 0x1a1a1au && (p >> 8) != 0; }),
        256 * 320 / 2);
    EXPECT_EQ(differing(still, full), 0);
    // The screen shows no alpha: the pictures are kept opaque.
    for (auto *frame : {&still, &full}) {
        for (uint32_t &p : *frame)
            p |= 0xffu;
    }
    fixture.save("paused-still-" + art, still);
    fixture.save("paused-full-" + art, full);
}

INSTANTIATE_TEST_SUITE_P(Arts, GameScreenPausedTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool> &info) { return info.param ? "Sa" : "Classic"; });

// The still picture is drawn once while the menu stays open, drawn again at a resized window's size, and
// released (its GL names deleted) when the menu closes.
TEST(GameScreenTest, StillBoardUnderTheMenuFollowsResizeAndGoesWithTheMenu) {
    PausedFixture fixture;
    auto first = fixture.screen->boardUnderMenu;
    ASSERT_NE(first, nullptr);
    fixture.frames(5);
    EXPECT_EQ(fixture.screen->boardUnderMenu, first);
    fixture.screen->resize(200, 300);
    EXPECT_EQ(first->getFramebufferHandle(), 0);
    fixture.frames(1);
    auto second = fixture.screen->boardUnderMenu;
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    HUD::getInstance().gameMenu->hide();
    fixture.frames(1);
    EXPECT_EQ(fixture.screen->boardUnderMenu, nullptr);
    EXPECT_EQ(second->getFramebufferHandle(), 0);
    // A second release on the screen's own disposal finds nothing left to delete.
    fixture.screen->dispose();
}

} // namespace
} // namespace zerel
