#include "vuz/utils/Timer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "support/ManualClock.h"
#include "support/RecordingApplication.h"
#include "vuz/Vuz.h"
#include "vuz/utils/Exceptions.h"
#include "vuz/utils/TimeUtils.h"

namespace vuz {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

class CountingTask : public Timer::Task {
public:
    void run() override {
        runs++;
        ranOn = std::this_thread::get_id();
        if (body) body();
    }
    std::atomic<int> runs{0};
    std::thread::id ranOn;
    std::function<void()> body;
};

template <class App = test::RecordingApplication> class TimerFixture : public ::testing::Test {
protected:
    void SetUp() override { Timer::reset(); }
    // The timer thread is told to end while its application is still alive.
    void TearDown() override { Timer::reset(); }

    App app;
};

using TimerTest = TimerFixture<>;

TEST_F(TimerTest, ATaskRepeatsItsCountPlusOneTimesThenIsUnscheduled) {
    auto timer = make<Timer>();
    auto task = make<CountingTask>();
    auto start = Clock::now();
    timer->scheduleTask(task, 0.1f, 0.05f, 2);
    EXPECT_TRUE(task->isScheduled());
    ASSERT_TRUE(app.waitForPosted(1, 3s));
    EXPECT_GE(Clock::now() - start, 90ms);
    ASSERT_TRUE(app.waitForPosted(3, 3s));
    EXPECT_GE(Clock::now() - start, 180ms);
    EXPECT_FALSE(task->isScheduled());
    EXPECT_TRUE(timer->isEmpty());
    std::this_thread::sleep_for(150ms);
    EXPECT_EQ(app.postedCount(), 3);
    EXPECT_EQ(task->runs.load(), 0) << "tasks run only on the main thread";
    EXPECT_EQ(app.runPending(), 3);
    EXPECT_EQ(task->runs.load(), 3);
    EXPECT_EQ(task->ranOn, std::this_thread::get_id());
}

TEST_F(TimerTest, APostedTaskRunsOnceAndMayScheduleItselfFromItsRun) {
    auto timer = make<Timer>();
    auto task = make<CountingTask>();
    timer->stop();
    timer->postTask(task);
    try {
        timer->postTask(task);
        FAIL() << "a held task cannot be scheduled again";
    } catch (const ArgumentException &e) {
        EXPECT_STREQ(e.what(), "The same task may not be scheduled twice.");
    }
    try {
        make<Timer>()->postTask(task);
        FAIL() << "nor on another timer";
    } catch (const ArgumentException &) {
    }
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(app.postedCount(), 0) << "a stopped timer posts nothing";
    task->body = [&] {
        if (task->runs == 1) timer->postTask(task);
    };
    timer->start();
    ASSERT_TRUE(app.waitForPosted(1, 3s));
    app.runPending();
    ASSERT_TRUE(app.waitForPosted(2, 3s));
    app.runPending();
    EXPECT_EQ(task->runs.load(), 2);
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(app.postedCount(), 2);
}

TEST_F(TimerTest, APauseDelaysPendingTasksByItsLength) {
    auto timer = make<Timer>();
    auto before = make<CountingTask>(), during = make<CountingTask>();
    timer->scheduleTask(before, 0.3f);
    std::this_thread::sleep_for(100ms);
    app.pauseListeners();
    std::this_thread::sleep_for(150ms);
    timer->scheduleTask(during, 0.2f);
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(app.postedCount(), 0) << "nothing falls due while paused";
    auto resumed = Clock::now();
    app.resumeListeners();
    ASSERT_TRUE(app.waitForPosted(2, 3s));
    EXPECT_GE(Clock::now() - resumed, 150ms) << "both fall due about 0.2 s after the resume";
}

TEST_F(TimerTest, AnIntervalOfZeroPostsOnEveryPassUntilCancelled) {
    auto timer = make<Timer>();
    auto task = make<CountingTask>();
    timer->scheduleTask(task, 0, 0);
    ASSERT_TRUE(app.waitForPosted(20, 3s));
    task->cancel();
    EXPECT_FALSE(task->isScheduled());
    EXPECT_EQ(task->getExecuteTimeMillis(), 0);
    EXPECT_TRUE(timer->isEmpty());
    std::this_thread::sleep_for(30ms);
    int posted = app.postedCount();
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(app.postedCount(), posted);
}

TEST_F(TimerTest, CancelClearStopAndNegativeDelays) {
    auto timer = make<Timer>();
    auto never = make<CountingTask>();
    never->cancel();
    EXPECT_FALSE(never->isScheduled());
    EXPECT_EQ(never->getExecuteTimeMillis(), 0);

    auto a = make<CountingTask>(), b = make<CountingTask>();
    timer->scheduleTask(a, 10);
    timer->scheduleTask(b, 10, 1);
    timer->clear();
    EXPECT_TRUE(timer->isEmpty());
    EXPECT_FALSE(a->isScheduled());
    EXPECT_EQ(b->getExecuteTimeMillis(), 0);
    timer->scheduleTask(a, -5);
    ASSERT_TRUE(app.waitForPosted(1, 3s)) << "a negative delay is due on the next pass";

    timer->stop();
    timer->scheduleTask(b, 0.05f);
    int64_t due = b->getExecuteTimeMillis();
    app.pauseListeners();
    std::this_thread::sleep_for(100ms);
    app.resumeListeners();
    EXPECT_EQ(b->getExecuteTimeMillis(), due) << "a stopped timer is not shifted on resume";
    EXPECT_EQ(app.postedCount(), 1);
    timer->start();
    ASSERT_TRUE(app.waitForPosted(2, 3s)) << "its tasks survive the stop";
}

TEST_F(TimerTest, OnAManualClockATaskFallsDueWhenTheClockIsSteppedPastIt) {
    auto clock = test::ManualClock::install();
    auto timer = make<Timer>();
    auto task = make<CountingTask>();
    timer->scheduleTask(task, 2);
    clock->advance(1999ms);
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(app.postedCount(), 0);
    clock->advance(1ms);
    ASSERT_TRUE(app.waitForPosted(1, 3s)) << "the step wakes the timer thread";
    app.pauseListeners();
    timer->scheduleTask(task, 1);
    clock->advance(5s);
    app.resumeListeners();
    EXPECT_EQ(task->getExecuteTimeMillis(), TimeUtils::nanoTime() / TimeUtils::nanosPerMilli + 1000)
        << "shifted by the pause";
}

TEST_F(TimerTest, TheStaticTimerIsOneProcessWideInstance) {
    auto task = make<CountingTask>();
    EXPECT_EQ(Timer::instance(), Timer::instance());
    Timer::schedule(task, 0.01f);
    ASSERT_TRUE(app.waitForPosted(1, 3s));
    Timer::reset();
    EXPECT_TRUE(Timer::instance()->isEmpty()) << "a new timer thread brings a new instance";
}

TEST_F(TimerTest, ATaskNeedsARunningApplication) {
    Application *running = Vuz::app;
    Vuz::app = nullptr;
    try {
        make<CountingTask>();
        ADD_FAILURE();
    } catch (const StateException &e) {
        EXPECT_STREQ(e.what(), "Vuz.app not available.");
    }
    Vuz::app = running;
}

// An application whose runnable queue refuses the first post.
class RefusingApplication : public test::RecordingApplication {
public:
    void postRunnable(Runnable runnable) override {
        if (refusals-- > 0) throw StateException("queue closed");
        RecordingApplication::postRunnable(std::move(runnable));
    }
    std::atomic<int> refusals{1};
};

using TimerFailureTest = TimerFixture<RefusingApplication>;

// A failure inside one timer's update used to end the timer thread and so silently stop every timer of the
// process: it is reported to the application's error log and the other tasks keep being served.
TEST_F(TimerFailureTest, AFailingUpdateIsReportedAndTheThreadGoesOn) {
    auto failing = make<Timer>();
    failing->postTask(make<CountingTask>());
    for (int i = 0; i < 300 && app.lines().empty(); i++)
        std::this_thread::sleep_for(10ms);
    auto lines = app.lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].kind, "error");
    EXPECT_EQ(lines[0].message, "Task failed: vuz::Timer");
    EXPECT_NE(lines[0].exception.find("queue closed"), std::string::npos);

    auto other = make<Timer>();
    other->scheduleTask(make<CountingTask>(), 0.02f);
    EXPECT_TRUE(app.waitForPosted(1, 3s));
}

