/*
 * Sends touches, drags, keys and draws to a Window on a 640 x 480 stage and reads back its bounds,
 * edge flags, focus and hit results. One window is shared by the cases of a table, so each case
 * first sets the state it depends on. Touch points are stage coordinates: the window's position
 * plus an offset inside it. A second fixture renders a titled window in front of a coloured quad
 * and checks single pixels, which covers the order the layers are painted in.
 */
#include "vuz/scenes/scene2d/ui/Window.h"

#include <gtest/gtest.h>

#include "support/ErrorMessage.h"
#include "support/TempFiles.h"
#include "support/scene/BuiltInFont.h"
#include "support/scene/DrawnScene.h"
#include "support/scene/LayoutStubs.h"
#include "support/scene/SceneFixture.h"
#include "vuz/graphics/Camera.h"
#include "vuz/scenes/viewport/ScreenViewport.h"

namespace vuz {
namespace {

using test::builtInFont;
using test::errorMessageOf;
using test::StubDrawable;

using namespace test::align;

// A 150 x 150 window at (100, 100) whose background pads it by 20 at the top (the title bar) and 10 elsewhere.
class WindowTest : public test::SceneTest {
protected:
    // The window member was built while the style still had no background, so the style is applied
    // again once the background is set. Validating last gives the tests a window that is already
    // laid out.
    WindowTest() {
        style->background = make<StubDrawable>(20, 10, 10, 10);
        window->setStyle(style); // the background's padding follows
        window->setPosition(100, 100);
        stage->addActor(window);
        window->validate();
    }
    ~WindowTest() override { font->dispose(); }

