#pragma once
// A rectangle on the screen in points. The stand-ins have one view that fills the window, so its safe area is
// the device's, turned with the view when it is wider than tall on a portrait device.

#include <memory>
#include <vector>

#include "platform/UIKit/UIEvent.h"
#include "platform/UIKit/UIGeometry.h"

namespace platform {

class UIView {
public:
    explicit UIView(CGRect frame);
    virtual ~UIView() = default;
    UIView(const UIView &) = delete;
    UIView &operator=(const UIView &) = delete;

    CGRect frame() const { return frame_; }
    virtual void setFrame(CGRect frame) { frame_ = frame; }
    CGRect bounds() const { return CGRectMake(0, 0, frame_.size.width, frame_.size.height); }
    // Pixels per point of the view's drawing; the screen's scale unless set.
    double contentScaleFactor() const { return contentScaleFactor_; }
    void setContentScaleFactor(double factor) { contentScaleFactor_ = factor; }
    bool isMultipleTouchEnabled() const { return multipleTouchEnabled_; }
    void setMultipleTouchEnabled(bool enabled) { multipleTouchEnabled_ = enabled; }
    UIEdgeInsets safeAreaInsets() const;
    // Views shown on top of this one; the stand-in keeps them and draws none.
    void addSubview(std::shared_ptr<UIView> view) { subviews_.push_back(std::move(view)); }
    const std::vector<std::shared_ptr<UIView>> &subviews() const { return subviews_; }

    // Touch callbacks, each with the touches of one system event; the base class ignores them.
    virtual void touchesBegan(const UITouchSet &, const UIPressesEvent *) {}
    virtual void touchesMoved(const UITouchSet &, const UIPressesEvent *) {}
    virtual void touchesEnded(const UITouchSet &, const UIPressesEvent *) {}
    virtual void touchesCancelled(const UITouchSet &, const UIPressesEvent *) {}
    // A mouse wheel or touchpad scroll over the view, in the desktop's steps (one notch is 1): positive y scrolls
    // the content down (the wheel turned towards the user), positive x to the right. The base class ignores it.
    virtual void scrollWheel(double, double) {}

private:
    CGRect frame_;
    double contentScaleFactor_;
    bool multipleTouchEnabled_ = false;
    std::vector<std::shared_ptr<UIView>> subviews_;
};

} // namespace platform
