/*
 * Checks a Stage through its public calls: touches, keys and scrolls, focus, enter and exit,
 * drawing, debug outlines and disposal. The listeners push one line of text per hook into a shared
 * log, and the tests compare that log as a whole, so the order of events counts and an extra event
 * fails as surely as a lost one. The input tests use a 640 x 480 scene whose touch helpers take
 * stage coordinates with y up, while calls made on a stage itself take screen coordinates with y
 * down. The last tests draw real pixels into a 16 x 16 frame and record the GL calls that disposal
 * makes.
 */
#include "vuz/scenes/scene2d/Stage.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "support/ErrorMessage.h"
#include "support/scene/QuadActor.h"
#include "support/scene/SceneFixture.h"
#include "vuz/graphics/GL20.h"
#include "vuz/graphics/Texture.h"
#include "vuz/graphics/g2d/SpriteBatch.h"
#include "vuz/graphics/glutils/ShaderProgram.h"
#include "vuz/math/Vector2.h"
#include "vuz/scenes/scene2d/Group.h"
#include "vuz/scenes/scene2d/InputEvent.h"
#include "vuz/scenes/scene2d/InputListener.h"
#include "vuz/scenes/scene2d/actions/Actions.h"
#include "vuz/scenes/scene2d/actions/MoveByAction.h"
#include "vuz/scenes/scene2d/ui/Table.h"
#include "vuz/scenes/scene2d/utils/FocusListener.h"
#include "vuz/scenes/viewport/Scaling.h"
#include "vuz/scenes/viewport/ScalingViewport.h"
#include "vuz/scenes/viewport/ScreenViewport.h"

namespace vuz {
namespace {

using test::actorAt;
using test::groupAt;
using test::SceneTest;

// Whole units: the conversions through the camera carry float error.
std::string at(float x, float y) {
    return std::to_string(std::lround(x)) + "," + std::to_string(std::lround(y));
}

// Logs the touch hooks with the listener's name and the coordinates it is given; takes every touch down.
class TouchLog : public InputListener {
public:
    // With takes false the listener still logs a touch down but declines it, so it gains no touch
    // focus and hears neither the drag nor the release.
    TouchLog(std::vector<std::string> &log, std::string name, bool takes = true)
        : log_(log), name_(std::move(name)), takes_(takes) {}

    // Runs inside the drag hook, after the drag is logged, so a test can call back into the stage
    // while it is still sending the event.
    std::function<void(InputEvent &)> onDrag;

    bool touchDown(InputEvent &, float x, float y, int pointer, int) override {
        log_.push_back(name_ + " down " + at(x, y) + " p" + std::to_string(pointer));
        return takes_;
    }
    void touchDragged(InputEvent &event, float x, float y, int) override {
        log_.push_back(name_ + " drag " + at(x, y));
        if (onDrag) onDrag(event);
    }
    void touchUp(InputEvent &event, float x, float y, int pointer, int) override {
        // A cancelled touch ends through the same hook as a release, so the two are told apart
        // here, and the cancelled one is logged without coordinates.
        log_.push_back(name_ + (event.isTouchFocusCancel() ? " cancelled" : " up " + at(x, y)) + " p" +
                       std::to_string(pointer));
    }
    void enter(InputEvent &, float, float, int pointer, Actor *fromActor) override {
        log_.push_back(name_ + " enter p" + std::to_string(pointer) + " from " +
                       (fromActor ? fromActor->getName() : "null"));
    }
    void exit(InputEvent &, float, float, int pointer, Actor *toActor) override {
        log_.push_back(name_ + " exit p" + std::to_string(pointer) + " to " + (toActor ? toActor->getName() : "null"));
    }
    bool keyDown(InputEvent &, int keycode) override {
        log_.push_back(name_ + " key " + std::to_string(keycode));
        return true;
    }
    bool keyTyped(InputEvent &, char16_t character) override {
        // The cast keeps only the low byte of the character, so the tests must type plain ASCII.
        log_.push_back(name_ + " typed " + std::string(1, static_cast<char>(character)));
        return true;
    }
    bool scrolled(InputEvent &, float x, float y, float amountX, float amountY) override {
        log_.push_back(name_ + " scrolled " + at(x, y) + " by " + at(amountX, amountY));
        return true;
    }

private:
    // Held by reference: the log has to outlive each listener, and several listeners share one log
    // so that their order relative to each other shows.
    std::vector<std::string> &log_;
    std::string name_;
    bool takes_;
};

// Adds a button covering 100 to 150 on both axes, which is on no stage until a test puts it there.
class StageTest : public SceneTest {
protected:
    Ref<TouchLog> listen(Actor &actor, std::string name, bool takes = true) {
        Ref<TouchLog> listener = make<TouchLog>(log, std::move(name), takes);
        actor.addListener(listener);
        return listener;
    }

