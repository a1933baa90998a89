/*
 * Checks a task executor whose submit hands back a result object that get() waits on. Callables
 * are wrapped as tasks, run on worker threads, and report through counters or lists that live on
 * the test's stack. The cases cover order on one worker, thread names, failures that resurface in
 * get(), shutdown and overlap on two workers. Since tasks refer to those locals, they must end
 * before the locals go, which waiting on get() or dispose() ensures.
 */
#include "vuz/utils/async/AsyncExecutor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <vector>

#include "vuz/utils/async/ThreadUtils.h"

namespace vuz {
namespace {

using namespace std::chrono_literals;

// Adapts a plain callable to the task interface: call() runs the stored function and passes on its
// value or its exception.
template <class T> class FunctionTask : public AsyncTask<T> {
public:
    explicit FunctionTask(std::function<T()> body) : body(std::move(body)) {}
    T call() override { return body(); }

private:
    std::function<T()> body;
};

template <class F> auto task(F body) {
    using T = decltype(body());
    // The result type is deduced from calling the body, so a lambda returning int needs
    // submit<int>, not another type.
    return std::make_shared<FunctionTask<T>>(std::function<T()>(body));
}

TEST(AsyncExecutorTest, OneWorkerRunsTasksInSubmissionOrderOnAThreadOfExactlyThatName) {
    // The second name exceeds the fifteen characters that Linux keeps for a thread, so a name read
    // back from the system would come out cut.
    for (const char *name : {"AssetManager", "a name longer than fifteen characters"}) {
        SCOPED_TRACE(name);
        AsyncExecutor executor(1, name);
        std::mutex mutex;
        std::vector<std::string> seen;
        auto record = [&](std::string what) {
            // The string is captured by value because the parameter is gone by the time a worker
            // runs the body; the mutex and list outlive it.
            return task([&, what] {
                std::this_thread::sleep_for(20ms);
                std::lock_guard lock(mutex);
                seen.push_back(what + "@" + ThreadUtils::getCurrentThreadName());
                return static_cast<int32_t>(seen.size());
            });
        };
        auto first = executor.submit<int32_t>(record("first"));
        auto second = executor.submit<int32_t>(record("second"));
        // Waiting on the later task first shows that results are independent of the order in which
        // they are fetched. Once both have returned, the list can be read without the lock.
        EXPECT_EQ(second->get(), 2);
        EXPECT_EQ(first->get(), 1);
        EXPECT_EQ(seen, (std::vector<std::string>{std::string("first@") + name, std::string("second@") + name}));
        executor.dispose();
    }
    AsyncExecutor defaults(2);
    EXPECT_EQ(defaults.submit<std::string>(task([] { return ThreadUtils::getCurrentThreadName(); }))->get(),
              "AsynchExecutor-Thread");
    defaults.dispose();
}

TEST(AsyncExecutorTest, AFailedTaskIsDoneAndItsFailureIsTheCauseOfGet) {
    AsyncExecutor executor(1);
    auto result = executor.submit<int32_t>(task([]() -> int32_t { throw StateException("no file"); }));
    // Polls for up to about a second instead of calling get(), which would raise before isDone()
    // could be checked.
    for (int i = 0; i < 500 && !result->isDone(); i++)
        std::this_thread::sleep_for(2ms);
    EXPECT_TRUE(result->isDone());
    try {
        result->get();
        FAIL() << "get() must raise";
    } catch (const VuzRuntimeException &e) {
        EXPECT_THROW(std::rethrow_exception(e.getCause()), StateException);
    }
    executor.dispose();
}

TEST(AsyncExecutorTest, DisposeWaitsForRunningAndQueuedTasksThenRefusesNewOnes) {
    AsyncExecutor executor(1, "Loader");
    std::atomic<int> ended{0};
    auto slow = task([&] {
        std::this_thread::sleep_for(100ms);
        return ++ended;
    });
    auto running = executor.submit<int>(slow);
    auto queued = executor.submit<int>(task([&] { return ++ended; }));
    auto start = std::chrono::steady_clock::now();
    executor.dispose();
    // The bound is half the 100 ms sleep because the worker may have begun sleeping before the
    // clock was read.
    EXPECT_GE(std::chrono::steady_clock::now() - start, 50ms);
    EXPECT_EQ(ended.load(), 2) << "the queued task still ran before dispose returned";
    EXPECT_TRUE(running->isDone());
    EXPECT_TRUE(queued->isDone());
    try {
        executor.submit<int>(slow);
        FAIL() << "submit after dispose must raise";
    } catch (const VuzRuntimeException &e) {
        EXPECT_STREQ(e.what(), "Cannot run tasks on an executor that has been shutdown (disposed)");
    }
    executor.dispose(); // a second dispose has nothing left to wait for
}

TEST(AsyncExecutorTest, TasksOfAWiderPoolRunAtTheSameTime) {
    AsyncExecutor executor(2);
    std::atomic<int> inside{0}, most{0};
    auto overlap = task([&] {
        int now = ++inside;
        // Raises the maximum without a lock: a failed exchange reloads the current maximum into
        // seen, and the loop ends once that is no smaller than now.
        for (int seen = most.load(); now > seen && !most.compare_exchange_weak(seen, now);) {
        }
        // Each task lingers until both have been inside, but for at most about 400 ms, so a pool
        // that ran them one by one would fail the check instead of hanging.
        for (int i = 0; i < 200 && most.load() < 2; i++)
            std::this_thread::sleep_for(2ms);
        --inside;
        return 0;
    });
    auto a = executor.submit<int>(overlap);
    auto b = executor.submit<int>(overlap);
    a->get();
    b->get();
    EXPECT_EQ(most.load(), 2);
    executor.dispose();
}

} // namespace
} // namespace vuz
