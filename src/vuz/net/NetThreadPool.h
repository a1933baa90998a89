#pragma once
// Internal to NetClientImpl: the daemon worker threads, named "NetThread" and a counter from 0, that run the
// requests. Unbounded, it hands each task to an idle thread or a new one; bounded to n threads, it queues
// tasks first in first out. A thread idle for 60 seconds ends. A task that has not started can be withdrawn.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

#include "vuz/utils/Object.h"

namespace vuz {

class NetThreadPool : public Object {
public:
    // The pending result of a submitted task.
    class Task : public Object {
    public:
        explicit Task(std::function<void()> work) : work_(std::move(work)) {}
        // Withdraws the task unless it has started; true when it will then never run.
        bool cancel();

    private:
        friend class NetThreadPool;
        enum State { Pending, Running, Withdrawn };
        void run();

        std::atomic<State> state_{Pending};
        std::function<void()> work_;
    };

    static constexpr int32_t UNBOUNDED = INT32_MAX;

    explicit NetThreadPool(int32_t maxThreads);
    // Lets idle threads end at once; queued and running tasks still run to their end.
    ~NetThreadPool() override;

    // Queues the work; raises when no thread could be started for it.
    Ref<Task> submit(std::function<void()> work);

private:
    struct Shared {
        std::mutex mutex;
        std::condition_variable wake;
        std::deque<Ref<Task>> queue;
        int32_t threads = 0;
        int32_t idle = 0;
        int32_t nextNumber = 0;
        bool shutdown = false;
    };
    static void serve(const std::shared_ptr<Shared> &shared);

    const int32_t maxThreads_;
    const std::shared_ptr<Shared> shared_;
};

} // namespace vuz
