#pragma once
// The view controller of a GL view, driven by the display: each frame it calls its delegate's update and then
// has the view display, at the preferred rate, until it is paused. Pausing and un-pausing may come from any
// thread; un-pausing wakes the main loop.

#include <atomic>

#include "platform/UIKit/UIViewController.h"

namespace platform {

class GLKView;
class GLKViewController;

class GLKViewControllerDelegate {
public:
    virtual ~GLKViewControllerDelegate() = default;
    virtual void glkViewControllerUpdate(GLKViewController &controller) = 0;
    virtual void glkViewControllerWillPause(GLKViewController &controller, bool pause) = 0;
};

class GLKViewController : public UIViewController {
public:
    // Not owned; may be null.
    void setDelegate(GLKViewControllerDelegate *delegate) { delegate_ = delegate; }
    GLKViewControllerDelegate *delegate() const { return delegate_; }
    int preferredFramesPerSecond() const { return preferredFramesPerSecond_; }
    void setPreferredFramesPerSecond(int fps) { preferredFramesPerSecond_ = fps; }
    bool isPaused() const { return paused_.load(); }
    void setPaused(bool paused);
    // The view as a GL view; null for another kind of view.
    GLKView *glkView() const;

    // One display frame, as the display calls it: update, then the view's display; nothing while paused.
    void displayFrame();

private:
    GLKViewControllerDelegate *delegate_ = nullptr;
    std::atomic<int> preferredFramesPerSecond_{30};
    std::atomic<bool> paused_{false};
};

} // namespace platform
