#pragma once

namespace vuz {

// Told when the root view controller's view has appeared.
class IOSViewControllerListener {
public:
    virtual ~IOSViewControllerListener() = default;
    virtual void viewDidAppear(bool animated) = 0;
};

} // namespace vuz
