#pragma once
// Runs AsyncTasks on a fixed number of named daemon worker threads, first in first out, handing back an
// AsyncResult per task. The asset manager loads files on one.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "vuz/utils/Disposable.h"
#include "vuz/utils/async/AsyncResult.h"
#include "vuz/utils/async/AsyncTask.h"

namespace vuz {

class AsyncExecutor : public Object, public Disposable {
public:
    // Makes threads that all bear exactly name; they do not keep the process alive.
    class WorkerThreadFactory {
    public:
        explicit WorkerThreadFactory(std::string name) : name(std::move(name)) {}
        std::thread newThread(std::function<void()> work) const;

    private:
        const std::string name;
    };

    explicit AsyncExecutor(int32_t maxConcurrent, std::string name = "AsynchExecutor-Thread");
    // Lets the workers end once the queue is empty, without waiting for them.
    ~AsyncExecutor() override;

    // Queues the task; VuzRuntimeException once the executor was disposed.
    template <class T> Ref<AsyncResult<T>> submit(const Ref<AsyncTask<T>> &task) {
        auto work = std::make_shared<std::packaged_task<T()>>([task] { return task->call(); });
        std::shared_future<T> future = work->get_future().share();
        execute([work] { (*work)(); });
        return make<AsyncResult<T>>(std::move(future));
    }
    // Refuses new tasks, then waits until every queued and running task has ended.
    void dispose() override;

private:
    struct Pool {
        std::mutex mutex;
        std::condition_variable wake;
        std::deque<std::function<void()>> queue;
        bool shutdown = false;
    };
    void execute(std::function<void()> work);
    static void serve(const std::shared_ptr<Pool> &pool);

    const int32_t maxConcurrent;
    const WorkerThreadFactory factory;
    const std::shared_ptr<Pool> pool;
    std::vector<std::thread> workers;
};

} // namespace vuz
