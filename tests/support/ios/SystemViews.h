#pragma once
// Answers the views the system shows over the application (alerts, the game service's views, the mail composer)
// as the player would: desktop events into their own window; and keeps a picture of one as it is on the screen.

#include <cstddef>
#include <string>

namespace platform {
class SystemViewController;
}

namespace vuz::test::systemview {

// The view on top, or null.
platform::SystemViewController *shown();
// Presses and releases the left button over the view's button of that title; false when it has none.
bool click(const platform::SystemViewController &view, const std::string &button);
// Presses and releases the left button over the view's text field of that index; false when it has none.
bool clickField(const platform::SystemViewController &view, size_t field);
// The window's pixels as a PNG at that path; the number of pixels in the dark colour of the view's text (so a
// test can tell that text was drawn).
int screenshot(const platform::SystemViewController &view, const std::string &path);

} // namespace vuz::test::systemview