    Ref<Actor> button = actorAt(100, 100, 50, 50, "button");
};

// Coordinates reach the listener relative to its actor at (100, 100): the drag to (300, 20)
// arrives as (200, -80). The release removes the focus, so a second release finds no one to tell
// and returns false.
TEST_F(StageTest, AFocusedListenerGetsTheWholeGestureWherever) {
    stage->addActor(button);
    listen(*button, "button");
    EXPECT_TRUE(touchDown(110, 120));
    EXPECT_TRUE(button->isTouchFocusTarget());
    EXPECT_TRUE(touchDragged(300, 20)); // off the button, relative to it
    EXPECT_TRUE(touchUp(300, 20));
    EXPECT_FALSE(touchUp(300, 20)); // the focus is gone
    EXPECT_EQ(log, (std::vector<std::string>{"button down 10,20 p0", "button drag 200,-80", "button up 200,-80 p0"}));
    EXPECT_EQ(stage->getTouchFocuses().size, 0);
}

// Focus belongs to a pointer and a button together. Ending the touch of pointer 1 leaves the one
// of pointer 0 alone, which is why one focus is still held at the end.
TEST_F(StageTest, PointersKeepTheirOwnFocus) {
    Ref<Actor> other = actorAt(300, 100, 50, 50, "other");
    stage->addActor(button);
    stage->addActor(other);
    listen(*button, "button");
    listen(*other, "other");
    touchDown(110, 110, 0);
    touchDown(310, 110, 1);
    EXPECT_TRUE(touchUp(310, 110, 1));
    EXPECT_FALSE(touchUp(310, 110, 1, 1)); // another button of the same pointer holds nothing
    EXPECT_EQ(log, (std::vector<std::string>{"button down 10,10 p0", "other down 10,10 p1", "other up 10,10 p1"}));
    EXPECT_EQ(stage->getTouchFocuses().size, 1);
}

// Pointer indexes run from 0 to 19. One past the end or below zero throws, for a drag as well as
// for a touch down.
TEST_F(StageTest, TwentyPointersAndNoMore) {
    stage->addActor(button);
    listen(*button, "button");
    EXPECT_TRUE(touchDown(110, 110, 19));
    EXPECT_TRUE(touchUp(110, 110, 19));
    EXPECT_THROW(touchDown(110, 110, 20), IndexException);
    EXPECT_THROW(touchDragged(110, 110, -1), IndexException);
}

// No child lies under the point, so the touch falls to the root, which takes it while it is
// touchable itself. With childrenOnly the root may no longer be the target, and the miss returns
// false.
TEST_F(StageTest, MissesGoToTheRootOnlyWhenItIsTouchable) {
    listen(stage->getRoot(), "root");
    EXPECT_TRUE(touchDown(5, 5));
    touchUp(5, 5);
    stage->getRoot().setTouchable(Touchable::childrenOnly);
    EXPECT_FALSE(touchDown(5, 5));
    EXPECT_EQ(log, (std::vector<std::string>{"root down 5,5 p0", "root up 5,5 p0"}));
}

TEST_F(StageTest, TouchesOutsideTheViewportAreDeclined) {
    // 320 x 120 fitted into 640 x 480: the screen rectangle is (0, 120, 640, 240).
    auto letterboxed = make<Stage>(make<ScalingViewport>(Scaling::fit, 320, 120), batch);
    listen(letterboxed->getRoot(), "root");
    EXPECT_FALSE(letterboxed->touchDown(10, 10, 0, 0)); // top gutter
    // Declined before the pointer is looked at, so even one past the last records nothing and raises nothing.
    EXPECT_FALSE(letterboxed->touchDown(10, 10, Stage::MAX_POINTERS, 0));
    // The declined touch down left no focus behind, so this release has no one to go to.
    EXPECT_FALSE(letterboxed->touchUp(10, 10, 0, 0));
    EXPECT_TRUE(letterboxed->touchDown(10, 240, 0, 0));
    EXPECT_TRUE(letterboxed->touchUp(10, 470, 0, 0)); // released in the gutter: still the end of the gesture
    EXPECT_EQ(log, (std::vector<std::string>{"root down 5,60 p0", "root up 5,-55 p0"}));
    letterboxed->dispose();
}

// The button handles both touches, so both calls return true; only the number of focuses tells
// them apart. The second touch gains one because the refusal does not stay on the reused event.
TEST_F(StageTest, EveryTouchDownMayTakeFocusAgain) {
    stage->addActor(button);
    listen(*button, "button");
    // Refuses the focus of the first touch only; the pooled event comes back for the second.
    auto refuser = make<test::LoggingListener>(log, "refuser");
    bool refuse = true;
    // It listens in the capture phase on the stage, so the event is marked before the button's own
    // listener takes the touch.
    refuser->during = [&](Event &event) {
        if (refuse) static_cast<InputEvent &>(event).setTouchFocus(false);
        refuse = false;
    };
    stage->addCaptureListener(refuser);
    EXPECT_TRUE(touchDown(110, 110));
    EXPECT_EQ(stage->getTouchFocuses().size, 0);
    EXPECT_TRUE(touchDown(110, 110, 1));
    EXPECT_EQ(stage->getTouchFocuses().size, 1);
}

// The touch down bubbles from button to panel and both take it, which makes two focuses. The
// button cancels them all from within its drag, so the panel hears the cancel but never the drag,
// though its focus was there when the drag began. The drag still counts as handled.
TEST_F(StageTest, CancellingFromADragTellsEveryFocusOnce) {
    Ref<Group> panel = groupAt(0, 0, 400, 400, "panel");
    panel->addActor(button);
    stage->addActor(panel);
    Ref<TouchLog> onButton = listen(*button, "button");
    listen(*panel, "panel");
    onButton->onDrag = [&](InputEvent &) { stage->cancelTouchFocus(); };
    touchDown(110, 110);
    ASSERT_EQ(stage->getTouchFocuses().size, 2);
    // Drops the two touch down lines, so that the comparison below starts with the drag.
    log.clear();
    EXPECT_TRUE(touchDragged(120, 120));
    EXPECT_EQ(log, (std::vector<std::string>{"button drag 20,20", "button cancelled p0", "panel cancelled p0"}));
    EXPECT_FALSE(touchUp(120, 120));
}

// A focus is spared only when both the listener and its actor match. The shared listener holds two
// of the three focuses, one through the button and one through the panel, and just the one through
// the button survives.
TEST_F(StageTest, CancelExceptSparesOnlyTheListenerOnThatActor) {
    Ref<Group> panel = groupAt(0, 0, 400, 400, "panel");
    panel->addActor(button);
    stage->addActor(panel);
    Ref<TouchLog> shared = make<TouchLog>(log, "shared");
    button->addListener(shared);
    panel->addListener(shared);
    listen(*panel, "panel");
    touchDown(110, 110);
    ASSERT_EQ(stage->getTouchFocuses().size, 3);
    log.clear();
    stage->cancelTouchFocusExcept(shared.get(), button.get());
    EXPECT_EQ(log, (std::vector<std::string>{"shared cancelled p0", "panel cancelled p0"}));
    ASSERT_EQ(stage->getTouchFocuses().size, 1);
    EXPECT_EQ(stage->getTouchFocuses().items[0]->listenerActor, button);
}

// Logs keyboard focus events; cancels them while told to.
class FocusLog : public FocusListener {
public:
    FocusLog(std::vector<std::string> &log, std::string name) : log_(log), name_(std::move(name)) {}
    bool cancel = false;
    // An actor without a stage is logged as "off stage", which lets a test see whether the event
    // came before or after the actor was detached. Cancelling the event vetoes the change of
    // focus.
    void keyboardFocusChanged(FocusEvent &event, Actor *actor, bool focused) override {
        log_.push_back(name_ + (focused ? " gains" : " loses") + (actor->getStage() ? "" : " off stage"));
        if (cancel) event.cancel();
    }

private:
    std::vector<std::string> &log_;
    std::string name_;
};

// The actor losing the focus is asked first, then the one gaining it, and either can veto. When a
// vetoes, b is never asked. When b vetoes, a has already been told of its loss, yet keeps the
// focus and gets no new "gains" line.
TEST_F(StageTest, KeyboardFocusEventsThatCancel) {
    Ref<Actor> a = actorAt(0, 0, 1, 1, "a"), b = actorAt(0, 0, 1, 1, "b");
    stage->addActor(a);
    stage->addActor(b);
    auto aLog = make<FocusLog>(log, "a");
    auto bLog = make<FocusLog>(log, "b");
    a->addListener(aLog);
    b->addListener(bLog);
    EXPECT_TRUE(stage->setKeyboardFocus(a.get()));
    EXPECT_TRUE(stage->setKeyboardFocus(a.get())); // already: nothing sent
    EXPECT_EQ(log, (std::vector<std::string>{"a gains"}));

    log.clear();
    aLog->cancel = true;
    EXPECT_FALSE(stage->setKeyboardFocus(b.get()));
    EXPECT_EQ(stage->getKeyboardFocus(), a.get());
    EXPECT_EQ(log, (std::vector<std::string>{"a loses"}));

    log.clear();
    aLog->cancel = false;
    bLog->cancel = true;
    EXPECT_FALSE(stage->setKeyboardFocus(b.get()));
    EXPECT_EQ(stage->getKeyboardFocus(), a.get());
    EXPECT_EQ(log, (std::vector<std::string>{"a loses", "b gains"}));
}

// The focused button is not the removed actor but a child of it, so the release has to cover the
// whole subtree, for keyboard and scroll focus alike. The missing "off stage" shows that the event
// goes out before the stage link is cut.
TEST_F(StageTest, RemovingAGroupReleasesTheFocusInside) {
    Ref<Group> panel = groupAt(0, 0, 400, 400, "panel");
    panel->addActor(button);
    stage->addActor(panel);
    button->addListener(make<FocusLog>(log, "button"));
    stage->setKeyboardFocus(button.get());
    stage->setScrollFocus(button.get());
    EXPECT_TRUE(button->hasKeyboardFocus());
    panel->remove();
    EXPECT_EQ(stage->getKeyboardFocus(), nullptr);
    EXPECT_EQ(stage->getScrollFocus(), nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"button gains", "button loses"})); // told while still on the stage
}

