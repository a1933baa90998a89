/*
 * Runs a window with a content table above a button table and turns button changes and key presses
 * into a result. Both routes end in finish(), which reports the result and then hides the dialog
 * unless that was cancelled. show() remembers who had keyboard and scroll focus and takes both;
 * hide() gives them back and removes the dialog, at once or after an action. Remembered actors are
 * held weakly, so the dialog doesn't keep them alive. While it is on a stage, a focus listener
 * guards against focus leaving a modal dialog.
 */
#include "vuz/scenes/scene2d/ui/Dialog.h"

#include <cmath>

#include "vuz/Application.h"
#include "vuz/Vuz.h"
#include "vuz/math/Interpolation.h"
#include "vuz/scenes/scene2d/InputEvent.h"
#include "vuz/scenes/scene2d/InputListener.h"
#include "vuz/scenes/scene2d/SceneInternals.h"
#include "vuz/scenes/scene2d/Stage.h"
#include "vuz/scenes/scene2d/actions/Actions.h"
#include "vuz/scenes/scene2d/actions/AlphaAction.h"
#include "vuz/scenes/scene2d/actions/RemoveActorAction.h"
#include "vuz/scenes/scene2d/actions/RemoveListenerAction.h"
#include "vuz/scenes/scene2d/actions/SequenceAction.h"
#include "vuz/scenes/scene2d/ui/Skin.h"
#include "vuz/scenes/scene2d/utils/ChangeListener.h"
#include "vuz/scenes/scene2d/utils/FocusListener.h"
#include "vuz/utils/Exceptions.h"

namespace vuz {

using scene_detail::refOf;

namespace {

// Cancels every touch down and takes nothing: installed while the dialog fades out.
class IgnoreTouchDown : public InputListener {
public:
    bool touchDown(InputEvent &event, float, float, int, int) override {
        event.cancel();
        return false;
    }
};

// Null once the actor is gone. The lock ends on return, so the raw pointer is for immediate use
// and must not be stored.
Actor *liveActor(const std::weak_ptr<Object> &actor) {
    return dynamic_cast<Actor *>(actor.lock().get());
}

std::weak_ptr<Object> weakOf(Actor *actor) {
    if (!actor) return {};
    return static_cast<Object *>(actor)->weak_from_this();
}

} // namespace

// Activates the buttons that carry a result.
class Dialog::ButtonListener : public ChangeListener {
public:
    // A plain reference is used because an owning one would close a cycle: dialog, button table,
    // listener, dialog.
    explicit ButtonListener(Dialog &dialog) : dialog_(dialog) {}

    void changed(ChangeEvent &, Actor *actor) override {
        // Changes from actors without a record are ignored, such as an unrecorded widget placed in
        // the button table.
        if (!dialog_.recorded(actor)) return;
        // The button table's own child carries the result.
        while (actor && actor->getParent() != dialog_.buttonTable_.get())
            actor = actor->getParent();
        // The walk went past the top without meeting the button table, so the actor is not inside
        // it.
        if (!actor) return;
        const Recorded *recorded = dialog_.recorded(actor);
        // A recorded actor nested in an unrecorded child of the table finishes with a null result.
        dialog_.finish(recorded ? recorded->object : nullptr);
    }

private:
    Dialog &dialog_;
};

// Keeps focus inside a modal dialog that is topmost on the stage.
class Dialog::FocusTrap : public FocusListener {
public:
    explicit FocusTrap(Dialog &dialog) : dialog_(dialog) {}

    void keyboardFocusChanged(FocusEvent &event, Actor *, bool focused) override {
        if (!focused) focusChanged(event);
    }
    void scrollFocusChanged(FocusEvent &event, Actor *, bool focused) override {
        if (!focused) focusChanged(event);
    }

private:
    // Cancels a focus change that would leave the dialog. It applies when the dialog is modal and
    // the last, hence topmost, child of the stage's root. Clearing the focus, moving it within the
    // dialog and returning it to one of the remembered actors are let through.
    void focusChanged(FocusEvent &event) {
        Stage *stage = dialog_.getStage();
        if (!dialog_.isModal() || !stage) return;
        SnapshotArray<Ref<Actor>> &actors = stage->getRoot().getChildren();
        if (actors.size == 0 || actors.peek().get() != &dialog_) return;
        Actor *newFocus = event.getRelatedActor();
        if (newFocus && !newFocus->isDescendantOf(&dialog_) && newFocus != liveActor(dialog_.previousKeyboardFocus_) &&
            newFocus != liveActor(dialog_.previousScrollFocus_))
            event.cancel();
    }

