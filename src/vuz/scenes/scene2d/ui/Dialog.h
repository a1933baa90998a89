#pragma once
// A modal window with a content table over a button table. Each button (and each key bound with key) carries
// a result object; activating it calls the result hook with that object and then hides the dialog unless the
// hook called cancel. Showing centres the dialog with a fade-in and takes keyboard and scroll focus; hiding
// fades out (swallowing touches meanwhile), gives the previous foci back and removes the dialog.

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "vuz/scenes/scene2d/ui/TextButton.h"
#include "vuz/scenes/scene2d/ui/Window.h"

namespace vuz {

class Action;
class FocusListener;
class InputListener;

class Dialog : public Window {
public:
    // Construction: the skin's window style named "default" or given, or a style without a skin (then the
    // text-only text and button forms are refused).
    Dialog(const std::optional<std::string> &title, const Ref<Skin> &skin);
    Dialog(const std::optional<std::string> &title, const Ref<Skin> &skin, const std::string &windowStyleName);
    Dialog(const std::optional<std::string> &title, const Ref<WindowStyle> &windowStyle);

    virtual const Ref<Table> &getContentTable() const { return contentTable_; }
    virtual const Ref<Table> &getButtonTable() const { return buttonTable_; }

    // Content and buttons; each returns the dialog. The forms that build a widget from the skin's default
    // styles need a skin: "This method may only be used if the dialog was constructed with a Skin.".
    virtual Dialog &text(std::string_view text);
    virtual Dialog &text(std::string_view text, const Ref<Label::LabelStyle> &labelStyle);
    virtual Dialog &text(const Ref<Label> &label);
    virtual Dialog &button(std::string_view text) { return button(text, nullptr); }
    virtual Dialog &button(std::string_view text, const Ref<Object> &object);
    virtual Dialog &button(std::string_view text, const Ref<Object> &object,
                           const Ref<TextButton::TextButtonStyle> &buttonStyle);
    // A button's result object may be null: it still counts as recorded.
    virtual Dialog &button(const Ref<Button> &button) { return this->button(button, nullptr); }
    virtual Dialog &button(const Ref<Button> &button, const Ref<Object> &object);
    virtual void setObject(Actor *actor, const Ref<Object> &object);
    // A key-down of that code gives the result on the next frame, through the application's task queue.
    virtual Dialog &key(int keycode, const Ref<Object> &object);

    // Showing and hiding
    // Remembers the foci outside the dialog, adds it to the stage packed, cancels every touch focus, takes
    // keyboard and scroll focus and runs the action (when given).
    virtual Dialog &show(Stage &stage, const Ref<Action> &action);
    // With a fade-in over 0.4 s, centred on the stage at whole units.
    virtual Dialog &show(Stage &stage);
    // Gives the foci back; with an action, swallows touches while it runs and then leaves the stage, without
    // one leaves at once.
    virtual void hide(const Ref<Action> &action);
    // With a fade-out over 0.4 s.
    virtual void hide();

    // The hook of a result; empty here. Calling cancel from it keeps the dialog open this once.
    virtual void result(const Ref<Object> &object);
    virtual void cancel() { cancelHide_ = true; }

    void setStage(Stage *stage) override;

private:
    class ButtonListener;
    class FocusTrap;
    class KeyListener;
    // The recorded result of an actor, valid while that actor lives.
    struct Recorded {
        std::weak_ptr<Object> actor;
        Ref<Object> object;
    };

    void initialize();
    Skin &requireSkin() const;
    // The result, then the hide unless cancelled.
    void finish(const Ref<Object> &object);
    const Recorded *recorded(const Actor *actor) const;

    Ref<Table> contentTable_, buttonTable_;
    Ref<Skin> skin_;
    std::unordered_map<const Actor *, Recorded> values_;
    bool cancelHide_ = false;
    std::weak_ptr<Object> previousKeyboardFocus_, previousScrollFocus_;
    Ref<FocusListener> focusListener_;
    Ref<InputListener> ignoreTouchDown_;
};

} // namespace vuz