// Without a keyboard focus the key goes straight to the root. With one, the event starts at the
// field and bubbles on to the root, even though the field's listener has handled it.
TEST_F(StageTest, KeysAndScrollsGoToTheirFocusOrTheRoot) {
    Ref<Actor> field = actorAt(0, 0, 1, 1, "field");
    stage->addActor(field);
    listen(*field, "field");
    listen(stage->getRoot(), "root");
    EXPECT_TRUE(stage->keyDown(29));
    stage->setKeyboardFocus(field.get());
    stage->setScrollFocus(field.get());
    EXPECT_TRUE(stage->keyTyped(u'x'));
    // Scrolling carries no position, so the stage uses the last one the mouse reported: screen y
    // 380 is 480 - 380 = 100 on the stage.
    stage->mouseMoved(100, 380);
    EXPECT_TRUE(stage->scrolled(0, 3));
    EXPECT_EQ(log, (std::vector<std::string>{"root key 29", "field typed x", "root typed x",
                                             "field scrolled 100,100 by 0,3", "root scrolled 100,100 by 0,3"}));
}

// Touches only record where a pointer is; act compares the actor under each pointer with the one
// found last time and sends the difference. After the release the pointer counts as over nothing,
// and the exit names the button itself as the actor moved to.
TEST_F(StageTest, EnterAndExitAreWorkedOutInAct) {
    stage->addActor(button);
    listen(*button, "button", false);
    touchDown(110, 110);
    log.clear();
    stage->act(0);
    stage->act(0); // no change, nothing sent
    touchUp(110, 110);
    stage->act(0);
    EXPECT_EQ(log, (std::vector<std::string>{"button enter p0 from null", "button exit p0 to button"}));

    // An actor moving under a resting pointer gets its enter and exit too.
    log.clear();
    // The pointer rests at (10, 10), off the button at first. Moving the button to (0, 0) makes it
    // cover 0 to 50 and brings the enter; moving it back brings the exit. No input arrives in
    // between, so act alone must notice.
    touchDown(10, 10);
    stage->act(0);
    button->setPosition(0, 0);
    stage->act(0);
    button->setPosition(100, 100);
    stage->act(0);
    EXPECT_EQ(log, (std::vector<std::string>{"button enter p0 from null", "button exit p0 to null"}));
}

