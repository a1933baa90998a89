#include "vuz/utils/Timer.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <functional>
#include <memory>
#include <thread>

#include "vuz/Application.h"
#include "vuz/Vuz.h"
#include "vuz/utils/Array.h"
#include "vuz/utils/Exceptions.h"
#include "vuz/utils/Numbers.h"
#include "vuz/utils/TimeUtils.h"
#include "vuz/utils/async/ThreadUtils.h"

namespace vuz {

// Serves every started timer: posts their due tasks and sleeps until the next one; follows the application's
// pause and resume.
class Timer::TimerThread : public Object, public LifecycleListener {
public:
    TimerThread() : files(Vuz::files), app(Vuz::app) {}
    void run();
    void resume() override;
    void pause() override;
    void dispose() override;

    Files *const files;
    Application *const app;
    Array<Ref<Timer>> instances{true, 1};
    Ref<Timer> instance;
    int64_t pauseTimeMillis = 0;

private:
    bool disposed = false;
};

namespace {

struct ThreadState {
    std::recursive_mutex lock;
    std::condition_variable_any wake;
    Ref<Timer::TimerThread> current;
    // Calls on the application's listener list, made only once the thread lock is let go.
    std::vector<std::function<void()>> listenerWork;
    // Every timer thread started and not yet joined, with the flag it sets when its loop has ended.
    std::vector<std::pair<std::thread, std::shared_ptr<std::atomic<bool>>>> threads;
};

// Never destroyed: the daemon timer thread may still wait on it while the process ends.
ThreadState &state() {
    static ThreadState *instance = new ThreadState;
    return *instance;
}

thread_local int threadLockDepth = 0;

// Holds the timer thread lock; the listener work queued meanwhile runs after the outermost holder lets go.
class ThreadLock {
public:
    ThreadLock() {
        state().lock.lock();
        threadLockDepth++;
    }
    ~ThreadLock() {
        std::vector<std::function<void()>> work;
        if (--threadLockDepth == 0) work.swap(state().listenerWork);
        state().lock.unlock();
        for (auto &call : work)
            call();
    }
    ThreadLock(const ThreadLock &) = delete;
    ThreadLock &operator=(const ThreadLock &) = delete;
};

int64_t nowMillis() {
    return TimeUtils::nanoTime() / TimeUtils::nanosPerMilli;
}

// Seconds to milliseconds: the product in single precision, truncated and saturated.
int64_t toMillis(float seconds) {
    return toLong(static_cast<double>(seconds * 1000.0f));
}

// Ends the timer threads when the process ends: a thread still running while the process tears down (and the
// leak checker stops the world) can crash the exit.
void joinTimerThreads() {
    std::vector<std::pair<std::thread, std::shared_ptr<std::atomic<bool>>>> threads;
    {
        ThreadState &s = state();
        std::lock_guard held(s.lock);
        s.current = nullptr;
        threads.swap(s.threads);
        s.wake.notify_all();
    }
    for (auto &[thread, done] : threads) {
        if (thread.get_id() == std::this_thread::get_id())
            thread.detach();
        else
            thread.join();
    }
}

// The current timer thread, replaced when there is none or a new application started (holding the lock).
Ref<Timer::TimerThread> currentThread() {
    ThreadState &s = state();
    if (!s.current || s.current->files != Vuz::files) {
        if (s.current) s.current->dispose();
        auto made = make<Timer::TimerThread>();
        s.current = made;
        if (made->app) s.listenerWork.push_back([made] { made->app->addLifecycleListener(made); });
        made->resume();
        // Threads whose loop has ended are joined here, so replaced ones do not pile up.
        std::erase_if(s.threads, [](auto &entry) {
            if (!entry.second->load()) return false;
            entry.first.join();
            return true;
        });
        static const bool joinAtExit = std::atexit(joinTimerThreads) == 0;
        (void)joinAtExit;
        auto done = std::make_shared<std::atomic<bool>>(false);
        s.threads.emplace_back(std::thread([made, done] {
                                   ThreadUtils::setCurrentThreadName("Timer");
                                   made->run();
                                   done->store(true);
                               }),
                               done);
        // Wakes a replaced thread, which ends once it sees it is no longer current.
        s.wake.notify_all();
    }
    return s.current;
}

} // namespace

void Timer::TimerThread::run() {
    ThreadState &s = state();
    while (true) {
        ThreadLock held;
        if (s.current.get() != this || Vuz::files != files) break;
        int64_t wait = 5000;
        if (pauseTimeMillis == 0) {
            int64_t now = nowMillis();
            for (int32_t i = 0, n = instances.size; i < n && i < instances.size; i++) {
                Ref<Timer> timer = instances.items[i];
                // One timer's failure must not stop the thread that serves every timer of the process.
                try {
                    wait = timer->update(now, wait);
                } catch (...) {
                    if (app) app->error("Timer", "Task failed: " + typeNameOf(*timer), std::current_exception());
                }
            }
        }
        if (s.current.get() != this || Vuz::files != files) break;
        if (wait > 0) s.wake.wait_for(s.lock, std::chrono::milliseconds(wait));
    }
    dispose();
}

void Timer::TimerThread::pause() {
    ThreadLock held;
    pauseTimeMillis = nowMillis();
    state().wake.notify_all();
}

void Timer::TimerThread::resume() {
    ThreadLock held;
    // A resume without a pause has no pause length to make up for.
    if (pauseTimeMillis != 0) {
        int64_t delayMillis = nowMillis() - pauseTimeMillis;
        for (auto &timer : instances)
            timer->delay(delayMillis);
    }
    pauseTimeMillis = 0;
    state().wake.notify_all();
}

void Timer::TimerThread::dispose() {
    ThreadLock held;
    if (disposed) return;
    disposed = true;
    if (state().current.get() == this) state().current = nullptr;
    instances.clear();
    instance = nullptr;
    state().wake.notify_all();
    if (app) {
        auto self = std::static_pointer_cast<TimerThread>(shared_from_this());
        state().listenerWork.push_back([self] { self->app->removeLifecycleListener(self); });
    }
}

Timer::Task::Task() : app(Vuz::app) {
    if (!app) throw StateException("Vuz.app not available.");
}

void Timer::Task::cancel() {
    Timer *holder = timer.load();
    if (holder) {
        std::lock_guard timerLock(holder->lock);
        std::lock_guard taskLock(lock);
        executeTimeMillis = 0;
        timer = nullptr;
        Array<Ref<Task>> &list = *holder->tasks;
        for (int32_t i = 0; i < list.size; i++)
            if (list.items[i].get() == this) {
                list.removeIndex(i);
                break;
            }
    } else {
        std::lock_guard taskLock(lock);
        executeTimeMillis = 0;
        timer = nullptr;
    }
}

bool Timer::Task::isScheduled() {
    return timer.load() != nullptr;
}

int64_t Timer::Task::getExecuteTimeMillis() {
    std::lock_guard taskLock(lock);
    return executeTimeMillis;
}

Timer::Timer() : tasks(make<Array<Ref<Task>>>(false, 8)) {}

Timer::~Timer() {
    for (int32_t i = 0; i < tasks->size; i++) {
        const Ref<Task> &task = tasks->items[i];
        std::lock_guard taskLock(task->lock);
        if (task->timer.load() == this) task->timer = nullptr;
    }
}

Ref<Timer::Task> Timer::postTask(const Ref<Task> &task) {
    return scheduleTask(task, 0, 0, 0);
}

Ref<Timer::Task> Timer::scheduleTask(const Ref<Task> &task, float delaySeconds) {
    return scheduleTask(task, delaySeconds, 0, 0);
}

Ref<Timer::Task> Timer::scheduleTask(const Ref<Task> &task, float delaySeconds, float intervalSeconds) {
    return scheduleTask(task, delaySeconds, intervalSeconds, -1);
}

Ref<Timer::Task> Timer::scheduleTask(const Ref<Task> &task, float delaySeconds, float intervalSeconds,
                                     int32_t repeatCount) {
    if (!task) throw ArgumentException("task cannot be null.");
    ThreadLock held;
    {
        std::lock_guard timerLock(lock);
        std::lock_guard taskLock(task->lock);
        if (task->timer.load()) throw ArgumentException("The same task may not be scheduled twice.");
        task->timer = this;
        int64_t now = nowMillis();
        int64_t executeTimeMillis = wrapAdd(now, toMillis(delaySeconds));
        // While paused, the shift made on resume will add the whole pause: take off what has passed of it.
        const Ref<TimerThread> &thread = state().current;
        if (thread && thread->pauseTimeMillis > 0) executeTimeMillis -= now - thread->pauseTimeMillis;
        task->executeTimeMillis = executeTimeMillis;
        task->intervalMillis = toMillis(intervalSeconds);
        task->repeatCount = repeatCount;
        tasks->add(task);
    }
    state().wake.notify_all();
    return task;
}

void Timer::stop() {
    ThreadLock held;
    Ref<Timer> self = std::static_pointer_cast<Timer>(shared_from_this());
    currentThread()->instances.removeValue(self, true);
}

void Timer::start() {
    ThreadLock held;
    Ref<Timer> self = std::static_pointer_cast<Timer>(shared_from_this());
    Array<Ref<Timer>> &instances = currentThread()->instances;
    if (!instances.contains(self, true)) {
        instances.add(self);
        state().wake.notify_all();
    }
}

void Timer::clear() {
    std::lock_guard timerLock(lock);
    for (int32_t i = 0; i < tasks->size; i++) {
        const Ref<Task> &task = tasks->items[i];
        std::lock_guard taskLock(task->lock);
        task->executeTimeMillis = 0;
        task->timer = nullptr;
    }
    tasks->clear();
}

bool Timer::isEmpty() {
    std::lock_guard timerLock(lock);
    return tasks->size == 0;
}

int64_t Timer::update(int64_t now, int64_t wait) {
    std::lock_guard timerLock(lock);
    for (int32_t i = 0, n = tasks->size; i < n; i++) {
        Ref<Task> task = tasks->items[i];
        std::lock_guard taskLock(task->lock);
        if (task->executeTimeMillis > now) {
            wait = std::min(wait, task->executeTimeMillis - now);
            continue;
        }
        if (task->repeatCount == 0) {
            // Unscheduled before it runs, so that its run() may schedule it again.
            task->timer = nullptr;
            tasks->removeIndex(i);
            i--;
            n--;
        } else {
            task->executeTimeMillis = now + task->intervalMillis;
            wait = std::min(wait, task->intervalMillis);
            if (task->repeatCount > 0) task->repeatCount--;
        }
        task->app->postRunnable([task] { task->run(); });
    }
    return wait;
}

void Timer::delay(int64_t millis) {
    std::lock_guard timerLock(lock);
    for (int32_t i = 0; i < tasks->size; i++) {
        const Ref<Task> &task = tasks->items[i];
        std::lock_guard taskLock(task->lock);
        task->executeTimeMillis += millis;
    }
}

Ref<Timer> Timer::instance() {
    ThreadLock held;
    Ref<TimerThread> thread = currentThread();
    if (!thread->instance) thread->instance = make<Timer>();
    return thread->instance;
}

Ref<Timer::Task> Timer::post(const Ref<Task> &task) {
    return instance()->postTask(task);
}
Ref<Timer::Task> Timer::schedule(const Ref<Task> &task, float delaySeconds) {
    return instance()->scheduleTask(task, delaySeconds);
}
Ref<Timer::Task> Timer::schedule(const Ref<Task> &task, float delaySeconds, float intervalSeconds) {
    return instance()->scheduleTask(task, delaySeconds, intervalSeconds);
}
Ref<Timer::Task> Timer::schedule(const Ref<Task> &task, float delaySeconds, float intervalSeconds,
                                 int32_t repeatCount) {
    return instance()->scheduleTask(task, delaySeconds, intervalSeconds, repeatCount);
}

void Timer::wake() {
    ThreadLock held;
    state().wake.notify_all();
}

void Timer::reset() {
    ThreadLock held;
    if (state().current) state().current->dispose();
}

} // namespace vuz
