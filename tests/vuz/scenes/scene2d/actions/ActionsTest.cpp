/*
 * Checks actions by acting an actor, or an action on its own, with chosen time steps, then looking
 * at the actor's properties, the number of acts needed and the state of the pools. Two probes
 * stand in where timing itself is the subject: one logs the life of a timed action, the other
 * counts its acts and records the time handed to it. An action leaves its actor's list once its
 * act returns true, and a pooled one then goes back to its pool reset, which the later tests rely
 * on.
 */
#include "vuz/scenes/scene2d/actions/Actions.h"

#include <gtest/gtest.h>

#include "support/ErrorMessage.h"
#include "vuz/graphics/Color.h"
#include "vuz/math/Interpolation.h"
#include "vuz/scenes/scene2d/Actor.h"
#include "vuz/scenes/scene2d/Group.h"
#include "vuz/scenes/scene2d/actions/AfterAction.h"
#include "vuz/scenes/scene2d/actions/AlphaAction.h"
#include "vuz/scenes/scene2d/actions/ColorAction.h"
#include "vuz/scenes/scene2d/actions/DelayAction.h"
#include "vuz/scenes/scene2d/actions/LayoutAction.h"
#include "vuz/scenes/scene2d/actions/MoveByAction.h"
#include "vuz/scenes/scene2d/actions/MoveToAction.h"
#include "vuz/scenes/scene2d/actions/ParallelAction.h"
#include "vuz/scenes/scene2d/actions/RemoveActorAction.h"
#include "vuz/scenes/scene2d/actions/RepeatAction.h"
#include "vuz/scenes/scene2d/actions/RotateToAction.h"
#include "vuz/scenes/scene2d/actions/RunnableAction.h"
#include "vuz/scenes/scene2d/actions/ScaleToAction.h"
#include "vuz/scenes/scene2d/actions/SequenceAction.h"
#include "vuz/scenes/scene2d/actions/TemporalAction.h"
#include "vuz/scenes/scene2d/actions/TimeScaleAction.h"

namespace vuz {
namespace {

// Logs its begin, updates and end; made directly, so it has no pool.
class TimedProbe : public TemporalAction {
public:
    std::vector<std::string> log;
    using TemporalAction::TemporalAction;

protected:
    void begin() override { log.push_back("begin"); }
    // std::to_string prints six decimals, hence "update 0.250000" in the expected logs.
    void update(float percent) override { log.push_back("update " + std::to_string(percent)); }
    void end() override { log.push_back("end"); }
};

// Records every delta it is acted with and finishes after a number of acts.
class Steps : public Action {
public:
    // The number of acts is used as a divisor and must not be zero.
    explicit Steps(int acts = 1) : acts_(acts) {}
    std::vector<float> deltas;
    int restarts = 0;
    bool act(float delta) override {
        deltas.push_back(delta);
        // The remainder makes every acts_-th call finish: with 2 that is the second, fourth and
        // sixth. The probe can therefore be repeated although restart only counts and leaves
        // deltas alone.
        return static_cast<int>(deltas.size()) % acts_ == 0;
    }
    void restart() override { restarts++; }

private:
    int acts_;
};

class ActionsTest : public ::testing::Test {
protected:
    // Acts the actor once per delta and returns after how many acts its action list was empty (0: never).
    int actUntilDone(std::initializer_list<float> deltas) {
        int frame = 0;
        for (float delta : deltas) {
            frame++;
            actor->act(delta);
            // Returns at once, so any deltas left over are not acted.
            if (!actor->hasActions()) return frame;
        }
        return 0;
    }