// Records the deltas it is given.
class DeltaLog : public Action {
public:
    std::vector<float> deltas;
    // Never done, so the action stays on its actor and sees each frame.
    bool act(float delta) override {
        deltas.push_back(delta);
        return false;
    }
};

// Without an argument, act takes the frame's delta but no more than 1/30 of a second. The 500 ms
// frame is cut to 0.0333, while the 20 ms frame passes unchanged as 0.02.
TEST_F(StageTest, ActCapsTheFrameDelta) {
    auto deltas = make<DeltaLog>();
    button->addAction(deltas);
    stage->addActor(button);
    app.clock().advance(std::chrono::milliseconds(500));
    app.frame();
    stage->act();
    app.clock().advance(std::chrono::milliseconds(20));
    app.frame();
    stage->act();
    EXPECT_EQ(deltas->deltas, (std::vector<float>{1 / 30.0f, 0.02f}));
    EXPECT_GT(app.graphics().renderingRequests(), 0); // actions ask for frames
}

// The flip is against the height of 480: screen y 45 becomes 480 - 45 = 435 and turns back into
// 45. The point is changed in place, so one vector makes both trips.
TEST_F(StageTest, ScreenAndStageCoordinatesRoundTrip) {
    Vector2 point(123, 45);
    stage->screenToStageCoordinates(point);
    EXPECT_NEAR(point.x, 123, 1e-3f);
    EXPECT_NEAR(point.y, 435, 1e-3f);
    stage->stageToScreenCoordinates(point);
    EXPECT_NEAR(point.x, 123, 1e-3f);
    EXPECT_NEAR(point.y, 45, 1e-3f);
    EXPECT_EQ(stage->getWidth(), 640);
}

