/*
 * Plays the platform's main loop for a listener, with the test calling each step by hand. Posted
 * tasks run first in a frame, even while paused, so a task may itself pause or resume the
 * application before the check that follows. The paused and created flags decide which lifecycle
 * calls reach the listener.
 */
#include "support/HeadlessApplication.h"

#include "vuz/ApplicationListener.h"
#include "vuz/Vuz.h"

namespace vuz::test {

// The member order matters: the manual clock is installed before the graphics constructor takes
// its first time from TimeUtils, and the old input is saved before the body replaces it.
HeadlessApplication::HeadlessApplication(Ref<ApplicationListener> listener, int width, int height)
    : RecordingApplication(LOG_DEBUG, std::move(listener)), clock_(ManualClock::install()), graphics_(width, height),
      input_(make<HeadlessInput>()), previousInput_(Vuz::input) {
    Vuz::input = input_.get();
}

HeadlessApplication::~HeadlessApplication() {
    Vuz::input = previousInput_;
}

bool HeadlessApplication::frameAfter(std::chrono::nanoseconds step, int expectedPosts) {
    // Counted before the clock moves; otherwise tasks posted at once by the step would be missed
    // and the wait would expect too many.
    int posted = postedCount();
    clock_->advance(step);
    bool arrived = expectedPosts <= 0 || waitForPosted(posted + expectedPosts, std::chrono::seconds(5));
    frame();
    return arrived;
}

void HeadlessApplication::frame() {
    processRunnables();
    if (paused_) return;
    Ref<ApplicationListener> listener = getApplicationListener();
    if (!created_) {
        // Set before create(), so a size change made inside it already reaches the listener.
        created_ = true;
        if (listener) {
            listener->create();
            listener->resize(graphics_.getWidth(), graphics_.getHeight());
        }
    }
    graphics_.frameStarted();
    input_->processEvents();
    if (listener) listener->render();
}

void HeadlessApplication::pause() {
    if (paused_) return;
    paused_ = true;
    pauseLifecycleListeners();
    if (Ref<ApplicationListener> listener = getApplicationListener()) listener->pause();
}

void HeadlessApplication::resume() {
    if (!paused_) return;
    paused_ = false;
    resumeLifecycleListeners();
    graphics_.resumed();
    if (Ref<ApplicationListener> listener = getApplicationListener()) listener->resume();
}

void HeadlessApplication::terminate() {
    pauseLifecycleListeners();
    if (Ref<ApplicationListener> listener = getApplicationListener()) listener->dispose();
}

void HeadlessApplication::resize(int width, int height) {
    if (width == graphics_.getWidth() && height == graphics_.getHeight()) return;
    graphics_.setSize(width, height);
    if (!created_) return;
    if (Ref<ApplicationListener> listener = getApplicationListener()) listener->resize(width, height);
}

} // namespace vuz::test
