/*
 * Checks logging, posted tasks, lifecycle listeners and the order of an application's calls. The
 * logging, task failure and listener tests use a recording application and call its steps
 * directly; the thread and lifecycle tests run whole frames of a headless one. In the lifecycle
 * table, the application's listener and the lifecycle listener write into one shared log, so a
 * single comparison covers their order relative to each other.
 */
#include "vuz/AbstractApplication.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <stdexcept>
#include <thread>

#include "support/HeadlessApplication.h"
#include "support/RecordingApplication.h"
#include "vuz/ApplicationAdapter.h"
#include "vuz/LifecycleListener.h"
#include "vuz/Vuz.h"

namespace vuz {
namespace {

using namespace std::chrono_literals;
using test::HeadlessApplication;
using test::RecordingApplication;

// One log level with the kinds of message that should get through at it, in the order the test
// sends them.
struct LevelCase {
    int level;
    std::vector<std::string> admitted;
};

class LogLevelTest : public ::testing::TestWithParam<LevelCase> {};

TEST_P(LogLevelTest, ALevelAdmitsTheKindsWhoseThresholdItReaches) {
    // Starts at the most talkative level, so the shorter lists can only come from the setLogLevel
    // call below.
    RecordingApplication app(Application::LOG_DEBUG);
    app.setLogLevel(GetParam().level);
    app.error("T", "e");
    // An attached exception does not change the kind: this still counts as "info" and is dropped
    // at LOG_ERROR.
    app.log("T", "i", std::make_exception_ptr(std::runtime_error("why")));
    app.debug("T", "d");
    std::vector<std::string> kinds;
    for (auto &line : app.lines())
        kinds.push_back(line.kind);
    EXPECT_EQ(kinds, GetParam().admitted);
    EXPECT_EQ(app.getLogLevel(), GetParam().level);
}

INSTANTIATE_TEST_SUITE_P(Levels, LogLevelTest,
                         ::testing::Values(LevelCase{Application::LOG_NONE, {}},
                                           LevelCase{Application::LOG_ERROR, {"error"}},
                                           LevelCase{Application::LOG_INFO, {"error", "info"}},
                                           LevelCase{Application::LOG_DEBUG, {"error", "info", "debug"}}));

TEST(AbstractApplicationTest, AdmittedMessagesReachTheCurrentSinkUnchanged) {
    RecordingApplication app;
    app.error("Tag", "message", std::make_exception_ptr(std::runtime_error("cause")));
    auto lines = app.lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].tag, "Tag");
    EXPECT_EQ(lines[0].message, "message");
    // Looks for a part of the text only, so the sink may word the rest of the exception as it
    // likes.
    EXPECT_NE(lines[0].exception.find("cause"), std::string::npos);
    app.setApplicationLogger(nullptr);
    EXPECT_EQ(app.getApplicationLogger(), nullptr);
    app.error("Tag", "without a sink nothing is written, and nothing fails");
    // Still the one line from before: taking the sink away neither adds a line nor loses the
    // recorded one.
    EXPECT_EQ(app.lines().size(), 1u);
}

TEST(AbstractApplicationTest, TypeNamesAndValues) {
    auto values = enumValues<Application::ApplicationType>();
    ASSERT_EQ(values.size(), 6u);
    EXPECT_EQ(values[5], Application::ApplicationType::iOS);
    EXPECT_EQ(enumName(Application::ApplicationType::HeadlessDesktop), "HeadlessDesktop");
    EXPECT_EQ(enumValueOf<Application::ApplicationType>("WebGL"), Application::ApplicationType::WebGL);
    // Caught by hand because the message is checked as well as the type. Names are matched by
    // case, so "ios" does not find iOS; FAIL() ends the test if nothing is thrown.
    try {
        enumValueOf<Application::ApplicationType>("ios");
        FAIL();
    } catch (const ArgumentException &e) {
        EXPECT_STREQ(e.what(), "No enum constant vuz::Application::ApplicationType.ios");
    }
}

// Runnables

TEST(AbstractApplicationTest, TasksFromTwoThreadsKeepTheirOrderAndRunOnTheMainThread) {
    HeadlessApplication app(nullptr);
    constexpr int perThread = 200;
    std::vector<std::pair<int, int>> ran; // only touched on the main thread
    std::vector<std::thread::id> ranOn;
    auto poster = [&](int thread) {
        // The number and the thread are captured by value, since the task runs after the loop has
        // moved on. The two vectors are captured by reference and need no lock, as the tasks run
        // on the main thread.
        for (int i = 0; i < perThread; i++)
            app.postRunnable([&, thread, i] {
                ran.emplace_back(thread, i);
                ranOn.push_back(std::this_thread::get_id());
            });
    };
    std::thread a(poster, 0), b(poster, 1);
    // Frames run while the threads are still posting, so that posting and running overlap. The
    // bound on frames ends the loop if a task gets lost, and the size check below then fails
    // instead of the test hanging.
    for (int frames = 0; frames < 100000 && static_cast<int>(ran.size()) < 2 * perThread; frames++) {
        app.frame();
        std::this_thread::yield();
    }
    a.join();
    b.join();
    // After both joins nothing more can be posted, so this frame picks up what the loop may have
    // left.
    app.frame();
    ASSERT_EQ(ran.size(), 2u * perThread);
    // The next number expected from each thread. Only the order within a thread is fixed: (0,0)
    // (1,0) (0,1) passes, while (0,1) before (0,0) fails.
    int next[2] = {0, 0};
    for (auto [thread, i] : ran)
        EXPECT_EQ(i, next[thread]++) << "thread " << thread;
    for (auto id : ranOn)
        EXPECT_EQ(id, std::this_thread::get_id());
    EXPECT_GE(app.graphics().renderingRequests(), 2 * perThread) << "every post asks for a frame";
}