TEST_F(StageTest, ConstructionNeedsViewportAndBatch) {
    EXPECT_EQ(test::errorMessageOf([&] { make<Stage>(nullptr, batch); }), "viewport cannot be null.");
    EXPECT_EQ(test::errorMessageOf([&] { make<Stage>(make<ScalingViewport>(Scaling::stretch, 1, 1), nullptr); }),
              "batch cannot be null.");
}

TEST_F(StageTest, DrawingGoesThroughTheBatchOnce) {
    stage->draw();
    // The root transforms the batch on the way in and puts it back on the way out.
    EXPECT_EQ(batch->names(),
              (std::vector<std::string>{"projection", "begin", "flush", "transform", "flush", "transform", "end"}));
    // The list must hold the second draw alone. With a hidden root the stage does not even set the
    // projection or begin the batch.
    batch->calls.clear();
    stage->getRoot().setVisible(false);
    stage->draw();
    EXPECT_TRUE(batch->calls.empty());
}

// A weak pointer expires only once its last owner is gone. The stage is therefore disposed with
// everything still busy: a touch held, a keyboard focus, a pointer over the child and an action at
// its start. If a focus list, a pooled event or an action pool kept a reference, one of the checks
// would fail.
TEST_F(StageTest, NothingOutlivesADisposedStage) {
    std::weak_ptr<Actor> kept, focused;
    std::weak_ptr<EventListener> listener;
    std::weak_ptr<Action> action;
    {
        auto local = make<Stage>(make<ScalingViewport>(Scaling::stretch, 640, 480), batch);
        Ref<Group> panel = groupAt(0, 0, 400, 400, "panel");
        Ref<Actor> child = actorAt(100, 100, 50, 50, "child");
        panel->addActor(child);
        local->addActor(panel);
        Ref<TouchLog> touch = make<TouchLog>(log, "child");
        child->addListener(touch);
        Ref<MoveByAction> move = Actions::moveBy(1, 1, 10);
        child->addAction(move);
        // Screen y 370 is 480 - 370 = 110 on the stage, inside the child. The touch is never
        // released, so its focus is still held at disposal.
        local->touchDown(110, 370, 0, 0);
        local->setKeyboardFocus(child.get());
        local->act(0);
        kept = panel;
        focused = child;
        listener = touch;
        action = move;
        local->dispose();
    }
    EXPECT_TRUE(kept.expired());
    EXPECT_TRUE(focused.expired());
    EXPECT_TRUE(listener.expired());
    EXPECT_TRUE(action.expired());
}

} // namespace
} // namespace vuz