    test::TempFiles files;
    // Members are initialised in the order they are declared: the style takes the font and the
    // window takes the style, so these three cannot be reordered.
    Ref<BitmapFont> font = builtInFont();
    Ref<Window::WindowStyle> style = make<Window::WindowStyle>(font, Color(1, 1, 0, 1), nullptr);
    Ref<Window> window = make<Window>("Title", style);
};

TEST_F(WindowTest, EdgesUnderATouch) {
    struct Case {
        const char *name;
        bool resizable;
        float x, y; // in the window
        // Either align flags combined with |, or Window::MOVE for the title bar, or 0 when the
        // touch starts no drag.
        int edge;
    } cases[] = {
        {"left edge within half the border", true, 7, 80, LEFT},
        {"a caught edge widens the border to the bottom", true, 7, 30, LEFT | BOTTOM},
        {"right edge", true, 142, 80, RIGHT},
        {"bottom right corner", true, 142, 8, RIGHT | BOTTOM},
        {"outside the border", true, 3, 80, 0},
        {"title bar", true, 75, 140, Window::MOVE},
        {"body", true, 75, 80, 0},
        {"not resizable: the edge is body", false, 7, 80, 0},
        {"not resizable: the title bar moves", false, 75, 140, Window::MOVE},
    };
    // The left padding is 10: x = 7 catches the left edge while x = 3 is too far out. At x = 7 a
    // touch at y = 30 also counts as the bottom edge, well above the bottom padding of 10, because
    // the left edge was caught first; at y = 80 it is the left edge alone.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        window->setResizable(c.resizable);
        touchDown(100 + c.x, 100 + c.y);
        EXPECT_EQ(window->getEdge(), c.edge);
        // A drag is on exactly when some edge was caught, and the release below must end it in
        // every case, or the next case would start in the middle of a drag.
        EXPECT_EQ(window->isDragging(), c.edge != 0);
        touchUp(100 + c.x, 100 + c.y);
        EXPECT_FALSE(window->isDragging());
    }
    // A window that cannot move has no title bar edge.
    window->setMovable(false);
    // This is (75, 140) in the window, the title bar point of the table. The last case left the
    // window not resizable, so with moving off too there is nothing to catch.
    touchDown(175, 240);
    EXPECT_EQ(window->getEdge(), 0);
    touchUp(175, 240);
}

TEST_F(WindowTest, MovesAndResizesWithinTheirLimits) {
    window->setResizable(true);
    window->add(test::stub(100, 50, 100, 50, 0, 0)); // minimum width 120 with the padding
    window->validate();
    struct Case {
        const char *name;
        Rectangle start;
        float x, y;   // grabbed point in the window
        float dx, dy; // drag on the stage
        // When an edge is dragged the opposite edge stays put. Left edge inwards by 50 would leave
        // a width of 100, below 120, so only 30 is applied: x = 130, width 120, right side still
        // at 250. Left edge outwards from x = 20 stops at 0 and the width grows by 20 to 170. On
        // the right, 640 - 480 allows a width of 160.
        Rectangle expected;
    } cases[] = {
        {"move by the title bar", {100, 100, 150, 150}, 75, 140, 30, -20, {130, 80, 150, 150}},
        {"left edge inwards stops at the minimum width", {100, 100, 150, 150}, 7, 80, 50, 0, {130, 100, 120, 150}},
        {"left edge outwards stops at the stage's edge", {20, 100, 150, 150}, 7, 80, -40, 0, {0, 100, 170, 150}},
        {"right edge stops at the stage's edge", {480, 100, 150, 150}, 142, 80, 50, 0, {480, 100, 160, 150}},
        {"right edge inwards stops at the minimum width", {100, 100, 150, 150}, 142, 80, -60, 0, {100, 100, 120, 150}},
        {"bottom edge", {100, 100, 150, 150}, 75, 8, 0, 30, {100, 130, 150, 120}},
        {"rounded halves up", {100.5f, 100, 150, 150}, 75, 140, 0, 0, {101, 100, 150, 150}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The window is shared, so each case puts back its own start bounds before the grab point
        // is computed from them.
        window->setBounds(c.start.x, c.start.y, c.start.width, c.start.height);
        window->validate();
        float stageX = c.start.x + c.x, stageY = c.start.y + c.y;
        touchDown(stageX, stageY);
        // Two steps: the grabbed point travels with the window.
        touchDragged(stageX + c.dx / 2, stageY + c.dy / 2);
        // Both drag points are measured from the start of the touch. Code that added the full
        // offset at each event would overshoot: half of (30, -20) and then the whole would give
        // (45, -30).
        touchDragged(stageX + c.dx, stageY + c.dy);
        touchUp(stageX + c.dx, stageY + c.dy);
        EXPECT_EQ(window->getX(), c.expected.x);
        EXPECT_EQ(window->getY(), c.expected.y);
        EXPECT_EQ(window->getWidth(), c.expected.width);
        EXPECT_EQ(window->getHeight(), c.expected.height);
    }
}

TEST_F(WindowTest, AModalWindowSwallowsWhatMissesIt) {
    std::vector<std::string> heard;
    auto behind = test::actorAt(300, 300, 100, 100, "behind");
    // Index 0 puts the actor beneath the window, so the window gets the first chance at a hit.
    stage->getRoot().addActorAt(0, behind);
    behind->addListener(make<test::LoggingListener>(heard, "behind"));
    for (bool modal : {false, true}) {
        SCOPED_TRACE(modal ? "modal" : "not modal");
        heard.clear();
        window->setModal(modal);
        // The window spans 100 to 250 on both axes, so (350, 350) misses it and lands on the actor
        // behind. A modal window still claims the point.
        EXPECT_EQ(stage->hit(350, 350, true), modal ? window.get() : behind.get());
        touchDown(350, 350);
        touchUp(350, 350);
        EXPECT_EQ(heard.empty(), modal);
        // Keys and scrolling go to the focused actor, so the window needs both focuses before its
        // answers mean anything. The stage returns true only if the event was handled, which here
        // depends on the modal flag alone.
        stage->setKeyboardFocus(window.get());
        stage->setScrollFocus(window.get());
        EXPECT_EQ(stage->keyDown(29), modal);
        EXPECT_EQ(stage->keyTyped(u'a'), modal);
        EXPECT_EQ(stage->scrolled(0, 1), modal);
    }
    // The window is still modal at this point. The third argument of hit asks for touchable actors
    // only, so disabling touch is enough to let the point through; the last check passes false,
    // which leaves invisibility as the only reason to skip the window.
    window->setTouchable(Touchable::disabled);
    EXPECT_EQ(stage->hit(350, 350, true), behind.get());
    window->setVisible(false);
    EXPECT_EQ(stage->hit(350, 350, false), behind.get());
}

TEST_F(WindowTest, TheTitleBarDragsEvenOverCellContent) {
    auto content = test::actorAt(0, 0, 10, 10, "content");
    auto loose = test::actorAt(0, 0, 10, 10, "loose");
    window->add(content);
    window->addActor(loose);
    window->validate();
    // Both actors are moved after validate(), since laying out the table would put the cell's
    // content back in its cell.
    content->setPosition(20, 135); // pushed up into the title bar
    loose->setPosition(60, 135);
    // Stage (125, 240) is (25, 140) in the window, inside the content's 20 to 30 by 135 to 145,
    // yet the window wins because that actor sits in a cell. The loose actor was added without a
    // cell and keeps its hit at (65, 140). Below the title bar the cell's content is hit as usual.
    EXPECT_EQ(stage->hit(125, 240, true), window.get());
    EXPECT_EQ(stage->hit(165, 240, true), loose.get());
    content->setPosition(20, 60);
    EXPECT_EQ(stage->hit(125, 165, true), content.get());
}

TEST_F(WindowTest, DrawingKeepsTheWindowOnTheStageAndTakesTheFocus) {
    struct Case {
        const char *name;
        bool keep;
        float x, y, expectedX, expectedY;
    } cases[] = {
        {"past the right and bottom", true, 600, -20, 490, 0},
        {"past the left and top", true, -30, 400, 0, 330},
        {"inside", true, 10, 10, 10, 10},
        {"not kept", false, 600, -20, 600, -20},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        window->setKeepWithinStage(c.keep);
        window->setPosition(c.x, c.y);
        // Drawing is what corrects the position. On the 640 x 480 stage a 150 wide window can go
        // no further right than 490 and no higher than 330; negative positions become 0.
        window->draw(*batch, 1);
        EXPECT_EQ(window->getX(), c.expectedX);
        EXPECT_EQ(window->getY(), c.expectedY);
    }
    // Nothing in this test asks for the focus, so it came from drawing the window.
    EXPECT_EQ(stage->getKeyboardFocus(), window.get());
}

// A camera of no particular projection: the window then keeps to the stage's rectangle, on the root only.
class PlainCamera : public Camera {
public:
    void update() override {}
    void update(bool) override {}
};

TEST_F(WindowTest, WithAnotherCameraOnlyAWindowOnTheRootIsKeptInside) {
    stage->setViewport(make<ScreenViewport>(make<PlainCamera>()));
    // The new viewport has to be updated with the window size before the stage has an area to keep
    // anything inside.
    stage->getViewport().update(WIDTH, HEIGHT, true);
    window->setPosition(600, -20);
    window->keepWithinStage();
    EXPECT_EQ(window->getX(), 490);
    EXPECT_EQ(window->getY(), 0);
    window->setPosition(-30, 400);
    window->keepWithinStage();
    EXPECT_EQ(window->getX(), 0);
    EXPECT_EQ(window->getY(), 330);
    // The group covers the whole stage from the origin, so the window's coordinates mean the same
    // in it as on the root. Only the parent differs, and that alone leaves x at 600.
    auto group = test::groupAt(0, 0, 640, 480);
    stage->addActor(group);
    group->addActor(window);
    window->setPosition(600, -20);
    window->keepWithinStage();
    EXPECT_EQ(window->getX(), 600);
}

TEST_F(WindowTest, TheStageBackgroundCoversTheStageAndTheTitleSitsInTheTopPadding) {
    auto dim = make<StubDrawable>(0, 0, 0, 0);
    style->stageBackground = dim;
    window->draw(*batch, 1);
    ASSERT_EQ(dim->draws.size(), 1u);
    // The window is at (100, 100), but the stage background is drawn from the stage's corner over
    // its full size.
    EXPECT_TRUE(dim->draws[0].equals(Rectangle(0, 0, 640, 480)));
    const Ref<Table> &title = window->getTitleTable();
    // The title table fills the top padding between the side paddings: x = 10, y = 150 - 20, width
    // 150 - 10 - 10, height 20.
    EXPECT_EQ(title->getX(), 10);
    EXPECT_EQ(title->getY(), 130);
    EXPECT_EQ(title->getWidth(), 130);
    EXPECT_EQ(title->getHeight(), 20);
    EXPECT_EQ(window->getTitleLabel()->getStyle()->fontColor, Color(1, 1, 0, 1));
    Window::WindowStyle copy(*style);
    EXPECT_EQ(copy.stageBackground, style->stageBackground);
}

TEST_F(WindowTest, TheTitleWidensThePreferredSize) {
    auto wide = make<Window>("A rather long window title", style);
    float title = wide->getTitleLabel()->getPrefWidth();
    EXPECT_GT(title, 50);
    // The wider of title and content decides, plus the side paddings of 10 each. Once the 400 wide
    // stub is added it outweighs the title, giving 420.
    EXPECT_EQ(wide->getPrefWidth(), title + 20);
    wide->add(test::stub(400, 10));
    EXPECT_EQ(wide->getPrefWidth(), 420);
}

TEST_F(WindowTest, ATouchBringsTheWindowToTheFront) {
    auto other = make<Window>("Other", style);
    other->setPosition(120, 120);
    stage->addActor(other);
    // The z index is the place among the siblings: 0 is drawn first, and with two windows 1 is the
    // front.
    EXPECT_EQ(window->getZIndex(), 0);
    touchDown(105, 105); // only the first window is there
    touchUp(105, 105);
    EXPECT_EQ(window->getZIndex(), 1);
}

TEST_F(WindowTest, Errors) {
    EXPECT_EQ(errorMessageOf([&] { make<Window>(std::nullopt, style); }), "title cannot be null.");
    EXPECT_EQ(errorMessageOf([&] { make<Window>("T", Ref<Window::WindowStyle>()); }), "style cannot be null.");
    EXPECT_EQ(errorMessageOf([&] { window->setStyle(nullptr); }), "style cannot be null.");
    // The refused null must leave the earlier style in place.
    EXPECT_EQ(window->getStyle(), style);
}

class WindowDrawTest : public ::testing::Test, public test::DrawnScene {
protected:
    ~WindowDrawTest() override { font->dispose(); }

    test::TempFiles files;
    Ref<BitmapFont> font = builtInFont();
};

// The window covers 8 to 56 on both axes. Its frame takes 18 at the top and 2 elsewhere, leaving
// 10 to 54 by 10 to 38 for the cell, where the 20 x 20 quad is centred over x 22 to 42 and y 14 to
// 34. That is why (31, 28) is white and (9, 9) shows the frame.
TEST_F(WindowDrawTest, TheTitleBarAndTheDimmedStage) {
    auto frame = fill(0, 0, 1);
    frame->setTopHeight(18);
    frame->setLeftWidth(2);
    frame->setRightWidth(2);
    frame->setBottomHeight(2);
    auto style = make<Window::WindowStyle>(font, Color(1, 1, 1, 1), frame);
    style->stageBackground = fill(1, 0, 0);
    auto behind = quad(0, 1, 0);
    behind->setBounds(0, 0, 64, 64);
    stage->addActor(behind);
    auto window = make<Window>("Ab", style);
    window->add(quad(1, 1, 1)).size(20);
    window->setBounds(8, 8, 48, 48);
    stage->addActor(window);
    draw();
    screenshot("widgets-window");

    // The stage background covers what is behind; the window's frame and cell show; the title is white on blue.
    EXPECT_EQ(gl.count(GREEN), 0);
    EXPECT_EQ(gl.pixel(2, 2), RED);
    EXPECT_EQ(gl.pixel(9, 9), BLUE);
    EXPECT_EQ(gl.pixel(31, 28), WHITE);
    int titleLight = 0; // the glyphs' edges blend into the blue
    // These bounds are the title bar without the side borders: y from 56 - 18 = 38 up to 56, x
    // from 10 to 54.
    for (int y = 38; y < 56; y++)
        for (int x = 10; x < 54; x++)
            titleLight += (gl.pixel(x, y) >> 24) > 0x80;
    EXPECT_GT(titleLight, 10);
}

} // namespace
} // namespace vuz