TEST(AbstractApplicationTest, AFailingTaskIsReportedAndTheNextRunsInTheSameFrame) {
    RecordingApplication app;
    std::vector<std::string> ran;
    app.postRunnable([&] { ran.push_back("first"); });
    app.postRunnable([&]() -> void { throw std::runtime_error("broken task"); });
    app.postRunnable([&] { ran.push_back("third"); });
    // The count includes the task that threw: three were run, though only two left a mark.
    EXPECT_EQ(app.processRunnables(), 3);
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "third"}));
    auto lines = app.lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].kind, "error");
    EXPECT_NE(lines[0].exception.find("broken task"), std::string::npos);
}

// A pass runs only the tasks that were waiting when it began, so a task that keeps posting itself
// cannot hold up a frame for ever. The three passes return 1, 1 and 0: the outer task, the inner
// one, then an empty queue.
TEST(AbstractApplicationTest, ATaskPostedByATaskWaitsForTheNextFrame) {
    RecordingApplication app;
    int inner = 0;
    app.postRunnable([&] { app.postRunnable([&] { inner++; }); });
    EXPECT_EQ(app.processRunnables(), 1);
    EXPECT_EQ(inner, 0);
    EXPECT_EQ(app.processRunnables(), 1);
    EXPECT_EQ(inner, 1);
    EXPECT_EQ(app.processRunnables(), 0);
}

// Lifecycle listeners

class CallLog {
public:
    void add(std::string call) { calls.push_back(std::move(call)); }
    std::vector<std::string> calls;
};

class LoggingLifecycleListener : public Object, public LifecycleListener {
public:
    explicit LoggingLifecycleListener(CallLog &log) : log(log) {}
    void pause() override {
        // Logged before the hook runs, so the call is on record even if the hook gets stuck.
        log.add("listener pause");
        if (onPause) onPause();
    }
    void resume() override { log.add("listener resume"); }
    void dispose() override { log.add("listener dispose"); }
    CallLog &log;
    // Empty unless a test sets it; pause() then only logs.
    std::function<void()> onPause;
};

// Lifecycle listeners used to be called while their list's lock was held, so a listener that registered or
// unregistered one, or waited on a thread doing so (the timer thread does), locked up the application.
TEST(AbstractApplicationTest, ListenersMayChangeTheListWhileItIsWalked) {
    CallLog log;
    RecordingApplication app;
    auto self = make<LoggingLifecycleListener>(log);
    auto other = make<LoggingLifecycleListener>(log);
    // Not registered at the start; it enters the list only through the hook of the second
    // listener.
    auto late = make<LoggingLifecycleListener>(log);
    std::vector<std::thread> helpers;
    // Each listener waits, boundedly, for another thread to change the list.
    auto changeFromAnotherThread = [&](std::function<void()> change) {
        // Shared with the helper thread, because after a timed-out wait this function returns
        // while the helper may still have to set the promise.
        auto done = std::make_shared<std::promise<void>>();
        helpers.emplace_back([done, change] {
            change();
            done->set_value();
        });
        // With the list's lock held during the walk, the helper could not finish its change and
        // the wait would run out. The limit turns a lock-up into a failed expectation.
        EXPECT_EQ(done->get_future().wait_for(5s), std::future_status::ready) << "deadlock";
    };
    self->onPause = [&] { changeFromAnotherThread([&] { app.removeLifecycleListener(self); }); };
    other->onPause = [&] { changeFromAnotherThread([&] { app.addLifecycleListener(late); }); };
    app.addLifecycleListener(self);
    app.addLifecycleListener(other);
    // The first listener removes itself and the second adds a third, both in mid-walk. The second
    // is still called and the third is not, which gives two pauses.
    app.pauseLifecycleListeners();
    // The helpers are joined before the list and the log are read, so no change is still under
    // way.
    for (auto &helper : helpers)
        helper.join();
    EXPECT_EQ(log.calls, (std::vector<std::string>{"listener pause", "listener pause"}))
        << "the walk sees the list as it was";
    EXPECT_EQ(app.getLifecycleListeners(), (std::vector<Ref<LifecycleListener>>{other, late}));
    log.calls.clear();
    app.resumeLifecycleListeners();
    EXPECT_EQ(log.calls, (std::vector<std::string>{"listener resume", "listener resume"}));
    // A new listener of the same type and log is not the registered one, so nothing may be
    // removed.
    app.removeLifecycleListener(make<LoggingLifecycleListener>(log));
    EXPECT_EQ(app.getLifecycleListeners().size(), 2u) << "removal is by identity";
}