namespace vuz {
namespace {

class StageDebugTest : public test::SceneTest {
protected:
    // The flag is static and shared by all stages. Resetting it in the destructor keeps it from
    // leaking into later tests, even when an assertion ends this one early.
    ~StageDebugTest() override { Stage::debug = false; }
};

// While the mode is on, draw looks up the actor under the first pointer and outlines its parent,
// clearing the flags elsewhere. The touch is pressed at HEIGHT - 110 because input counts y
// downwards, which puts it at (110, 110) on the stage.
TEST_F(StageDebugTest, DebugUnderTheFirstPointerKeepsOnlyThatActorsOutline) {
    Ref<Group> panel = groupAt(0, 0, 400, 400, "panel");
    Ref<Actor> button = actorAt(100, 100, 50, 50, "button");
    Ref<Actor> other = actorAt(500, 300, 50, 50, "other");
    panel->addActor(button);
    stage->addActor(panel);
    stage->addActor(other);
    other->setDebug(true);
    stage->setDebugParentUnderMouse(true);
    EXPECT_TRUE(Stage::debug);
    app.input().pressTouch(110, HEIGHT - 110, 0); // the first pointer, over the button
    stage->draw();
    EXPECT_TRUE(panel->getDebug());  // the button's parent
    EXPECT_FALSE(other->getDebug()); // outside the chosen subtree
    // Drawing the outlines must not leave blending switched on for whatever draws next.
    EXPECT_FALSE(gl.gl().glIsEnabled(GL20::GL_BLEND));

    stage->setDebugParentUnderMouse(false); // switching off clears the whole tree
    EXPECT_FALSE(panel->getDebug());
    stage->setDebugAll(true);
    // The mode is already off, so this call must change nothing. Were it to clear the tree again,
    // the outlines just asked for by setDebugAll would be lost.
    stage->setDebugParentUnderMouse(false);
    app.input().releaseTouch(110, HEIGHT - 110, 0);
    stage->draw();
    EXPECT_TRUE(button->getDebug() && other->getDebug() && stage->getRoot().getDebug());
}

// The search climbs from the actor under the pointer to the first Table, here from button past
// panel. Flags inside that table stay as they are, and those outside it are cleared.
TEST_F(StageDebugTest, DebugTableUnderMouseOutlinesTheNearestTableInItsMode) {
    // stage > table > panel > button, and another actor beside the table.
    auto table = make<Table>();
    table->setBounds(0, 0, 400, 400);
    Ref<Group> panel = groupAt(0, 0, 400, 400, "panel");
    Ref<Actor> button = actorAt(100, 100, 50, 50, "button");
    Ref<Actor> other = actorAt(500, 300, 50, 50, "other");
    panel->addActor(button);
    table->addActor(panel);
    stage->addActor(table);
    stage->addActor(other);
    other->setDebug(true);
    button->setDebug(true);

    stage->setDebugTableUnderMouse(Table::Debug::cell);
    EXPECT_TRUE(Stage::debug);
    app.input().pressTouch(110, HEIGHT - 110, 0); // the first pointer, over the button
    stage->draw();
    EXPECT_EQ(Table::Debug::cell, table->getTableDebug());
    EXPECT_TRUE(table->getDebug());
    EXPECT_TRUE(button->getDebug()); // inside the chosen table
    EXPECT_FALSE(other->getDebug()); // outside it

    // Over an actor with no table above it nothing is chosen, so nothing is cleared either.
    app.input().releaseTouch(110, HEIGHT - 110, 0);
    // Stage (510, 310), inside other, which covers 500 to 550 across and 300 to 350 up.
    app.input().pressTouch(510, HEIGHT - 310, 0);
    other->setDebug(true);
    stage->draw();
    EXPECT_TRUE(other->getDebug());
    EXPECT_EQ(Table::Debug::cell, table->getTableDebug());

    // The same mode again changes nothing; none clears the debug flags of the whole tree.
    stage->setDebugTableUnderMouse(Table::Debug::cell);
    EXPECT_TRUE(other->getDebug());
    stage->setDebugTableUnderMouse(false);
    EXPECT_EQ(Table::Debug::none, table->getTableDebug());
    // The casts give the list's elements one type, Actor *, without which its type could not be
    // deduced.
    for (Actor *actor : {static_cast<Actor *>(&stage->getRoot()), static_cast<Actor *>(table.get()),
                         static_cast<Actor *>(panel.get()), button.get(), other.get()})
        EXPECT_FALSE(actor->getDebug()) << actor->getName();

    // True is the mode all.
    app.input().releaseTouch(510, HEIGHT - 310, 0);
    app.input().pressTouch(110, HEIGHT - 110, 0);
    stage->setDebugTableUnderMouse(true);
    stage->draw();
    EXPECT_EQ(Table::Debug::all, table->getTableDebug());
}

} // namespace
} // namespace vuz

