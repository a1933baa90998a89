#pragma once
// Runs tasks once or repeatedly after a delay. One "Timer" thread serves every timer of the process: it only
// decides which tasks are due and posts them to the application's runnable queue, so a task's run() always
// executes on the main thread. While the application is paused nothing falls due; on resume every pending
// task is shifted by the length of the pause. Times are monotonic milliseconds.
//
// Locks, always in this order: the timer thread lock, a Timer, a Timer::Task, the application's runnable
// queue. The application's listener lock is never taken while the thread lock is held.

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "vuz/LifecycleListener.h"
#include "vuz/utils/Object.h"

namespace vuz {

class Application;
class Files;
template <class T> class Array;

class Timer : public Object {
public:
    // Work scheduled on a timer; made with vuz::make under a running application.
    class Task : public Object {
    public:
        // Binds the task to Vuz::app; a state error "Vuz.app not available." without one.
        Task();
        // The work, called on the application's main thread.
        virtual void run() = 0;
        // Unschedules the task; harmless when it is not scheduled.
        virtual void cancel();
        virtual bool isScheduled();
        virtual int64_t getExecuteTimeMillis();

    private:
        friend class Timer;
        Application *const app;
        std::mutex lock;
        int64_t executeTimeMillis = 0;
        int64_t intervalMillis = 0;
        int32_t repeatCount = 0;
        // The timer holding the task (a back link), published to lock-free readers.
        std::atomic<Timer *> timer{nullptr};
    };

    class TimerThread;

    // Started at once (by make, through constructed()).
    Timer();
    ~Timer() override;
    void constructed() override { start(); }

    virtual Ref<Task> postTask(const Ref<Task> &task);
    virtual Ref<Task> scheduleTask(const Ref<Task> &task, float delaySeconds);
    virtual Ref<Task> scheduleTask(const Ref<Task> &task, float delaySeconds, float intervalSeconds);
    // Runs the task after delaySeconds, then every intervalSeconds, repeatCount more times (-1: until
    // cancelled). An argument error "The same task may not be scheduled twice." while a timer holds it.
    virtual Ref<Task> scheduleTask(const Ref<Task> &task, float delaySeconds, float intervalSeconds,
                                   int32_t repeatCount);
    // Stops serving this timer; its tasks stay scheduled and count on after start().
    virtual void stop();
    virtual void start();
    // Unschedules every task.
    virtual void clear();
    virtual bool isEmpty();
    // The thread side: posts the tasks due at now and returns the wait until the next one (at most wait).
    virtual int64_t update(int64_t now, int64_t wait);
    // Moves every task's due time by millis.
    virtual void delay(int64_t millis);

    // The process-wide timer of the current timer thread, made on first use.
    static Ref<Timer> instance();
    static Ref<Task> post(const Ref<Task> &task);
    static Ref<Task> schedule(const Ref<Task> &task, float delaySeconds);
    static Ref<Task> schedule(const Ref<Task> &task, float delaySeconds, float intervalSeconds);
    static Ref<Task> schedule(const Ref<Task> &task, float delaySeconds, float intervalSeconds, int32_t repeatCount);

    // Ends the current timer thread's service (its timers are forgotten); the next use starts a new one for the
    // application then current. For tests, which change applications.
    static void reset();
    // Makes the timer thread read the clock again at once, for a clock that was stepped by hand.
    static void wake();

private:
    std::mutex lock;
    const Ref<Array<Ref<Task>>> tasks;
};

} // namespace vuz
