#include "vuz/net/NetThreadPool.h"

#include <chrono>
#include <thread>

#include "vuz/utils/Exceptions.h"
#include "vuz/utils/Text.h"
#include "vuz/utils/async/ThreadUtils.h"

namespace vuz {

namespace {
constexpr std::chrono::seconds KEEP_ALIVE(60);
}

bool NetThreadPool::Task::cancel() {
    State expected = Pending;
    if (!state_.compare_exchange_strong(expected, Withdrawn)) return expected == Withdrawn;
    // No thread will read the work any more: let go of what it holds now rather than when a thread skips it.
    work_ = nullptr;
    return true;
}

void NetThreadPool::Task::run() {
    State expected = Pending;
    if (!state_.compare_exchange_strong(expected, Running)) return;
    std::function<void()> work = std::move(work_);
    try {
        work();
    } catch (...) {
        // A pool thread has nobody to report to; the work reports its own failures.
    }
}

NetThreadPool::NetThreadPool(int32_t maxThreads) : maxThreads_(maxThreads), shared_(std::make_shared<Shared>()) {
    if (maxThreads < 1) throw ArgumentException("maxThreads must be at least 1: " + toText(maxThreads));
}

NetThreadPool::~NetThreadPool() {
    {
        std::lock_guard lock(shared_->mutex);
        shared_->shutdown = true;
    }
    shared_->wake.notify_all();
}

Ref<NetThreadPool::Task> NetThreadPool::submit(std::function<void()> work) {
    auto task = make<Task>(std::move(work));
    {
        std::lock_guard lock(shared_->mutex);
        shared_->queue.push_back(task);
        // A new thread only when the idle ones cannot take every queued task.
        if (static_cast<int32_t>(shared_->queue.size()) > shared_->idle && shared_->threads < maxThreads_) {
            std::string name = "NetThread" + toText(shared_->nextNumber);
            try {
                // Detached: the threads never keep the process alive, and they own the shared state themselves.
                std::thread([shared = shared_, name] {
                    ThreadUtils::setCurrentThreadName(name);
                    serve(shared);
                }).detach();
                shared_->nextNumber++;
                shared_->threads++;
            } catch (...) {
                // With no thread at all the task would never run; otherwise a running thread takes it later.
                if (shared_->threads == 0) {
                    shared_->queue.pop_back();
                    throw;
                }
            }
        }
    }
    shared_->wake.notify_one();
    return task;
}

void NetThreadPool::serve(const std::shared_ptr<Shared> &shared) {
    std::unique_lock lock(shared->mutex);
    while (true) {
        if (!shared->queue.empty()) {
            Ref<Task> task = std::move(shared->queue.front());
            shared->queue.pop_front();
            lock.unlock();
            task->run();
            // Dropped before the lock is taken again: the last reference to the owner may go with it.
            task.reset();
            lock.lock();
            continue;
        }
        if (shared->shutdown) break;
        shared->idle++;
        bool woken =
            shared->wake.wait_for(lock, KEEP_ALIVE, [&] { return !shared->queue.empty() || shared->shutdown; });
        shared->idle--;
        if (!woken) break;
    }
    shared->threads--;
}

} // namespace vuz