namespace vuz {
namespace {

// Packed as red, green, blue, alpha from the high byte down, so opaque black still has its last
// byte set.
constexpr uint32_t STAGE_RED = 0xff0000ffu, BLACK = 0x000000ffu;

// Stages drawing with real sprite batches into a 16 x 16 frame that fills the window.
class StageDrawTest : public ::testing::Test {
protected:
    static constexpr int SIZE = 16;

    // Opaque black is the background that expectQuadDrawn compares against. The body runs after
    // the members are made, so the context is already there.
    StageDrawTest() {
        gl.gl().glClearColor(0, 0, 0, 1);
        gl.gl().glClear(GL20::GL_COLOR_BUFFER_BIT);
    }
    // Runs before the members are destroyed, so the texture is deleted while its context still
    // exists.
    ~StageDrawTest() override { white->dispose(); }

    // A red 4 x 4 quad at (2, 2) in a group at (4, 4): pixels 6..9 on both axes.
    void addQuad(Stage &stage) {
        Ref<Group> group = test::groupAt(4, 4, 8, 8);
        Ref<test::QuadActor> quad = make<test::QuadActor>(white);
        quad->setBounds(2, 2, 4, 4);
        quad->setColor(1, 0, 0, 1);
        group->addActor(quad);
        stage.addActor(group);
    }

