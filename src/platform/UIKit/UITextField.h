#pragma once
// A single-line text field. By itself the stand-in draws nothing (an alert draws its field): it keeps its text
// and settings, and while it is the first responder the desktop keyboard's text, Backspace and Return reach it
// (through the application's event loop) as the system's keyboard would, each edit first offered to the
// delegate.

#include <memory>
#include <string>

#include "platform/UIKit/UIView.h"

namespace platform {

class UITextField;

// A range of UTF-16 units.
struct NSRange {
    int64_t location = 0;
    int64_t length = 0;
};

enum class UIKeyboardType { Default, NumberPad, PhonePad, EmailAddress, URL };
enum class UIReturnKeyType { Default, Done };
enum class UITextAutocapitalizationType { None, Sentences };
enum class UITextAutocorrectionType { Default, No };
enum class UITextSpellCheckingType { Default, No };

class UITextFieldDelegate {
public:
    virtual ~UITextFieldDelegate() = default;
    virtual bool shouldEndEditing(UITextField &) { return true; }
    // The field is about to replace range with replacement; false refuses the edit.
    virtual bool shouldChangeCharacters(UITextField &, NSRange, const std::u16string &) { return true; }
    // Return was tapped; false keeps the field from acting on it.
    virtual bool shouldReturn(UITextField &) { return true; }
};

class UITextField : public UIView {
public:
    explicit UITextField(CGRect frame) : UIView(frame) {}
    ~UITextField() override;

    const std::u16string &text() const { return text_; }
    void setText(std::u16string text) { text_ = std::move(text); }
    std::string placeholder;
    UIKeyboardType keyboardType = UIKeyboardType::Default;
    UIReturnKeyType returnKeyType = UIReturnKeyType::Default;
    UITextAutocapitalizationType autocapitalizationType = UITextAutocapitalizationType::Sentences;
    UITextAutocorrectionType autocorrectionType = UITextAutocorrectionType::Default;
    UITextSpellCheckingType spellCheckingType = UITextSpellCheckingType::Default;
    bool secureTextEntry = false;
    bool hidden = false;
    // Not owned; may be null.
    UITextFieldDelegate *delegate = nullptr;

    // The keyboard shows while a field is the first responder; one field at a time is.
    bool becomeFirstResponder();
    // Asks the delegate whether editing may end; true when the field is no longer the first responder.
    bool resignFirstResponder();
    bool isFirstResponder() const;
    static UITextField *firstResponder();

    // The keyboard's side: text typed at the caret (the end), a backspace, and Return.
    void insertText(const std::u16string &text);
    void deleteBackward();
    void returnKey();

private:
    std::u16string text_;
};

} // namespace platform
