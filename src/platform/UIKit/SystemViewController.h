#pragma once
// Internal to the stand-ins: a view the system itself shows over the application (an alert, the game service's
// views and its sign-in, the mail composer). While presented on the desktop it is drawn in a modal window of its
// own (a title, lines of text, its text fields and a row of buttons) and takes the desktop's input: the mouse
// presses its buttons, Enter the confirming one, Escape (or closing the window) the cancelling one. Typing,
// Backspace and pasting edit the field that has the focus: the first, or the one last clicked or reached by Tab
// (Shift+Tab back). Enter in a field of one line moves on to the next field, and in the last confirms; in a field
// of several lines it starts a new line; Ctrl+Enter confirms from any field. However it goes (a button, or its
// presenter dismissing it), it answers exactly once and is dismissed, so the next presentation goes through.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/UIKit/UIViewController.h"

union SDL_Event;

namespace platform {

class UITextField;

class SystemViewController : public UIViewController, public std::enable_shared_from_this<SystemViewController> {
public:
    // Error: what went wrong, in red.
    enum class LineStyle { Plain, Heading, Dim, Error };
    // A line of text; its tab-separated columns go to the left, the middle and the right.
    struct Line {
        std::string text;
        LineStyle style = LineStyle::Plain;
    };
    // A text field shown below the lines.
    struct Field {
        // Not owned.
        UITextField *text = nullptr;
        // Shown on the field's left; may be empty.
        std::string label;
        // More than one: text of several lines, shown wrapped, its last rows in view.
        int rows = 1;
    };
    struct Content {
        std::string title;
        std::vector<Line> lines;
        std::vector<Field> fields;
        std::vector<std::string> buttons;
        // The buttons of Enter and of Escape, or -1.
        int confirm = -1;
        int cancel = -1;
    };

    SystemViewController();
    ~SystemViewController() override;

    // What the view shows now; on the main thread.
    virtual Content content() = 0;
    bool hasAnswered() const { return answered_; }

    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    // The system's side: presses the button of that title; false when there is none or the view has answered.
    bool tap(const std::string &button);
    // The desktop window while the view is shown (0 without one), the centre of a button or of a field (by its
    // index) in its pixels, and the pixels last drawn into it (ARGB, rows from the top).
    uint32_t windowId() const;
    bool buttonCentre(const std::string &button, int &x, int &y) const;
    bool fieldCentre(size_t field, int &x, int &y) const;
    std::vector<uint32_t> windowPixels(int &width, int &height) const;

    // The application's side, on the main thread. The view on top, null when none is shown.
    static SystemViewController *shown();
    // Takes every input event while a view is shown (and a release whose press a view took) and the events of
    // the views' own windows; false for the others.
    static bool route(const SDL_Event &event);
    // Draws the shown views whose content changed.
    static void displayShown();
    // Closes the views' desktop windows; before the desktop's video goes.
    static void closeWindows();

protected:
    // What the button does before the view answers, if anything can fail there: false keeps the view up and
    // unanswered (it shows why), so the user may try again or cancel.
    virtual bool perform(int) { return true; }
    // The answer of the button of that index; runs once. A view dismissed unanswered answers as its cancel
    // button.
    virtual void answer(int button) = 0;
    // Presses the button: answers, and dismisses the view if the answer left it up.
    void press(int button);
    // Set from any thread when the content changed.
    const std::shared_ptr<std::atomic<bool>> &changed() const { return changed_; }

private:
    class Window;

    void key(const SDL_Event &event);
    void closeWindow();
    // The field that typing edits, or null.
    UITextField *focused(const Content &shown);

    std::unique_ptr<Window> window_;
    bool answered_ = false;
    size_t focus_ = 0;
    std::shared_ptr<std::atomic<bool>> changed_;
};

} // namespace platform
