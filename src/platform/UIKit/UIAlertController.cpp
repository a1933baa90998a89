/*
 * Turns the alert's title, message, fields and actions into the content a system view shows, and
 * turns the button chosen there back into its action. Buttons keep the order of actions_, so one
 * index serves both ways.
 */
#include "platform/UIKit/UIAlertController.h"

namespace platform {

void UIAlertController::addTextField(const std::function<void(UITextField &)> &configuration) {
    auto field = std::make_shared<UITextField>(CGRectMake(0, 0, 0, 0));
    textFields_.push_back(field);
    if (configuration) configuration(*field);
}

SystemViewController::Content UIAlertController::content() {
    Content shown;
    shown.title = title;
    if (!message.empty()) shown.lines.push_back(Line{message});
    // Only the first text field is shown, however many were added.
    if (!textFields_.empty()) shown.fields.push_back(Field{textFields_.front().get(), "", 1});
    for (size_t i = 0; i < actions_.size(); i++) {
        shown.buttons.push_back(actions_[i].title);
        int index = static_cast<int>(i);
        // The first action of each style wins: "OK" (Default) then "Cancel" (Cancel) gives confirm
        // 0, cancel 1.
        if (actions_[i].style == UIAlertActionStyle::Cancel && shown.cancel < 0) shown.cancel = index;
        if (actions_[i].style == UIAlertActionStyle::Default && shown.confirm < 0) shown.confirm = index;
    }
    return shown;
}

void UIAlertController::answer(int button) {
    // An index that matches no action leaves the alert up.
    if (button < 0 || static_cast<size_t>(button) >= actions_.size()) return;
    // Dismissed first, as the system does; the dismissal may end the alert, so the action is copied.
    UIAlertAction tapped = actions_[static_cast<size_t>(button)];
    dismissViewController(true, nullptr);
    if (tapped.handler) tapped.handler(tapped);
}

} // namespace platform