// Calls its listeners while holding its listener lock, the harshest way an application can do it.
class LockingApplication : public test::RecordingApplication {
public:
    void addLifecycleListener(const Ref<LifecycleListener> &listener) override {
        std::lock_guard guard(mutex);
        list.push_back(listener);
    }
    void removeLifecycleListener(const Ref<LifecycleListener> &listener) override {
        std::lock_guard guard(mutex);
        std::erase(list, listener);
    }
    void pauseAndResume() {
        std::lock_guard guard(mutex);
        for (auto &listener : list)
            listener->pause();
        for (auto &listener : list)
            listener->resume();
    }
    std::mutex mutex;
    std::vector<Ref<LifecycleListener>> list;
};

using TimerLockTest = TimerFixture<LockingApplication>;

// The timer thread registers and unregisters itself with the application only after letting go of its own
// lock, so an application pausing its listeners while a new timer thread starts cannot deadlock with it.
TEST_F(TimerLockTest, ListenerCallsAndTimerThreadChangesNeverDeadlock) {
    std::atomic<bool> timersDone{false}, lifecycleDone{false};
    auto lifecycle = std::thread([&] {
        while (!timersDone)
            app.pauseAndResume();
        lifecycleDone = true;
    });
    auto timers = std::thread([&] {
        // A new files service stands for a new application: the next use replaces the timer thread.
        static int services[2];
        for (int i = 0; i < 500; i++) {
            Vuz::files = reinterpret_cast<Files *>(&services[i % 2]);
            Timer::instance();
        }
        timersDone = true;
    });
    for (int i = 0; i < 1000 && !(timersDone && lifecycleDone); i++)
        std::this_thread::sleep_for(10ms);
    ASSERT_TRUE(timersDone && lifecycleDone) << "deadlock";
    lifecycle.join();
    timers.join();
    Vuz::files = nullptr;
}

} // namespace
} // namespace vuz

namespace vuz {
namespace {

// Threads of this process named "Timer", read from the kernel's task list.
int timerThreadsRunning() {
    int count = 0;
    for (const auto &task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        std::getline(comm, name);
        if (name == "Timer") count++;
    }
    return count;
}

// A timer thread still running while the process tears down can crash the exit (the leak checker stops the
// world then): by the time later exit handlers run, it has ended.
TEST(TimerExitTest, TheTimerThreadHasEndedWhenTheProcessExits) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            // Registered before the timer starts, so it runs after the timer's own exit handler.
            std::atexit([] { std::_Exit(timerThreadsRunning()); });
            Timer::instance();
            // The thread names itself once it runs; wait for that (bounded) so the check below means something.
            for (int i = 0; i < 500 && timerThreadsRunning() != 1; i++)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            if (timerThreadsRunning() != 1) std::_Exit(100);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace vuz
