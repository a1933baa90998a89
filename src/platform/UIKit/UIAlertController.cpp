#include "platform/UIKit/UIAlertController.h"

namespace platform {

void UIAlertController::addTextField(const std::function<void(UITextField &)> &configuration) {
    auto field = std::make_shared<UITextField>(CGRectMake(0, 0, 0, 0));
    textFields_.push_back(field);
    if (configuration) configuration(*field);
}

bool UIAlertController::tap(const std::string &actionTitle) {
    for (const UIAlertAction &action : actions_) {
        if (action.title != actionTitle) continue;
        // Dismissed first, as the system does; the dismissal may end the alert, so the action is copied.
        UIAlertAction tapped = action;
        dismissViewController(true, nullptr);
        if (tapped.handler) tapped.handler(tapped);
        return true;
    }
    return false;
}

} // namespace platform
