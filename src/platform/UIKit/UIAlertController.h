#pragma once
// A modal alert with a title, a message, a text field and buttons. On the desktop it is drawn in a window of its
// own over the application's (see SystemViewController): tapping a button dismisses the alert, then runs the
// button's handler; Enter taps the first default button, Escape the cancel button, and an alert dismissed by
// its presenter answers as its cancel button.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/UIKit/SystemViewController.h"
#include "platform/UIKit/UITextField.h"

namespace platform {

enum class UIAlertControllerStyle { ActionSheet, Alert };
enum class UIAlertActionStyle { Default, Cancel, Destructive };

struct UIAlertAction {
    std::string title;
    UIAlertActionStyle style = UIAlertActionStyle::Default;
    std::function<void(const UIAlertAction &)> handler;
};

class UIAlertController : public SystemViewController {
public:
    UIAlertController(std::string title, std::string message, UIAlertControllerStyle style)
        : title(std::move(title)), message(std::move(message)), preferredStyle(style) {}

    const std::string title;
    const std::string message;
    const UIAlertControllerStyle preferredStyle;

    // The configuration runs when the field is made.
    void addTextField(const std::function<void(UITextField &)> &configuration);
    const std::vector<std::shared_ptr<UITextField>> &textFields() const { return textFields_; }
    void addAction(UIAlertAction action) { actions_.push_back(std::move(action)); }
    const std::vector<UIAlertAction> &actions() const { return actions_; }

    Content content() override;

protected:
    void answer(int button) override;

private:
    std::vector<std::shared_ptr<UITextField>> textFields_;
    std::vector<UIAlertAction> actions_;
};

} // namespace platform
