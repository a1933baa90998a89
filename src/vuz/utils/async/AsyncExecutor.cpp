#include "vuz/utils/async/AsyncExecutor.h"

#include "vuz/utils/async/ThreadUtils.h"

namespace vuz {

std::thread AsyncExecutor::WorkerThreadFactory::newThread(std::function<void()> work) const {
    return std::thread([name = name, work = std::move(work)] {
        ThreadUtils::setCurrentThreadName(name);
        work();
    });
}

AsyncExecutor::AsyncExecutor(int32_t maxConcurrent, std::string name)
    : maxConcurrent(maxConcurrent), factory(std::move(name)), pool(std::make_shared<Pool>()) {
    if (maxConcurrent < 1)
        throw ArgumentException("maxConcurrent must be at least 1: " + std::to_string(maxConcurrent));
}

AsyncExecutor::~AsyncExecutor() {
    {
        std::lock_guard lock(pool->mutex);
        pool->shutdown = true;
    }
    pool->wake.notify_all();
    // The workers hold the pool themselves, so they may finish the queue after the executor is gone.
    for (auto &worker : workers)
        if (worker.joinable()) worker.detach();
}

void AsyncExecutor::execute(std::function<void()> work) {
    {
        std::lock_guard lock(pool->mutex);
        if (pool->shutdown)
            throw VuzRuntimeException("Cannot run tasks on an executor that has been shutdown (disposed)");
        pool->queue.push_back(std::move(work));
        // A new worker per task until the pool is full, as a fixed pool starts its threads on demand.
        if (static_cast<int32_t>(workers.size()) < maxConcurrent)
            workers.push_back(factory.newThread([pool = pool] { serve(pool); }));
    }
    pool->wake.notify_one();
}

void AsyncExecutor::serve(const std::shared_ptr<Pool> &pool) {
    std::unique_lock lock(pool->mutex);
    while (true) {
        pool->wake.wait(lock, [&] { return !pool->queue.empty() || pool->shutdown; });
        if (pool->queue.empty()) return; // shut down and drained
        std::function<void()> work = std::move(pool->queue.front());
        pool->queue.pop_front();
        lock.unlock();
        work(); // a packaged task keeps its own failure
        lock.lock();
    }
}

void AsyncExecutor::dispose() {
    std::vector<std::thread> ending;
    {
        std::lock_guard lock(pool->mutex);
        pool->shutdown = true;
        ending.swap(workers);
    }
    pool->wake.notify_all();
    for (auto &worker : ending)
        if (worker.joinable() && worker.get_id() != std::this_thread::get_id())
            worker.join();
        else if (worker.joinable())
            worker.detach();
}

} // namespace vuz
