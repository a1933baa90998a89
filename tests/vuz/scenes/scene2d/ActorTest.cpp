/*
 * Fires events through a small actor tree and checks which listeners run and in what order, then
 * tests single actors: their actions, change hooks, aligned positions, hit test, z order and
 * coordinate conversion. The fixture's listeners append to one shared log, so the order of its
 * entries is the order of dispatch. A listener's during callback lets a test change lists, stop
 * the event or throw in the middle of a pass. Log and event outlive a single fire, so fixture
 * tests that fire twice clear the one and reset the other in between.
 */
#include "vuz/scenes/scene2d/Actor.h"

#include <cmath>
#include <stdexcept>

#include <gtest/gtest.h>

#include "support/ErrorMessage.h"
#include "support/scene/SceneFixture.h"
#include "vuz/math/Vector2.h"
#include "vuz/scenes/scene2d/Group.h"
#include "vuz/scenes/scene2d/InputEvent.h"
#include "vuz/scenes/scene2d/actions/Actions.h"
#include "vuz/scenes/scene2d/actions/RunnableAction.h"
#include "vuz/utils/Exceptions.h"

namespace vuz {
namespace {

using test::errorMessageOf;
using test::LoggingListener;

// root > parent > target, each with a capture and a normal listener logging "<name> capture" and "<name>".
class ActorFireTest : public ::testing::Test {
protected:
    ActorFireTest() {
        root->addActor(parent);
        parent->addActor(target);
        // The casts give the braced list one element type, Actor *, which the range-for needs to
        // deduce it.
        for (Actor *actor : {static_cast<Actor *>(root.get()), static_cast<Actor *>(parent.get()), target.get()}) {
            actor->addCaptureListener(make<LoggingListener>(log, actor->getName() + " capture"));
            actor->addListener(make<LoggingListener>(log, actor->getName()));
        }
    }

    // Reaches the listener the constructor added, which is the one at index 0. The cast is
    // unchecked, so this holds only while that listener is still first in its list.
    LoggingListener &listenerOf(Actor &actor, bool capture) {
        auto &list = capture ? actor.getCaptureListeners() : actor.getListeners();
        return static_cast<LoggingListener &>(*list.items[0]);
    }

