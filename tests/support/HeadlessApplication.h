#pragma once
// Runs an application listener without a window, driven by the test: every frame() is the platform's frame
// (the posted tasks, then, unless paused, create and one resize on the first frame, the delta time, the queued
// input and render), and pause, resume, terminate and resize follow the platform's lifecycle order. Time is a
// manual clock installed behind TimeUtils, stepped with clock().advance. While alive it fills Vuz::app,
// Vuz::graphics and Vuz::input.

#include <chrono>

#include "support/HeadlessGraphics.h"
#include "support/HeadlessInput.h"
#include "support/ManualClock.h"
#include "support/RecordingApplication.h"

namespace vuz::test {

class HeadlessApplication : public RecordingApplication {
public:
    // A null listener runs the frames without one (tasks and input only).
    explicit HeadlessApplication(Ref<ApplicationListener> listener, int width = 640, int height = 480);
    ~HeadlessApplication() override;

    // One frame of the main thread.
    void frame();
    // Steps the clock, waits (at most 5 s) until the timer thread has handed over expectedPosts more tasks,
    // then runs a frame, which runs them; false when they did not come.
    bool frameAfter(std::chrono::nanoseconds step, int expectedPosts);
    // The application stops being active; nothing renders until resume.
    void pause();
    void resume();
    // The end of the process: the lifecycle listeners pause, the listener is disposed.
    void terminate();
    // The view was laid out again; the listener hears of a changed size after the first frame.
    void resize(int width, int height);

    bool isPaused() const { return paused_; }
    HeadlessGraphics &graphics() { return graphics_; }
    HeadlessInput &input() { return *input_; }
    ManualClock &clock() { return *clock_; }

private:
    Ref<ManualClock> clock_;
    HeadlessGraphics graphics_;
    Ref<HeadlessInput> input_;
    Input *previousInput_;
    bool created_ = false;
    bool paused_ = false;
};

} // namespace vuz::test