// The lifecycle order

class LoggingListener : public ApplicationAdapter {
public:
    explicit LoggingListener(CallLog &log) : log(log) {}
    void create() override { log.add("create"); }
    void resize(int width, int height) override {
        log.add("resize " + std::to_string(width) + "x" + std::to_string(height));
    }
    // std::to_string writes six decimals, so a step of 250 ms shows as "0.250000". The clock moves
    // only on a "tick" step, which makes an exact text comparison possible.
    void render() override { log.add("render " + std::to_string(Vuz::graphics->getDeltaTime())); }
    void pause() override { log.add("pause"); }
    void resume() override { log.add("resume"); }
    void dispose() override { log.add("dispose"); }
    CallLog &log;
};

// A script of steps and the calls it should cause. The name becomes part of the test's name, where
// GoogleTest accepts no spaces or punctuation.
struct LifecycleCase {
    const char *name;
    std::vector<std::string> steps;
    std::vector<std::string> calls;
};

class LifecycleOrderTest : public ::testing::TestWithParam<LifecycleCase> {};

TEST_P(LifecycleOrderTest, CallsFollowTheFixedOrder) {
    // Declared before the application, so it outlives the listeners that hold a reference to it.
    CallLog log;
    HeadlessApplication app(make<LoggingListener>(log), 640, 480);
    app.addLifecycleListener(make<LoggingLifecycleListener>(log));
    // An unknown step fails the test at once, so a misspelt one in the table cannot pass as a step
    // that does nothing.
    for (const std::string &step : GetParam().steps) {
        if (step == "frame")
            app.frame();
        else if (step == "pause")
            app.pause();
        else if (step == "resume")
            app.resume();
        else if (step == "terminate")
            app.terminate();
        else if (step == "resize")
            app.resize(800, 600);
        else if (step == "tick")
            app.clock().advance(250ms);
        else if (step == "post")
            app.postRunnable([&] { log.add("task"); });
        else
            FAIL() << step;
    }
    EXPECT_EQ(log.calls, GetParam().calls);
}

// Points that are easy to miss in the rows: time counts from before the first frame, so a tick
// ahead of it gives a first render of 0.25. A tick during a pause is dropped, and the render after
// the resume gets 0. Termination calls the listener's pause but not the application's. In the row
// with two resizes, the second asks for 800 x 600 again, which is already the size, so no call
// follows; the last row changes 640 x 480 and is passed on without waiting for a frame.
INSTANTIATE_TEST_SUITE_P(
    Table, LifecycleOrderTest,
    ::testing::Values(LifecycleCase{"TasksThenCreateAndOneResizeBeforeTheFirstRender",
                                    {"post", "tick", "frame", "tick", "frame"},
                                    {"task", "create", "resize 640x480", "render 0.250000", "render 0.250000"}},
                      LifecycleCase{"PauseCallsListenersFirstAndOnlyOnce",
                                    {"frame", "pause", "pause"},
                                    {"create", "resize 640x480", "render 0.000000", "listener pause", "pause"}},
                      LifecycleCase{"NothingRendersWhilePausedButTasksRun",
                                    {"frame", "pause", "post", "frame"},
                                    {"create", "resize 640x480", "render 0.000000", "listener pause", "pause", "task"}},
                      LifecycleCase{"ResumeWhileNotPausedCallsNothing",
                                    {"frame", "resume"},
                                    {"create", "resize 640x480", "render 0.000000"}},
                      LifecycleCase{"TheFirstFrameAfterAResumeHasNoDeltaTime",
                                    {"frame", "pause", "tick", "resume", "frame", "tick", "frame"},
                                    {"create", "resize 640x480", "render 0.000000", "listener pause", "pause",
                                     "listener resume", "resume", "render 0.000000", "render 0.250000"}},
                      LifecycleCase{"TerminationPausesTheListenersAndNeverDisposesThem",
                                    {"frame", "terminate"},
                                    {"create", "resize 640x480", "render 0.000000", "listener pause", "dispose"}},
                      LifecycleCase{"AResizeBeforeTheFirstFrameOnlyChangesItsSize",
                                    {"resize", "frame", "resize", "frame"},
                                    {"create", "resize 800x600", "render 0.000000", "render 0.000000"}},
                      LifecycleCase{"AResizeAfterTheFirstFrameIsPassedOn",
                                    {"frame", "resize"},
                                    {"create", "resize 640x480", "render 0.000000", "resize 800x600"}}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace vuz
