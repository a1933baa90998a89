#pragma once
// A modal alert with a title, a message, text fields and buttons. The stand-in shows nothing on the desktop;
// the system's side (a test) fills its fields and taps a button, which runs the button's handler and dismisses
// the alert.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/UIKit/UITextField.h"
#include "platform/UIKit/UIViewController.h"

namespace platform {

enum class UIAlertControllerStyle { ActionSheet, Alert };
enum class UIAlertActionStyle { Default, Cancel, Destructive };

struct UIAlertAction {
    std::string title;
    UIAlertActionStyle style = UIAlertActionStyle::Default;
    std::function<void(const UIAlertAction &)> handler;
};

class UIAlertController : public UIViewController {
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

    // The system's side: the button of that title is tapped; false when there is none.
    bool tap(const std::string &actionTitle);

private:
    std::vector<std::shared_ptr<UITextField>> textFields_;
    std::vector<UIAlertAction> actions_;
};

} // namespace platform