    Ref<Actor> actor = make<Actor>();
};

TEST_F(ActionsTest, TemporalTimingEdges) {
    struct Case {
        const char *name;
        float duration;
        bool reverse;
        std::vector<float> deltas;
        std::vector<std::string> log;
    };
    std::vector<Case> cases{
        {"zero duration", 0, false, {5}, {"begin", "update 1.000000", "end"}},
        {"zero duration reversed", 0, true, {0}, {"begin", "update 0.000000", "end"}},
        {"overshoot", 1, false, {0.25f, 2}, {"begin", "update 0.250000", "update 1.000000", "end"}},
        {"complete stays complete", 1, false, {1, 1, 1}, {"begin", "update 1.000000", "end"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto probe = make<TimedProbe>(c.duration);
        probe->setReverse(c.reverse);
        bool done = false;
        for (float delta : c.deltas)
            done = probe->act(delta);
        EXPECT_TRUE(done);
        EXPECT_EQ(probe->log, c.log);
    }
    auto probe = make<TimedProbe>(1);
    probe->act(1.5f);
    EXPECT_EQ(probe->getTime(), 1.5f); // the overshoot is kept, not handed on
    // Sets the time back to zero, so begin is logged again and 0.5 is halfway. After finish, an
    // act with no time at all is enough to reach the end.
    probe->restart();
    probe->log.clear();
    EXPECT_FALSE(probe->act(0.5f));
    probe->finish();
    EXPECT_TRUE(probe->act(0));
    EXPECT_EQ(probe->log, (std::vector<std::string>{"begin", "update 0.500000", "update 1.000000", "end"}));
}

TEST_F(ActionsTest, InterpolationShapesTheProgress) {
    auto probe = make<TimedProbe>(1, Interpolation::fade());
    probe->act(0.5f);
    EXPECT_EQ(probe->log.back(), "update " + std::to_string(Interpolation::fade()->apply(0.5f)));
}

// The steps add up to 1.1, so the third act passes the one second mark. A reversed run ends at
// progress 0, where nothing of the (100, 50) offset is left.
TEST_F(ActionsTest, ReversedRelativeMoveEndsWhereItStarted) {
    actor->setPosition(10, 20);
    Ref<MoveByAction> move = Actions::moveBy(100, 50, 1);
    move->setReverse(true);
    actor->addAction(move);
    EXPECT_EQ(actUntilDone({0.3f, 0.3f, 0.5f}), 3);
    EXPECT_NEAR(actor->getX(), 10, 1e-4f);
    EXPECT_NEAR(actor->getY(), 20, 1e-4f);
}

// A child that finishes uses up the frame, whatever time is left, and the next one starts in the
// following act. The fade ends after 0.5 + 0.5, so the runnable waits for the third act, and three
// instant children need three acts. Without children a sequence or parallel is done in its first
// act.
TEST_F(ActionsTest, SequenceStartsOneChildPerFrame) {
    int ran = 0;
    actor->addAction(Actions::sequence(Actions::fadeIn(1), Actions::run([&] { ran++; })));
    actor->getColor().a = 0;
    EXPECT_EQ(actUntilDone({0.5f, 0.5f}), 0);
    EXPECT_EQ(actor->getColor().a, 1); // the fade completed in the second frame
    EXPECT_EQ(ran, 0);
    EXPECT_EQ(actUntilDone({0.5f}), 1);
    EXPECT_EQ(ran, 1);

    actor->addAction(Actions::sequence(Actions::show(), Actions::hide(), Actions::show()));
    EXPECT_EQ(actUntilDone({0, 0, 0}), 3);
    actor->addAction(Actions::sequence());
    EXPECT_EQ(actUntilDone({0}), 1);
    actor->addAction(Actions::parallel());
    EXPECT_EQ(actUntilDone({0}), 1);
}

// The scale is complete after two acts of 0.25 and then stays at 2 while the move goes on. The
// parallel is done in the fourth act, when the move reaches one second.
TEST_F(ActionsTest, ParallelEndsWithItsLongestChild) {
    auto scale = Actions::scaleTo(2, 2, 0.5f);
    actor->addAction(Actions::parallel(Actions::moveBy(10, 0, 1), scale));
    EXPECT_EQ(actUntilDone({0.25f, 0.25f, 0.25f}), 0);
    EXPECT_EQ(actor->getScaleX(), 2);
    EXPECT_EQ(actUntilDone({0.25f}), 1);
    EXPECT_FLOAT_EQ(actor->getX(), 10);
}

// 0.75 + 0.5 overshoots the delay by 0.25, and the wrapped action gets that rest in the same act.
// It needs two acts, so the whole ends in the third. A delay with nothing to wrap ends as soon as
// its own time is reached.
TEST_F(ActionsTest, DelayHandsOnTheLeftoverTime) {
    auto steps = make<Steps>(2);
    actor->addAction(Actions::delay(1, steps));
    EXPECT_EQ(actUntilDone({0.75f, 0.5f, 0.1f}), 3);
    EXPECT_EQ(steps->deltas, (std::vector<float>{0.25f, 0.1f}));
    actor->addAction(Actions::delay(1));
    EXPECT_EQ(actUntilDone({0.5f, 0.5f}), 2);
}

// Three runs of two acts make six. Restarts fall after the second and fourth act only, as no run
// follows the sixth. A count of zero is done without acting the wrapped action once.
TEST_F(ActionsTest, RepeatRestartsBetweenRuns) {
    auto steps = make<Steps>(2);
    actor->addAction(Actions::repeat(3, steps));
    EXPECT_EQ(actUntilDone({1, 1, 1, 1, 1}), 0);
    EXPECT_EQ(steps->restarts, 2);
    EXPECT_EQ(actUntilDone({1}), 1);

    auto never = make<Steps>();
    actor->addAction(Actions::repeat(0, never));
    EXPECT_EQ(actUntilDone({1}), 1);
    EXPECT_TRUE(never->deltas.empty());

    auto looped = make<Steps>(3);
    Ref<RepeatAction> forever = Actions::forever(looped);
    actor->addAction(forever);
    EXPECT_EQ(actUntilDone({1, 1, 1, 1, 1, 1, 1, 1, 1, 1}), 0);
    forever->finish(); // ten acts so far: the running pass ends at twelve
    EXPECT_EQ(actUntilDone({1, 1}), 2);
}

TEST_F(ActionsTest, WrappersWithoutAnActionAreDoneInsteadOfFailing) {
    actor->addAction(Actions::repeat(2, nullptr));
    actor->addAction(Actions::timeScale(2, nullptr));
    EXPECT_EQ(actUntilDone({0}), 1);
    // Added only when the list is empty, since it would otherwise wait for the two actions above.
    actor->addAction(Actions::after(nullptr));
    EXPECT_EQ(actUntilDone({0}), 1);
}

TEST_F(ActionsTest, TimeScaleMultipliesTheDelta) {
    auto steps = make<Steps>();
    actor->addAction(Actions::timeScale(2, steps));
    actor->act(0.25f);
    EXPECT_EQ(steps->deltas, (std::vector<float>{0.5f}));
}

// Without a duration these complete in their first act, even when no time passes. The aligned move
// is checked by reading the position back with the same alignment, not by the actor's corner.
TEST_F(ActionsTest, AbsolutePropertyActions) {
    actor->setSize(10, 20);
    actor->addAction(Actions::moveTo(30, 40));
    actor->act(0);
    EXPECT_EQ(actor->getX(), 30);
    EXPECT_EQ(actor->getY(), 40);
    actor->addAction(Actions::moveToAligned(100, 100, 1));
    actor->act(0);
    EXPECT_EQ(actor->getX(1), 100);
    EXPECT_EQ(actor->getY(1), 100);

    actor->addAction(Actions::alpha(0.5f));
    actor->act(0.1f);
    EXPECT_EQ(actor->getColor().a, 0.5f);

    Color end(0, 0.5f, 1, 1);
    actor->setColor(1, 1, 1, 1);
    actor->addAction(Actions::color(end, 1));
    end.set(0, 0, 0, 0); // the action keeps its own copy
    // Halfway between the start (1, 1, 1) and the end (0, 0.5, 1): red is 0.5, green 0.75 and blue
    // stays 1.
    actor->act(0.5f);
    EXPECT_FLOAT_EQ(actor->getColor().r, 0.5f);
    EXPECT_FLOAT_EQ(actor->getColor().g, 0.75f);
    EXPECT_FLOAT_EQ(actor->getColor().b, 1);
    actor->act(0.5f);
    EXPECT_EQ(actor->getColor().g, 0.5f);
}

// Forwards the alpha would go from 0.8 to 0. Reversed it runs from 0 up to the alpha found at the
// start, so halfway is 0.4 and the end is 0.8 again.
TEST_F(ActionsTest, ReversedFadeOutEndsAtTheStartAlpha) {
    actor->getColor().a = 0.8f;
    Ref<AlphaAction> fade = Actions::fadeOut(1);
    fade->setReverse(true);
    actor->addAction(fade);
    actor->act(0.5f);
    EXPECT_FLOAT_EQ(actor->getColor().a, 0.4f);
    actor->act(0.5f);
    EXPECT_FLOAT_EQ(actor->getColor().a, 0.8f);
}

// From 10 to 350 the short way is 20 degrees backwards, so halfway is 10 - 10 = 0. The plain way
// is 340 forwards, and halfway is 10 + 170 = 180.
TEST_F(ActionsTest, RotateToCanTakeTheShortWay) {
    struct Case {
        bool shortest;
        float halfway;
    };
    for (Case c : {Case{true, 0}, Case{false, 180}}) {
        SCOPED_TRACE(c.shortest);
        actor->setRotation(10);
        Ref<RotateToAction> rotate = Actions::rotateTo(350, 1);
        rotate->setUseShortestDirection(c.shortest);
        actor->addAction(rotate);
        actor->act(0.5f);
        EXPECT_NEAR(actor->getRotation(), c.halfway, 1e-4f);
        // The rotation is only half done and would otherwise go on turning the actor during the
        // next case.
        actor->clearActions();
    }
}

TEST_F(ActionsTest, RunnableRunsOnceUntilRestarted) {
    int ran = 0;
    Ref<RunnableAction> run = Actions::run([&] { ran++; });
    run->act(0);
    run->act(0);
    EXPECT_EQ(ran, 1);
    run->restart();
    run->act(0);
    EXPECT_EQ(ran, 2);
}

TEST_F(ActionsTest, AfterWaitsForTheActionsAlreadyThere) {
    auto first = make<Steps>(1), second = make<Steps>(3);
    actor->addAction(first);
    actor->addAction(second);
    auto last = make<Steps>();
    actor->addAction(Actions::after(last));
    EXPECT_EQ(actUntilDone({1, 1}), 0);
    EXPECT_TRUE(last->deltas.empty());
    EXPECT_EQ(actUntilDone({1, 1}), 1); // second leaves in the third act; the after acts in the fourth
    EXPECT_EQ(last->deltas, (std::vector<float>{1}));
}

// The fade with zero duration ends in the first act and the removal in the second. Freeing the
// finished sequence also frees its children, so each of the three pools holds one action again.
TEST_F(ActionsTest, RemoveActorEndsASequenceThatGoesBackToItsPools) {
    Ref<Group> parent = make<Group>();
    parent->addActor(actor);
    actor->addAction(Actions::sequence(Actions::fadeOut(0), Actions::removeActor()));
    parent->act(0);
    EXPECT_TRUE(actor->hasActions());
    parent->act(0);
    EXPECT_FALSE(actor->hasParent());
    EXPECT_FALSE(actor->hasActions());
    EXPECT_EQ(Pools::get<SequenceAction>()->getFree(), 1);
    EXPECT_EQ(Pools::get<AlphaAction>()->getFree(), 1);
    EXPECT_EQ(Pools::get<RemoveActorAction>()->getFree(), 1);
}

// After the removal the pool hands out the very same object, so a reference kept from before, like
// fade here, now names an action in use elsewhere. The act of 1 second makes the zero time below a
// real check of the reset.
TEST_F(ActionsTest, PooledActionsComeBackReset) {
    Ref<AlphaAction> fade = Actions::fadeOut(2, Interpolation::fade());
    Ref<Actor> other = make<Actor>();
    // Set before the action is added, as adding it fills in the actor as target only where none
    // was chosen.
    fade->setTarget(other.get());
    fade->setReverse(true);
    actor->addAction(fade);
    EXPECT_EQ(fade->getTarget(), other.get()); // an explicit target stays
    actor->act(1);
    actor->removeAction(fade);
    Ref<AlphaAction> again = Actions::action<AlphaAction>();
    EXPECT_EQ(again, fade);
    EXPECT_EQ(again->getActor(), nullptr);
    EXPECT_EQ(again->getTarget(), nullptr);
    EXPECT_EQ(again->getInterpolation(), nullptr);
    EXPECT_FALSE(again->isReverse());
    EXPECT_EQ(again->getTime(), 0);
    EXPECT_NE(again->getPool(), nullptr);

    // An action made directly has no pool to go back to, but leaving the actor still clears its
    // link to it.
    auto direct = make<Steps>();
    actor->addAction(direct);
    actor->clearActions();
    EXPECT_EQ(direct->getPool(), nullptr);
    EXPECT_EQ(direct->getActor(), nullptr);
}

// The action's own act is still running when the actor drops it, so it must not go to the pool,
// where it could be reset or handed out in the middle of its work.
TEST_F(ActionsTest, AnActionRemovedDuringItsOwnActIsNotPooled) {
    Ref<RunnableAction> run = Actions::run(nullptr);
    // Set in a second step because the function needs the finished reference. It captures that by
    // reference; a copy held inside the action would make the action own itself.
    run->setRunnable([&] { actor->removeAction(run); });
    actor->addAction(run);
    actor->act(0);
    EXPECT_FALSE(actor->hasActions());
    EXPECT_EQ(Pools::get<RunnableAction>()->getFree(), 0);
}

// Wrappers list what they hold in brackets, and a delay with nothing inside prints only its name.
// Add does not show the action it will add.
TEST_F(ActionsTest, TextForms) {
    EXPECT_EQ(Actions::sequence(Actions::fadeOut(1), Actions::removeActor())->toString(),
              "Sequence(Alpha, RemoveActor)");
    EXPECT_EQ(Actions::delay(1, Actions::fadeIn(1))->toString(), "Delay(Alpha)");
    EXPECT_EQ(Actions::delay(1)->toString(), "Delay");
    EXPECT_EQ(Actions::addAction(Actions::show())->toString(), "Add");
}

// The target is checked when the action is added, not at its first act, so the mistake shows at
// the call that made it.
TEST_F(ActionsTest, LayoutNeedsALayoutTarget) {
    actor->setName("plain");
    EXPECT_EQ(test::errorMessageOf([&] { actor->addAction(Actions::layout(true)); }),
              "Actor must implement layout: plain");
}

TEST_F(ActionsTest, ListenerAndActionActions) {
    struct Nothing : Object, EventListener {
        bool handle(Event &) override { return false; }
    };
    auto listener = make<Nothing>();
    // A hundred acts keep it running throughout, so it can leave the list only by being removed.
    auto steps = make<Steps>(100);
    actor->addAction(Actions::sequence(Actions::addListener(listener, true), Actions::addAction(steps)));
    actor->act(0);
    actor->act(0);
    EXPECT_TRUE(actor->getCaptureListeners().contains(listener, true));
    EXPECT_TRUE(actor->getActions().contains(steps, true));
    // The list is now steps followed by the parallel. Removing steps, at index 0, shifts the
    // parallel from 1 to 0 while it is being acted.
    actor->addAction(Actions::parallel(Actions::removeListener(listener, true), Actions::removeAction(steps)));
    actor->act(0);
    EXPECT_TRUE(actor->getCaptureListeners().isEmpty());
    // The removal moved the parallel down under its index, so it leaves at its next act, done at once.
    EXPECT_EQ(actor->getActions().size, 1);
    EXPECT_EQ(actUntilDone({0}), 1);
}

} // namespace
} // namespace vuz