    // The count alone would accept a square in the wrong place and the corners alone one that is
    // too large or has holes. Together with the two pixels just outside they pin down the 4 x 4
    // square.
    void expectQuadDrawn() {
        EXPECT_EQ(gl.count(STAGE_RED), 16);
        EXPECT_EQ(gl.pixel(6, 6), STAGE_RED);
        EXPECT_EQ(gl.pixel(9, 9), STAGE_RED);
        EXPECT_EQ(gl.pixel(5, 6), BLACK);
        EXPECT_EQ(gl.pixel(10, 9), BLACK);
    }

    // The order matters: members are made from top to bottom, so the texture finds the application
    // and the context in place.
    test::HeadlessApplication app{nullptr, SIZE, SIZE};
    test::GLContext gl{test::GLContext::ES2, SIZE, SIZE};
    Ref<Texture> white = test::QuadActor::whiteTexture();
};

// Holds a function instead of a finished stage, because parameter values are made when the tests
// are registered, before any fixture has set up a GL context.
struct OwnBatchCase {
    const char *name;
    Ref<Stage> (*create)();
};

class StageOwnBatchTest : public StageDrawTest, public ::testing::WithParamInterface<OwnBatchCase> {};

TEST_P(StageOwnBatchTest, DrawsThroughABatchOfItsOwnAndDisposesIt) {
    Ref<Stage> stage = GetParam().create();
    EXPECT_NE(dynamic_cast<SpriteBatch *>(&stage->getBatch()), nullptr);
    EXPECT_EQ(stage->getWidth(), SIZE);
    addQuad(*stage);
    stage->draw();
    expectQuadDrawn();

    // The handle is read before disposal, and recording starts only after the drawing, so the
    // calls listed are those of dispose alone.
    int32_t program = stage->getBatch().getShader()->getHandle();
    test::RecordingGL &recording = gl.record();
    stage->dispose();
    gl.stopRecording();
    // Asserted, not merely expected: without such a call the search below would yield the end
    // iterator, which must not be dereferenced.
    ASSERT_EQ(recording.count("glDeleteProgram"), 1);
    auto deleted = std::find_if(recording.calls.begin(), recording.calls.end(),
                                [](auto &call) { return call.name == "glDeleteProgram"; });
    EXPECT_EQ(deleted->args, std::to_string(program));
}

// The last argument turns each case's name into the test's suffix, so names must be unique and
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Constructors, StageOwnBatchTest,
                         ::testing::Values(OwnBatchCase{"Default", [] { return make<Stage>(); }},
                                           OwnBatchCase{"Viewport",
                                                        [] { return make<Stage>(make<ScreenViewport>()); }}),
                         [](const auto &info) { return std::string(info.param.name); });

// A batch passed in stays the caller's: disposing the stage empties its actors but deletes no
// shader program. The frame is cleared before the batch draws the same square directly, so pixels
// left by the stage cannot satisfy the check.
TEST_F(StageDrawTest, AGivenBatchOutlivesTheStage) {
    auto batch = make<SpriteBatch>();
    auto stage = make<Stage>(make<ScreenViewport>(), batch);
    addQuad(*stage);
    stage->draw();
    test::RecordingGL &recording = gl.record();
    stage->dispose();
    gl.stopRecording();
    EXPECT_EQ(stage->getActors().size, 0);
    EXPECT_EQ(recording.count("glDeleteProgram"), 0);
    gl.gl().glClear(GL20::GL_COLOR_BUFFER_BIT);

    // Still the caller's to draw with.
    batch->begin();
    batch->setColor(1, 0, 0, 1);
    batch->draw(white, 6, 6, 4, 4);
    batch->end();
    expectQuadDrawn();
    batch->dispose();
}

// The viewport is checked before the stage builds a batch of its own. In the other order a failing
// constructor would already have made GL objects, and the recording would not be empty.
TEST_F(StageDrawTest, AStageWithoutAViewportMakesNoBatch) {
    test::RecordingGL &recording = gl.record();
    EXPECT_EQ(test::errorMessageOf([] { make<Stage>(nullptr); }), "viewport cannot be null.");
    gl.stopRecording();
    EXPECT_TRUE(recording.calls.empty());
}

} // namespace
} // namespace vuz