    Dialog &dialog_;
};

// Gives a key's result on the next frame.
class Dialog::KeyListener : public InputListener {
public:
    KeyListener(Dialog &dialog, int keycode, Ref<Object> object)
        : dialog_(dialog), keycode_(keycode), object_(std::move(object)) {}

    bool keyDown(InputEvent &, int keycode) override {
        if (keycode != keycode_) return false;
        // A dialog gone by the next frame hears nothing.
        std::weak_ptr<Object> weak = static_cast<Object &>(dialog_).weak_from_this();
        // The runnable can outlive this listener, so it takes its own reference to the result.
        Ref<Object> object = object_;
        Vuz::app->postRunnable([weak, object] {
            if (Ref<Object> alive = weak.lock()) std::static_pointer_cast<Dialog>(alive)->finish(object);
        });
        // The key is not claimed, even when it matched.
        return false;
    }

private:
    Dialog &dialog_;
    int keycode_;
    Ref<Object> object_;
};

// --- Construction ---

Dialog::Dialog(const std::optional<std::string> &title, const Ref<Skin> &skin)
    : Window(title, skin->get<WindowStyle>()), skin_(skin) {
    // The base constructor was given just a style here, so the skin has to be set separately. The
    // next constructor hands the skin to the base instead.
    setSkin(skin);
    initialize();
}

Dialog::Dialog(const std::optional<std::string> &title, const Ref<Skin> &skin, const std::string &windowStyleName)
    : Window(title, skin, windowStyleName), skin_(skin) {
    initialize();
}

// Leaves skin_ null, so the overloads of text and button that look up a style throw; those taking
// a style or a finished widget still work.
Dialog::Dialog(const std::optional<std::string> &title, const Ref<WindowStyle> &windowStyle)
    : Window(title, windowStyle) {
    initialize();
}

// Needs skin_ already set, since both tables are made with it.
void Dialog::initialize() {
    ignoreTouchDown_ = make<IgnoreTouchDown>();
    setModal(true);
    defaults().space(6);
    contentTable_ = make<Table>(skin_);
    add(contentTable_).expand().fill();
    row();
    buttonTable_ = make<Table>(skin_);
    add(buttonTable_).fillX();
    contentTable_->defaults().space(6);
    buttonTable_->defaults().space(6);
    // Listening on the button table rather than the dialog keeps changes of widgets in the content
    // table from finishing it.
    buttonTable_->addListener(make<ButtonListener>(*this));
    focusListener_ = make<FocusTrap>(*this);
}

Skin &Dialog::requireSkin() const {
    if (!skin_) throw StateException("This method may only be used if the dialog was constructed with a Skin.");
    return *skin_;
}

// --- Content and buttons ---

Dialog &Dialog::text(std::string_view text) {
    return this->text(text, requireSkin().get<Label::LabelStyle>());
}

Dialog &Dialog::text(std::string_view text, const Ref<Label::LabelStyle> &labelStyle) {
    return this->text(make<Label>(text, labelStyle));
}

Dialog &Dialog::text(const Ref<Label> &label) {
    contentTable_->add(label);
    return *this;
}

Dialog &Dialog::button(std::string_view text, const Ref<Object> &object) {
    return button(text, object, requireSkin().get<TextButton::TextButtonStyle>());
}

Dialog &Dialog::button(std::string_view text, const Ref<Object> &object,
                       const Ref<TextButton::TextButtonStyle> &buttonStyle) {
    return button(make<TextButton>(text, buttonStyle), object);
}

Dialog &Dialog::button(const Ref<Button> &button, const Ref<Object> &object) {
    buttonTable_->add(button);
    setObject(button.get(), object);
    return *this;
}

// The map is keyed by address alone, so the weak reference stored beside it tells whether the
// entry still belongs to a living actor.
void Dialog::setObject(Actor *actor, const Ref<Object> &object) {
    values_[actor] = Recorded{weakOf(actor), object};
}

const Dialog::Recorded *Dialog::recorded(const Actor *actor) const {
    auto found = values_.find(actor);
    // An expired entry counts as none: a new actor may be allocated at the address of a destroyed
    // one and must not inherit its result.
    if (found == values_.end() || found->second.actor.expired()) return nullptr;
    return &found->second;
}

Dialog &Dialog::key(int keycode, const Ref<Object> &object) {
    addListener(make<KeyListener>(*this, keycode, object));
    return *this;
}

// Does nothing by default; subclasses override it to receive the result.
void Dialog::result(const Ref<Object> &) {}

void Dialog::finish(const Ref<Object> &object) {
    // The result is reported first so that an override can still cancel the hiding. The flag is
    // reset afterwards, so a cancellation holds for one result.
    result(object);
    if (!cancelHide_) hide();
    cancelHide_ = false;
}

// --- Showing and hiding ---

Dialog &Dialog::show(Stage &stage, const Ref<Action> &action) {
    // If the dialog is shown again during its fade-out, the pending sequence would still remove
    // it. Clearing that sequence also drops its step that takes off the touch blocker, so the
    // blocker is removed by hand.
    clearActions();
    removeCaptureListener(ignoreTouchDown_);

    // The focus holders must be read before the dialog takes focus below. One inside the dialog is
    // not remembered, as it would be no place to return to.
    Actor *keyboardFocus = stage.getKeyboardFocus();
    previousKeyboardFocus_ =
        keyboardFocus && !keyboardFocus->isDescendantOf(this) ? weakOf(keyboardFocus) : std::weak_ptr<Object>();
    Actor *scrollFocus = stage.getScrollFocus();
    previousScrollFocus_ =
        scrollFocus && !scrollFocus->isDescendantOf(this) ? weakOf(scrollFocus) : std::weak_ptr<Object>();

    stage.addActor(refOf<Actor>(this));
    pack();
    stage.cancelTouchFocus();
    stage.setKeyboardFocus(this);
    stage.setScrollFocus(this);
    if (action) addAction(action);
    return *this;
}

Dialog &Dialog::show(Stage &stage) {
    show(stage, Actions::sequence(Actions::alpha(0), Actions::fadeIn(0.4f, Interpolation::fade())));
    // Centering comes after the other overload has packed the dialog, as it needs the final size.
    // The position is rounded to whole units: a width of 300 on a stage of 801 gives 250.5, which
    // becomes 251.
    setPosition(std::floor((stage.getWidth() - getWidth()) / 2 + 0.5f),
                std::floor((stage.getHeight() - getHeight()) / 2 + 0.5f));
    return *this;
}

void Dialog::hide(const Ref<Action> &action) {
    if (Stage *stage = getStage()) {
        // The focus listener goes first, or it could cancel the changes made below.
        removeListener(focusListener_);
        Actor *previousKeyboard = liveActor(previousKeyboardFocus_);
        // An actor that has left its stage in the meantime gets no focus back.
        if (previousKeyboard && !previousKeyboard->getStage()) previousKeyboard = nullptr;
        Actor *actor = stage->getKeyboardFocus();
        // Focus is handed back only if it is unset or still inside the dialog; a holder chosen
        // elsewhere keeps it.
        if (!actor || actor->isDescendantOf(this)) stage->setKeyboardFocus(previousKeyboard);
        Actor *previousScroll = liveActor(previousScrollFocus_);
        if (previousScroll && !previousScroll->getStage()) previousScroll = nullptr;
        actor = stage->getScrollFocus();
        if (!actor || actor->isDescendantOf(this)) stage->setScrollFocus(previousScroll);
    }
    if (action) {
        addCaptureListener(ignoreTouchDown_);
        // The blocker swallows touches while the action plays. Removing the actor comes last, once
        // the blocker is off, so the dialog can be shown again.
        addAction(Actions::sequence(action, Actions::removeListener(ignoreTouchDown_, true), Actions::removeActor()));
    } else {
        remove();
    }
}

void Dialog::hide() {
    hide(Actions::fadeOut(0.4f, Interpolation::fade()));
}

void Dialog::setStage(Stage *stage) {
    // The listener is null until initialize() has made it. It is attached for a stage and detached
    // for null, before the base takes over the new stage.
    if (focusListener_) {
        if (stage)
            addListener(focusListener_);
        else
            removeListener(focusListener_);
    }
    Window::setStage(stage);
}

} // namespace vuz
