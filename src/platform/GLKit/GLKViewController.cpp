/*
 * Runs a GL view's frames behind an atomic pause flag, which displayFrame() checks before it
 * updates and draws.
 */
#include "platform/GLKit/GLKViewController.h"

#include "platform/GLKit/GLKView.h"
#include "platform/UIKit/UIApplication.h"

namespace platform {

void GLKViewController::setPaused(bool paused) {
    // The exchange returns the old value, so repeating the current state neither notifies the
    // delegate nor wakes the loop. The delegate already sees the new value in isPaused().
    if (paused_.exchange(paused) == paused) return;
    if (delegate_ != nullptr) delegate_->glkViewControllerWillPause(*this, paused);
    if (!paused)
        if (UIApplication *application = UIApplication::sharedApplication()) application->wake();
}

GLKView *GLKViewController::glkView() const {
    return dynamic_cast<GLKView *>(view().get());
}

void GLKViewController::displayFrame() {
    if (paused_.load()) return;
    if (delegate_ != nullptr) delegate_->glkViewControllerUpdate(*this);
    if (GLKView *view = glkView()) view->display();
}

} // namespace platform