    // Declared before the actors and so destroyed after them: their listeners write into it for as
    // long as they live.
    std::vector<std::string> log;
    Ref<Group> root = test::groupAt(0, 0, 100, 100, "root");
    Ref<Group> parent = test::groupAt(0, 0, 100, 100, "parent");
    Ref<Actor> target = test::actorAt(0, 0, 10, 10, "target");
    Ref<InputEvent> event = make<InputEvent>();
};

TEST_F(ActorFireTest, CapturesDownThenBubblesUp) {
    // The result tells whether the event was cancelled, not whether anyone heard it; six listeners
    // run here and it is still false.
    EXPECT_FALSE(target->fire(*event));
    EXPECT_EQ(log, (std::vector<std::string>{"root capture", "parent capture", "target capture", "target", "parent",
                                             "root"}));
    // After the pass the event keeps the actor it was fired on and the last actor whose listeners
    // were called, here the root at the end of the bubbling.
    EXPECT_EQ(event->getTarget(), target.get());
    EXPECT_EQ(event->getListenerActor(), root.get());
}

TEST_F(ActorFireTest, StopAndCancelEndPropagationAfterTheirList) {
    struct Case {
        bool cancel;
        bool expectedResult;
    };
    for (Case c : {Case{false, false}, Case{true, true}}) {
        SCOPED_TRACE(c.cancel ? "cancel" : "stop");
        log.clear();
        // Clears the stopped and cancelled marks of the previous round, so that the second case
        // starts with a fresh event.
        event->reset();
        // A second capture listener on the root still runs after the one that stops.
        root->addCaptureListener(make<LoggingListener>(log, "root capture 2"));
        // Holds the loop's c by reference, so it is valid for this round only; the next round
        // replaces it before firing again.
        listenerOf(*root, true).during = [&](Event &e) { c.cancel ? e.cancel() : e.stop(); };
        EXPECT_EQ(target->fire(*event), c.expectedResult);
        EXPECT_EQ(log, (std::vector<std::string>{"root capture", "root capture 2"}));
        // Back to the fixture's single capture listener. Without this the second round would log
        // "root capture 2" twice.
        root->getCaptureListeners().truncate(1);
    }
}

TEST_F(ActorFireTest, AnEventThatDoesNotBubbleStopsAtTheTarget) {
    // Turns off only the way back up: the capture listeners of root and parent still run before
    // the target's own lists.
    event->setBubbles(false);
    target->fire(*event);
    EXPECT_EQ(log, (std::vector<std::string>{"root capture", "parent capture", "target capture", "target"}));
}

TEST_F(ActorFireTest, ListenersChangedDuringDispatchTakeEffectAfterThePass) {
    auto second = make<LoggingListener>(log, "second");
    auto added = make<LoggingListener>(log, "added");
    target->addListener(second);
    // The pass walks the list as it stood when it began, so this callback may remove a later
    // listener, remove itself and append a new one without disturbing the calls still to come.
    listenerOf(*target, false).during = [&](Event &) {
        target->removeListener(second); // still called in this pass
        target->getListeners().removeValue(target->getListeners().items[0], true);
        target->addListener(added); // first called by the next event
    };
    target->fire(*event);
    EXPECT_EQ(log, (std::vector<std::string>{"root capture", "parent capture", "target capture", "target", "second",
                                             "parent", "root"}));
    // Of the listeners "target", "second" and "added", the callback removed the first two, which
    // leaves "added".
    ASSERT_EQ(target->getListeners().size, 1);
    log.clear();
    event->reset();
    target->fire(*event);
    EXPECT_EQ(
        log, (std::vector<std::string>{"root capture", "parent capture", "target capture", "added", "parent", "root"}));
}

TEST_F(ActorFireTest, ListenersRemovingTheTargetFromTheTreeStillHearTheEvent) {
    // A plain pointer, because the test gives up its own reference below and the capture listener
    // then takes the actor out of the tree in mid-dispatch. "parent" and "root" can follow in the
    // log only if the path upwards was fixed before the first listener ran.
    Actor *raw = target.get();
    listenerOf(*target, true).during = [&](Event &) { raw->remove(); };
    target = nullptr; // the tree held the last other reference
    raw->fire(*event);
    EXPECT_EQ(log, (std::vector<std::string>{"root capture", "parent capture", "target capture", "target", "parent",
                                             "root"}));
}

TEST_F(ActorFireTest, AListenerErrorIsWrappedAndItsListStaysUsable) {
    auto thrower = make<LoggingListener>(log, "thrower");
    auto removed = make<LoggingListener>(log, "removed");
    target->addListener(removed);
    target->addListener(thrower);
    // Stands last in the target's list, after "target" and "removed", so the removal happens while
    // the walk over that list is still open.
    thrower->during = [&](Event &) {
        target->removeListener(removed);
        throw std::runtime_error("boom");
    };
    try {
        target->fire(*event);
        FAIL() << "nothing raised";
    } catch (const RuntimeException &e) {
        // The message carries the actor's text form, here its name, while the listener's own error
        // is kept as the cause.
        EXPECT_STREQ(e.what(), "Actor: target");
        EXPECT_EQ(describeException(e.getCause()).find("boom") != std::string::npos, true);
    }
    // The walk was closed by the error: the removal took effect and the list accepts changes again.
    EXPECT_FALSE(target->getListeners().contains(removed, true));
    EXPECT_NO_THROW(target->getListeners().insert(0, removed));
}

TEST_F(ActorFireTest, NotifyNeedsATarget) {
    // The event was never fired, and it is fire that gives it a target; calling notify directly
    // leaves that step out.
    EXPECT_EQ(errorMessageOf([&] { target->notify(*event, false); }), "The event target cannot be null.");
}

TEST(ActorTest, ErrorTextCutsTheTextFormTo128Units) {
    Ref<Actor> actor = make<Actor>();
    actor->setName(std::string(200, 'a'));
    actor->addAction(Actions::run([] { throw std::runtime_error("task"); }));
    // The limit applies to the text form alone: of the 200 letters 128 remain, and "Actor: " comes
    // on top, 135 characters in all.
    EXPECT_EQ(errorMessageOf([&] { actor->act(0); }), "Actor: " + std::string(128, 'a'));
    // Without a name the text form falls back to the class name.
    EXPECT_EQ(make<Actor>()->toString(), "Actor");
}

TEST(ActorTest, FinishedActionsLeaveInTheSameFrameAndNewOnesRunInThePass) {
    Ref<Actor> actor = make<Actor>();
    int ranLater = 0;
    Ref<Action> later = Actions::run([&] { ranLater++; });
    // This action appends another one while act is walking the list. The walk reaches the new
    // entry as well, so a single act runs both and drops both as finished. Children added to a
    // group during its pass are treated differently: they wait for the next one.
    actor->addAction(Actions::run([&] { actor->addAction(later); }));
    actor->act(0);
    EXPECT_EQ(ranLater, 1);
    EXPECT_FALSE(actor->hasActions());
}

TEST(ActorTest, NullArgumentsAreRefused) {
    Ref<Actor> actor = make<Actor>();
    EXPECT_EQ(errorMessageOf([&] { actor->addListener(nullptr); }), "listener cannot be null.");
    EXPECT_EQ(errorMessageOf([&] { actor->removeCaptureListener(nullptr); }), "listener cannot be null.");
    EXPECT_EQ(errorMessageOf([&] { actor->isDescendantOf(nullptr); }), "actor cannot be null.");
    EXPECT_EQ(errorMessageOf([&] { actor->isAscendantOf(nullptr); }), "actor cannot be null.");
    EXPECT_EQ(errorMessageOf([&] { actor->setZIndex(-1); }), "ZIndex cannot be < 0.");
    std::vector<std::string> log;
    auto listener = make<LoggingListener>(log, "x");
    // Adding the same listener a second time is no error; the result false says that the list did
    // not change.
    EXPECT_TRUE(actor->addListener(listener));
    EXPECT_FALSE(actor->addListener(listener));
}

TEST(ActorTest, AnActorWithoutListenersOrActionsStaysSmall) {
    // Scenes hold thousands of actors, few of which ever get a listener or an action.
    EXPECT_LT(sizeof(Actor), 200u);
    Ref<Actor> actor = make<Actor>();
    std::vector<std::string> log;
    auto listener = make<LoggingListener>(log, "x");
    // Every query and removal works on lists never made; the getters hand out empty, usable lists.
    EXPECT_FALSE(actor->hasActions());
    EXPECT_FALSE(actor->removeListener(listener));
    EXPECT_FALSE(actor->removeCaptureListener(listener));
    actor->removeAction(Actions::run([] {}));
    actor->clear();
    actor->act(1);
    EXPECT_FALSE(actor->fire(*make<Event>()));
    EXPECT_EQ(actor->getActions().size, 0);
    // Adding through the getter counts like addCaptureListener: the next fire finds the listener
    // and logs one "x".
    actor->getCaptureListeners().add(listener);
    EXPECT_FALSE(actor->fire(*make<Event>()));
    EXPECT_EQ(log, std::vector<std::string>{"x"});
}

// Counts the change hooks.
class HookCounter : public Actor {
public:
    int position = 0, size = 0, scale = 0, rotation = 0;

protected:
    void positionChanged() override { position++; }
    void sizeChanged() override { size++; }
    void scaleChanged() override { scale++; }
    void rotationChanged() override { rotation++; }
};

TEST(ActorTest, SettersCallTheirHookOnlyForARealChange) {
    Ref<HookCounter> actor = make<HookCounter>();
    // Both coordinates change from 0, yet the position hook runs once for the pair; the same goes
    // for width and height.
    actor->setBounds(1, 2, 3, 4);
    EXPECT_EQ(actor->position, 1);
    EXPECT_EQ(actor->size, 1);
    actor->setPosition(1, 2);
    actor->moveBy(0, 0);
    // Same position, new width: of the two hooks only the size one may run.
    actor->setBounds(1, 2, 30, 4);
    EXPECT_EQ(actor->position, 1);
    EXPECT_EQ(actor->size, 2);
    // The scale starts at 1, so neither this call nor adding 0 changes anything.
    actor->setScale(1);
    actor->scaleBy(0);
    EXPECT_EQ(actor->scale, 0);
    actor->setScale(2, 1);
    EXPECT_EQ(actor->scale, 1);
    actor->setRotation(10);
    actor->rotateBy(-30);
    // 10 - 30 gives -20; a negative angle is kept as it is and not turned into 340.
    EXPECT_EQ(actor->getRotation(), -20);
    actor->setRotation(0);
    actor->rotateBy(400);
    // 0 + 400 goes past a full turn and comes back as 400 - 360 = 40.
    EXPECT_EQ(actor->getRotation(), 40);
    // Two setRotation and two rotateBy calls, each with a real change.
    EXPECT_EQ(actor->rotation, 4);
}

TEST(ActorTest, AlignedPositionsTestRightBeforeLeftAndOriginsLeftBeforeRight) {
    // Covers x 10..110 and y 20..70, so the centre lies at x = 10 + 100 / 2 = 60.
    Ref<Actor> actor = test::actorAt(10, 20, 100, 50);
    EXPECT_EQ(actor->getX(1), 60);
    EXPECT_EQ(actor->getX(8 | 16), 110); // right wins
    EXPECT_EQ(actor->getY(2 | 4), 70);   // top wins
    // Puts the centre on (0, 0), which moves the low corner to (-100 / 2, -50 / 2).
    actor->setPosition(0, 0, 1);
    EXPECT_EQ(actor->getX(), -50);
    EXPECT_EQ(actor->getY(), -25);
    actor->setOrigin(8 | 16 | 2 | 4); // left and bottom win
    EXPECT_EQ(actor->getOriginX(), 0);
    EXPECT_EQ(actor->getOriginY(), 0);
    // The origin is relative to the actor's own corner, so it is half the size whatever the
    // position.
    actor->setOrigin(1);
    EXPECT_EQ(actor->getOriginX(), 50);
    EXPECT_EQ(actor->getOriginY(), 25);
}

TEST(ActorTest, HitIncludesTheLowEdgesOnly) {
    Ref<Actor> actor = test::actorAt(0, 0, 10, 5);
    struct Case {
        float x, y;
        bool hit;
    };
    // The bounds are half open: 0 belongs to the actor, 10 and 5 do not, so two actors side by
    // side never both claim the shared edge.
    for (Case c :
         {Case{0, 0, true}, Case{9.99f, 4.99f, true}, Case{10, 0, false}, Case{0, 5, false}, Case{-0.01f, 0, false}}) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        EXPECT_EQ(actor->hit(c.x, c.y, true), c.hit ? actor.get() : nullptr);
    }
    // A childrenOnly actor refuses the hit for itself when touchability counts. Passing false
    // skips that check, but not the one for visibility below.
    actor->setTouchable(Touchable::childrenOnly);
    EXPECT_EQ(actor->hit(1, 1, true), nullptr);
    EXPECT_EQ(actor->hit(1, 1, false), actor.get());
    actor->setVisible(false);
    EXPECT_EQ(actor->hit(1, 1, false), nullptr);
}

TEST(ActorTest, ZIndexMovesWithinTheParent) {
    Ref<Group> group = make<Group>();
    // Without a parent there is no order to move in, so the call reports false.
    EXPECT_FALSE(group->toFront());
    Ref<Actor> a = test::actorAt(0, 0, 1, 1, "a"), b = test::actorAt(0, 0, 1, 1, "b");
    group->addActor(a);
    EXPECT_FALSE(a->setZIndex(5)); // the only child
    Ref<Actor> c = test::actorAt(0, 0, 1, 1, "c");
    group->addActor(b);
    group->addActor(c);
    // An index past the end means the last place, 2 here, where c already is; false says nothing
    // moved.
    EXPECT_FALSE(c->setZIndex(99)); // already last
    EXPECT_TRUE(b->toBack());
    EXPECT_EQ(group->toString(), "Group\n|  b\n|  a\n|  c");
    EXPECT_EQ(b->getZIndex(), 0);
    EXPECT_TRUE(b->toFront());
    EXPECT_EQ(b->getZIndex(), 2);
    EXPECT_EQ(make<Actor>()->getZIndex(), -1);
}

TEST(ActorTest, RotatedAndScaledConversionsRoundTrip) {
    Ref<Group> parent = test::groupAt(5, 7, 100, 100);
    Ref<Actor> actor = test::actorAt(30, 40, 20, 10);
    parent->addActor(actor);
    actor->setOrigin(10, 5);
    actor->setScale(2, 0.5f);
    actor->setRotation(90);
    Vector2 point(3, 4);
    // (3, 4) less the origin (10, 5) is (-7, -1), scaled by 2 and 0.5 it is (-14, -0.5). The
    // quarter turn makes it (0.5, -14), and adding (40, 45) gives (40.5, 31).
    actor->localToParentCoordinates(point);
    // About the origin (40, 45) in the parent: scaled to (-14, -0.5), turned a quarter counter-clockwise.
    EXPECT_NEAR(point.x, 40.5f, 1e-4f);
    EXPECT_NEAR(point.y, 31, 1e-4f);
    actor->parentToLocalCoordinates(point);
    EXPECT_NEAR(point.x, 3, 1e-4f);
    EXPECT_NEAR(point.y, 4, 1e-4f);
    Vector2 stagePoint(3, 4);
    // The same point with the parent's position (5, 7) added on top.
    actor->localToStageCoordinates(stagePoint);
    EXPECT_NEAR(stagePoint.x, 45.5f, 1e-4f);
    EXPECT_NEAR(stagePoint.y, 38, 1e-4f);
    Vector2 unchanged(1, 2);
    EXPECT_TRUE(actor->screenToLocalCoordinates(unchanged).equals(Vector2(1, 2))); // no stage
}

TEST(ActorTest, ClipBeginNeedsAreaAndStage) {
    Ref<Actor> actor = test::actorAt(0, 0, 10, 10);
    EXPECT_FALSE(actor->clipBegin(0, 0, 0, 10));
    EXPECT_FALSE(actor->clipBegin()); // no stage
}

TEST(ActorTest, DebugTurnsOnTheStagesDebugPassForGood) {
    // The flag is static and shared with other tests, so it is cleared before the check and again
    // at the end.
    Stage::debug = false;
    Ref<Actor> actor = make<Actor>();
    actor->setDebug(true);
    actor->setDebug(false);
    EXPECT_TRUE(Stage::debug);
    EXPECT_FALSE(actor->getDebug());
    Stage::debug = false;
}

} // namespace
} // namespace vuz
